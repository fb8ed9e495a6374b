#pragma once
// The speed bar's pictures. Each button takes the icon of its freedesktop name from the desktop's
// icon theme ("document-open", "zoom-in", ...); where the theme has none, a small picture drawn
// here stands in, so that every button shows a picture on any desktop.

#include <QIcon>
#include <QString>

namespace zeb {

struct SpeedBarPicture {
    const char* button;     // the action's object name, "ButtonOpen"
    const char* themeName;  // the icon's freedesktop name
};

// The buttons in their order on the bar.
extern const SpeedBarPicture SpeedBarPictures[14];

// The theme's icon for the button, or the drawn one.
QIcon SpeedBarIcon(const QString& button);
// The drawn picture alone (what the theme's icon falls back to).
QIcon DrawnSpeedBarIcon(const QString& button);

} // namespace zeb
