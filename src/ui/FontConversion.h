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
// The font a font dialog opens on for a setting: font dialogs count in points, so a setting kept
// as a pixel height is given in points at the screen's resolution.
QFont FontForDialog(const TFontSetting& setting, bool usesHeight);
// The setting for a font chosen in a font dialog: face and the two stored styles from the font,
// and either a character height in pixels at the screen's resolution (stored negative) or a size
// in whole points. The colour stays the previous one: the font dialog offers none.
TFontSetting FontSettingFromDialog(const QFont& font, const TFontSetting& previous, bool usesHeight);
// The Windows colour number 0x00BBGGRR.
QColor ColorFromNumber(int32_t color);
int32_t NumberFromColor(const QColor& color);

} // namespace zeb
