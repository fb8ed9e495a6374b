#pragma once
// Gives the settings object the real screen size and text measurement of Qt's font engine
// (used for the administration font height that fits the screen).

namespace zeb {

// Needs a QGuiApplication. Call before the settings object is first used.
void InstallQtDisplayMetrics();

} // namespace zeb
