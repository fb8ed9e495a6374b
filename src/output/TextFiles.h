#pragma once
// Plain-text output documents. A text file is read in blocks of 3072 bytes and inserted at
// the cursor block by block; it is taken as UTF-8 until a block proves otherwise, from there on
// as Windows-1252. Line ends (CR LF, LF or CR) end paragraphs and a form feed starts a new
// page. Saving writes the paragraphs as UTF-8 lines, a form feed before each page break;
// drawing objects and pictures have no text and are left out.

#include <QByteArray>
#include <QTextCharFormat>

#include <string>

class QTextCursor;
class QTextDocument;

namespace zeb::output {

constexpr qint64 TextBlockSize = 3072;

// Throws ZebError when the file cannot be read.
void InsertTextFile(const std::string& path, QTextCursor& cursor, const QTextCharFormat& format);

QByteArray PlainText(const QTextDocument& document);

} // namespace zeb::output
