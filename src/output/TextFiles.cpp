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

} // namespace

void InsertTextFile(const std::string& path, QTextCursor& cursor, const QTextCharFormat& format,
                    const std::function<void()>& afterBlock)
{
    QFile file(FromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ZebError(ReadErrorNumber, "Error reading " + path + ": " + ToUtf8(file.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool isUtf8 = true;
    bool pendingCr = false;
    QString segment;
    auto flushSegment = [&] {
        if (!segment.isEmpty()) {
            cursor.insertText(segment, format);
            segment.clear();
        }
    };
    for (;;) {
        const QByteArray block = file.read(TextBlockSize);
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw ZebError(ReadErrorNumber, "Error reading " + path + ": " + ToUtf8(file.errorString()));
            break;
        }
        QString text;
        if (isUtf8) {
            text = utf8.decode(block);
            if (utf8.hasError()) {
                isUtf8 = false;
                text = FromCp1252(block.toStdString());
            }
        } else {
            text = FromCp1252(block.toStdString());
        }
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
        if (afterBlock)
            afterBlock();
    }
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
