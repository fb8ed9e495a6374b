#pragma once
// Helpers shared by the Output window tests.

#include "output/DocumentFormats.h"
#include "reports/ReportHandler.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <vector>

namespace zeb::test {

// A small picture with a recognisable pattern, saved as a Windows bitmap.
inline void WriteFixturePicture(const std::string& path)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            image.setPixel(x, y, qRgb(200, 30, 30));
    image.save(QString::fromStdString(path), "BMP");
}

// Steps a report to its end as the report run does for the window: prepared, painting off.
template <class Form>
void RunReport(Form& form, TReportHandler& report)
{
    form.PrepareOutput(&report);
    form.PaintOff();
    while (!report.NextStep()) {
    }
    form.PaintOn();
}

struct ObjectAt {
    QTextBlock block;
    int position;
    QTextCharFormat format;
};

// Every drawing object and picture of the document, in order.
inline std::vector<ObjectAt> Objects(const QTextDocument& document)
{
    std::vector<ObjectAt> objects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            for (int i = 0; i < text.size(); ++i)
                if (text[i] == QChar::ObjectReplacementCharacter)
                    objects.push_back({block, fragment.position() + i, fragment.charFormat()});
        }
    return objects;
}

inline QTextBlock FindBlock(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString plain = block.text();
        plain.remove(QChar::ObjectReplacementCharacter);
        if (plain == text)
            return block;
    }
    return {};
}

} // namespace zeb::test
