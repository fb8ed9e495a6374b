#include "output/TextFiles.h"

#include "output/DocumentWriter.h"
#include "output/OutputUnits.h"

#include "platform/ZebError.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zeb::output {

namespace {

constexpr int ReadErrorNumber = 2512;

// Length of an unfinished UTF-8 sequence at the end of the bytes: 0 when they end on a
// character boundary (or on a byte no UTF-8 sequence begins with, which decoding then rejects).
qsizetype UnfinishedUtf8(const QByteArray& bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead byte
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

void InsertTextFile(const std::string& path, QTextCursor& cursor, const QTextCharFormat& format)
{
    QFile file(FromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ZebError(ReadErrorNumber, "Error reading " + path + ": " + ToUtf8(file.errorString()));
    bool isUtf8 = true;
    bool pendingCr = false;
    // The bytes of a UTF-8 letter that the end of a block cut, kept for the next block.
    QByteArray carried;
    QString segment;
    auto flushSegment = [&] {
        if (!segment.isEmpty()) {
            cursor.insertText(segment, format);
            segment.clear();
        }
    };
    auto insert = [&](const QString& text) {
        for (const QChar ch : text) {
            if (pendingCr) {
                pendingCr = false;
                if (ch == QLatin1Char('\n'))
                    continue;
            }
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                flushSegment();
                DocumentWriter::NewParagraph(cursor, format);
                pendingCr = ch == QLatin1Char('\r');
            } else if (ch == QLatin1Char('\f')) {
                flushSegment();
                DocumentWriter::InsertPageBreak(cursor);
            } else if (ch == QChar::ByteOrderMark || ch == QChar::Null) {
                // nothing to show
            } else {
                segment += ch;
            }
        }
        flushSegment();
    };
    for (;;) {
        const QByteArray block = file.read(TextBlockSize);
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw ZebError(ReadErrorNumber, "Error reading " + path + ": " + ToUtf8(file.errorString()));
            break;
        }
        const QByteArray bytes = carried + block;
        carried.clear();
        if (isUtf8) {
            const qsizetype unfinished = UnfinishedUtf8(bytes);
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(bytes.first(bytes.size() - unfinished));
            if (!utf8.hasError()) {
                carried = bytes.last(unfinished);
                insert(text);
                continue;
            }
            isUtf8 = false;
        }
        insert(FromCp1252(bytes.toStdString()));
    }
    // A file that ends inside a UTF-8 sequence is not UTF-8 there: its last bytes are letters
    // of Windows-1252.
    if (!carried.isEmpty())
        insert(FromCp1252(carried.toStdString()));
}

QByteArray PlainText(const QTextDocument& document)
{
    QByteArray out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore && block != document.begin())
            out += '\f';
        QString text = block.text();
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        out += text.toUtf8();
        if (block.next().isValid())
            out += '\n';
    }
    return out;
}

} // namespace zeb::output
