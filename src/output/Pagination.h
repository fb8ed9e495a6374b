#pragma once
// The Output window's document laid out on Letter pages, as printing lays it out: a copy of
// the document with the page size set for the device it is laid out for and the drawing-object
// painters installed (a copy made without them would lose rules, bars and pictures). Screen
// metrics are hinted for 96 dpi and run wider than print metrics, so pages are counted at
// print resolution.

#include "output/OutputUnits.h"

#include <QSizeF>

#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace zeb::output {

// The copy is laid out for `device` (a printer, a PDF writer) on pages of the given size in
// inches (Letter unless said otherwise); its page size is in the device's pixels. The device
// must outlive the copy.
std::unique_ptr<QTextDocument> PaginatedCopy(const QTextDocument& document, QPaintDevice* device,
                                             QSizeF pageInches = QSizeF(LetterWidthInches, LetterHeightInches));

// Paints page `page` (from 1) of a paginated copy at the painter's origin, the page's top left
// corner, scaled from the resolution the copy is laid out for to the painter's device.
void PaintPage(QPainter& painter, QTextDocument& pages, int page);

// Number of Letter pages the document fills when printed.
int PageCount(const QTextDocument& document);

} // namespace zeb::output
