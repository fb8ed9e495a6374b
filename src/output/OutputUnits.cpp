#include "output/OutputUnits.h"

#include "platform/Cp1252.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

// Qt's own default resolution for text layout: the logical DPI of the primary screen, or 96
// without one. Exported by QtGui and used here so that our inch lengths and Qt's font sizes
// agree on one scale.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace zeb::output {

int32_t InchesToTwips(double inches)
{
    // A small allowance keeps 0.1 x 1440 = 143.99999... at 144.
    return static_cast<int32_t>(std::trunc(inches * TwipsPerInch + (inches >= 0 ? 1e-7 : -1e-7)));
}

double TwipsToInches(int32_t twips)
{
    return static_cast<double>(twips) / TwipsPerInch;
}

double DocumentDpi()
{
    return qt_defaultDpiY();
}

double TwipsToDocument(double twips)
{
    return twips * DocumentDpi() / TwipsPerInch;
}

int32_t DocumentToTwips(double units)
{
    return static_cast<int32_t>(std::lround(units * TwipsPerInch / DocumentDpi()));
}

QColor ColourFromWindows(int32_t colour)
{
    const auto c = static_cast<uint32_t>(colour);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t ColourToWindows(const QColor& colour)
{
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
                                (static_cast<uint32_t>(colour.blue()) << 16));
}

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace zeb::output
