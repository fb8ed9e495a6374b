#include "engine/EngineCodes.h"

#include <algorithm>
#include <array>

namespace zeb::engine {

int ErrorClass(int32_t code)
{
    // Some of these codes are never set by this engine (10110, 10332, 10390); they keep their
    // class because clients written against the full vocabulary may still test for them.
    static constexpr std::array<int32_t, 12> LockAndAccess = {
        9900, 10065, 10110, 10306, 10330, 10332, 10335, 10355, 10360, 10390, 10397, 10399};

    if (code == 0)
        return 0;
    if (std::find(LockAndAccess.begin(), LockAndAccess.end(), code) != LockAndAccess.end())
        return 2;
    if (code == Code::FileNotFound || (code >= 10200 && code <= 10299) || code == Code::RestructureNoDataFile)
        return 1;
    if (code >= 10001 && code <= 10009)
        return 3;
    return 4;
}

} // namespace zeb::engine
