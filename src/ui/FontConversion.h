#pragma once
// Font settings as Qt fonts. A setting's height is in pixels (negative: character height,
// positive: cell height, as Windows counts them); a size is in points.

#include "platform/Defaults.h"

#include <QColor>
#include <QFont>

namespace zeb {

// A font from a setting that uses its pixel height (screen and administration fonts).
QFont FontFromHeight(const TFontSetting& setting);
// A font from a setting that uses its point size (the output font).
QFont FontFromSize(const TFontSetting& setting);
// The Windows colour number 0x00BBGGRR.
QColor ColorFromNumber(int32_t color);
int32_t NumberFromColor(const QColor& color);

} // namespace zeb
