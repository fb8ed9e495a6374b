/*
 * Keeps, per process, a list of the regions each handle has locked. A repeated lock of the same
 * region by the same handle then counts up instead of asking the system again, and only the last
 * unlock gives the region back. LockRegion wraps Attempt in the step-and-budget retry loop.
 * Attempt grows the list before asking FileLockRegion, so that a lock the system granted can
 * always be recorded. UnlockRegion counts down and removes handle entries left empty. With system
 * locking off, lock and unlock succeed at once and leave the list untouched.
 */
#include "engine/RegionLocks.h"

#include "engine/EngineStatus.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace zeb::engine {

namespace {

// One locked byte range. uses counts the locks taken on it by its handle and not yet undone.
struct Region {
    int64_t offset = 0;
    int64_t length = 0;
    int uses = 0;
};

struct HandleRegions {
    FileSystem::Handle handle = -1;
    std::vector<Region> regions; // sorted by offset
};

// The lists grow in fixed steps, as a table kept in fixed-size blocks would.
constexpr size_t HandleStep = 25;
constexpr size_t RegionStep = 50;

// Searched by a linear scan. A pointer into it becomes invalid after any push_back or erase.
std::vector<HandleRegions> g_table;
bool g_systemLocks = true;

void RealSleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
LockSleeper g_sleeper = RealSleep;

HandleRegions* Find(FileSystem::Handle handle)
{
    for (HandleRegions& entry : g_table) {
        if (entry.handle == handle)
            return &entry;
    }
    return nullptr;
}

template <typename T>
bool Grow(std::vector<T>& list, size_t step)
{
    // A list that already holds 4000 entries refuses a new one.
    if (list.size() >= static_cast<size_t>(MaxLockTableEntries))
        return false;
    try {
        // Capacity grows by a fixed step, so an allocation failure shows up here, before the
        // system lock, and not in the insert after it.
        if (list.size() == list.capacity())
            list.reserve(list.capacity() + step);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// One attempt, through the table: a region the handle already holds only counts up.
bool Attempt(DiskFile& file, int64_t offset, int64_t length)
{
    HandleRegions* entry = Find(file.handle);
    if (entry) {
        // Only a region starting at exactly this offset counts as already held by the handle.
        auto at = std::lower_bound(entry->regions.begin(), entry->regions.end(), offset,
            [](const Region& region, int64_t value) { return region.offset < value; });
        if (at != entry->regions.end() && at->offset == offset) {
            // Same offset with another length is refused with EINVAL, and nothing is counted.
            if (at->length != length) {
                status::RecordOsFailure(OsOperation::LockRegion, EINVAL);
                return false;
            }
            ++at->uses;
            return true;
        }
    }
    // Room in the table first, so that a lock the system granted is never left untracked.
    if (!entry) {
        if (!Grow(g_table, HandleStep)) {
            status::RecordOsFailure(OsOperation::LockRegion, ENOLCK);
            return false;
        }
    } else if (!Grow(entry->regions, RegionStep)) {
        status::RecordOsFailure(OsOperation::LockRegion, ENOLCK);
        return false;
    }
    if (!FileLockRegion(file, offset, length))
        return false;
    // The handle entry is created only after the system granted the lock. The capacity reserved by
    // Grow lets push_back add it without reallocating.
    if (!entry) {
        g_table.push_back(HandleRegions{file.handle, {}});
        entry = &g_table.back();
        entry->regions.reserve(RegionStep);
    }
    auto at = std::lower_bound(entry->regions.begin(), entry->regions.end(), offset,
        [](const Region& region, int64_t value) { return region.offset < value; });
    // Inserting at the lower_bound position keeps the regions sorted by offset for the binary
    // searches.
    entry->regions.insert(at, Region{offset, length, 1});
    return true;
}

} // namespace

void InstallRegionLocking(bool systemLocks) { g_systemLocks = systemLocks; }

bool LockRegion(DiskFile& file, int64_t offset, int64_t length, int step, int budget)
{
    if (!g_systemLocks)
        return true;
    int elapsed = 0;
    // The body runs before the test, so a step larger than the budget still gives exactly one
    // attempt.
    do {
        elapsed += step;
        if (Attempt(file, offset, length))
            return true;
        if (elapsed < budget)
            SleepBetweenAttempts(step);
    } while (elapsed < budget);
    return false;
}

bool UnlockRegion(DiskFile& file, int64_t offset, int64_t length)
{
    if (!g_systemLocks)
        return true;
    HandleRegions* entry = Find(file.handle);
    if (entry) {
        auto at = std::lower_bound(entry->regions.begin(), entry->regions.end(), offset,
            [](const Region& region, int64_t value) { return region.offset < value; });
        if (at != entry->regions.end() && at->offset == offset) {
            if (at->uses > 1) {
                --at->uses;
                return true;
            }
            // The length recorded at lock time is what is given back, whatever length the caller
            // passed.
            length = at->length;
            entry->regions.erase(at);
            // A handle left with no regions is removed from the list. entry is not used after the
            // erase.
            if (entry->regions.empty())
                g_table.erase(g_table.begin() + (entry - g_table.data()));
        }
    }
    // A region that is not in the list still goes to the system unlock, with the caller's length.
    return FileUnlockRegion(file, offset, length);
}

// Nothing is unlocked here: only the entries are dropped.
void ForgetRegionLocks(FileSystem::Handle handle)
{
    g_table.erase(std::remove_if(g_table.begin(), g_table.end(),
                      [&](const HandleRegions& entry) { return entry.handle == handle; }),
        g_table.end());
}

// A null sleeper restores the real sleep, so SleepBetweenAttempts never calls through a null
// pointer.
void SetLockSleeper(LockSleeper sleeper) { g_sleeper = sleeper ? sleeper : RealSleep; }
void SleepBetweenAttempts(int milliseconds) { g_sleeper(milliseconds); }

int RegionUseCount(FileSystem::Handle handle, int64_t offset)
{
    if (HandleRegions* entry = Find(handle)) {
        for (const Region& region : entry->regions) {
            if (region.offset == offset)
                return region.uses;
        }
    }
    return 0;
}

} // namespace zeb::engine
