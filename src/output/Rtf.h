#pragma once
// The Output window's own RTF writer and reader (Debian offers no RTF library for C++).
//
// WriteRtf saves everything the writer contract can put into a document so that it reopens
// identically here and with the same look in other word processors; ReadRtf loads what
// WriteRtf writes and ordinary RTF from other word processors, skipping what it does not know.
// Writing what ReadRtf read gives the same bytes again.

#include "output/DocumentFormats.h"

#include <QByteArray>

#include <optional>

class QTextCursor;
class QTextDocument;

namespace zeb::output {

QByteArray WriteRtf(const QTextDocument& document);

struct RtfReadResult {
    bool isRtf = false;                 // false: the bytes were not RTF and nothing was read
    std::optional<PageMargins> margins; // the page margins the file gives, when it gives any
    QString defaultFace;                // the file's default font, when it names one
    int paragraphs = 0;                 // paragraph ends read
};

// Inserts the RTF document at the cursor. The cursor ends after the inserted text.
RtfReadResult ReadRtf(const QByteArray& rtf, QTextCursor& cursor);

// Whether the bytes begin like an RTF file ("{\rtf").
bool LooksLikeRtf(const QByteArray& bytes);

} // namespace zeb::output
