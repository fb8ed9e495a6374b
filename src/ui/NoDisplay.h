#pragma once
// Whether this run has a display. Without one (Qt's offscreen or minimal platform) no window can
// be seen and no dialog answered: messages become lines on standard error (ConsoleInteraction),
// the system-modal message form too, and an error ends the run with a non-zero exit status.
// The program entry decides it once; in-process tests drive the real widgets and leave it off.

#include <QString>

namespace zeb {

bool RunsWithoutDisplay();
void SetRunsWithoutDisplay(bool without);

// The platforms that show nothing to anyone.
bool PlatformShowsNothing(const QString& platformName);

} // namespace zeb
