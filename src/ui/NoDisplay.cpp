#include "NoDisplay.h"

namespace zeb {

namespace {
bool g_withoutDisplay = false;
} // namespace

bool RunsWithoutDisplay() { return g_withoutDisplay; }

void SetRunsWithoutDisplay(bool without) { g_withoutDisplay = without; }

bool PlatformShowsNothing(const QString& platformName)
{
    return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

} // namespace zeb
