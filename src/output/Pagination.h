#pragma once
// The Output window's document laid out on Letter pages, as printing lays it out: a copy of
// the document with the page size set for the device it is laid out for and the drawing-object
// painters installed (a copy made without them would lose rules, bars and pictures). Screen
// metrics are hinted for 96 dpi and run wider than print metrics, so pages are counted at
// print resolution.

#include <memory>

class QPaintDevice;
class QTextDocument;

namespace zeb::output {

// The copy is laid out for `device` (a printer, a PDF writer); its page size is in the
// device's pixels. The device must outlive the copy.
std::unique_ptr<QTextDocument> PaginatedCopy(const QTextDocument& document, QPaintDevice* device);

// Number of Letter pages the document fills when printed.
int PageCount(const QTextDocument& document);

} // namespace zeb::output
