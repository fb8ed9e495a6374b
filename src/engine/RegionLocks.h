#pragma once
// Region locks as the engine takes them: the retry rule, and the in-process table of the
// regions each handle holds.
//
// Retry rule. A request with step s and budget b:
//     elapsed = 0
//     repeat { elapsed += s; try the lock once; success -> done;
//              refused -> if elapsed < b, sleep s ms } while elapsed < b
// so a short lock (64 / 768) makes at most 12 attempts with 11 sleeps, a long lock (64 / 3072)
// at most 48, and step 0 with budget 0 exactly one. The elapsed time is counted in steps, not
// read from a clock.
//
// In-process table. For every handle, the regions it holds (offset, length, use count), kept
// sorted by offset. Locking a region whose offset is already held by that handle succeeds at
// once when the length is the same (the use count goes up) and fails when it differs. Unlocking
// counts down; the lock is given back to the operating system when the count would drop below
// 1. The table refuses to grow past 4000 handles or 4000 regions of one handle (the request
// then fails). Closing a handle (FileClose) forgets its entries, as the system drops its locks.
//
// Single-user engines install locking that always succeeds without asking the system
// (EngineInit mode 0); network engines install the system's locks.
//
// None of these routines sets a status code: a refused request records the OS operation and
// error only, and the caller reports what the refusal means (10330, 10335, 10355, ...).

#include "engine/FileLayer.h"

#include <cstdint>

namespace zeb::engine {

namespace LockTiming {
inline constexpr int Step = 64;        // ms between attempts
inline constexpr int Short = 768;      // record locks, read locks
inline constexpr int Long = 4 * Short; // table lock, open guard
} // namespace LockTiming

inline constexpr int MaxLockTableEntries = 4000;

// True: the operating system's region locks; false: every request succeeds at once.
void InstallRegionLocking(bool systemLocks);

bool LockRegion(DiskFile& file, int64_t offset, int64_t length, int step, int budget);
inline bool LockRegionOnce(DiskFile& file, int64_t offset, int64_t length) { return LockRegion(file, offset, length, 0, 0); }
bool UnlockRegion(DiskFile& file, int64_t offset, int64_t length);

void ForgetRegionLocks(FileSystem::Handle handle);

// The wait between attempts; tests may replace it (nullptr restores the real sleep).
using LockSleeper = void (*)(int milliseconds);
void SetLockSleeper(LockSleeper sleeper);
// Waits between two attempts of a request that follows the retry rule.
void SleepBetweenAttempts(int milliseconds);

// For tests: the use count of the region at `offset` held by the handle (0 when not held).
int RegionUseCount(FileSystem::Handle handle, int64_t offset);

} // namespace zeb::engine
