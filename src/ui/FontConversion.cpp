/*
 * Converts stored font settings to QFont and back, turning pixel heights into points and back at
 * the primary screen's logical resolution. Also converts Windows colour numbers to QColor and
 * back.
 */
#include "FontConversion.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace zeb {

namespace {

double ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    // With no screen or a nonpositive reading, 96 dpi is used.
    return dpi > 0 ? dpi : 96;
}

QFont BaseFont(const TFontSetting& setting)
{
    QFont font(QString::fromStdString(setting.Name));
    font.setBold(setting.Bold);
    font.setItalic(setting.Italic);
    return font;
}

} // namespace

QFont FontFromHeight(const TFontSetting& setting)
{
    QFont font = BaseFont(setting);
    const int height = std::abs(setting.Height);
    // A height of 0 keeps the face's default size.
    if (height == 0)
        return font;
    font.setPixelSize(height);
    // A positive height counts the whole cell, internal leading included: shrink to fit it.
    if (setting.Height > 0) {
        const double cell = QFontMetricsF(font).height();
        if (cell > height)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
    }
    return font;
}

QFont FontFromSize(const TFontSetting& setting)
{
    QFont font = BaseFont(setting);
    if (setting.Size > 0)
        font.setPointSize(setting.Size);
    return font;
}

QFont FontForDialog(const TFontSetting& setting, bool usesHeight)
{
    if (!usesHeight)
        return FontFromSize(setting);
    QFont font = FontFromHeight(setting);
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / ScreenDotsPerInch());
    return font;
}

TFontSetting FontSettingFromDialog(const QFont& font, const TFontSetting& previous, bool usesHeight)
{
    TFontSetting setting = previous;
    setting.Name = font.family().toStdString();
    setting.Bold = font.bold();
    setting.Italic = font.italic();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / ScreenDotsPerInch();
    // With no usable size, the previous height and size stay.
    if (points <= 0)
        return setting;
    if (usesHeight)
        setting.Height = -std::max(1, static_cast<int>(std::lround(points * ScreenDotsPerInch() / 72.0)));
    else
        setting.Size = std::max(1, static_cast<int>(std::lround(points)));
    return setting;
}

QColor ColorFromNumber(int32_t color)
{
    const auto bits = static_cast<uint32_t>(color);
    // Red is the low byte, so 0x0000FF is pure red; the top byte is ignored.
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

int32_t NumberFromColor(const QColor& color)
{
    // The top byte is always zero, so a round trip through ColorFromNumber drops a number's top
    // byte.
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
                                (static_cast<uint32_t>(color.blue()) << 16));
}

} // namespace zeb
