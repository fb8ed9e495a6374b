#include "output/OutputUnits.h"

#include "platform/Cp1252.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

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
    // The resolution Qt gives a text layout without a paint device of its own, so that our inch
    // lengths and Qt's point sizes agree on one scale: 96 when the application asks for it, else
    // the primary screen's logical resolution, rounded, and Qt's own 100 before there is a screen.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return std::round(screen->logicalDotsPerInchY());
    return 100;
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
