#pragma once
// The maintenance code: a second code the password form accepts besides the security password,
// so that an administrator can open a locked program when the password is lost. It is eight
// capital letters, derived from the local date with a keyed hash (BLAKE2b), so it changes every
// day and cannot be worked out without the key.
//
// Maintenance key file KORVAZEB.KEY, beside the security record:
//
//   offset   size   contents
//   0        32     random key bytes, made on first use
//
// The file is created readable and writable by its owner only (mode 0600). A key file that
// anybody else may read or write, that is not a plain file, or that is not exactly 32 bytes is
// not used: without a usable key there is no maintenance code at all.

#include <ctime>
#include <optional>
#include <string>

namespace zeb {

constexpr std::size_t MaintenanceKeySize = 32;
constexpr std::size_t MaintenanceCodeLength = 8;

// <common application-data folder>/Talvex for Windows/KORVAZEB.KEY
std::string MaintenanceKeyPath();
// The key file beside a given security record.
std::string MaintenanceKeyPath(const std::string& securityRecordPath);

struct MaintenanceKeyResult {
    std::optional<std::string> key; // the key bytes
    std::string error;              // why there is none
};

// Reads the key without creating it.
MaintenanceKeyResult LoadMaintenanceKey(const std::string& keyPath);
// Reads the key, first creating it with fresh random bytes when the file does not exist. Two
// programs starting at once agree on one key: the file appears complete or not at all.
MaintenanceKeyResult EnsureMaintenanceKey(const std::string& keyPath);

// The code for the local calendar date of `moment` under `key`.
std::string MaintenanceCodeFor(const std::string& key, std::time_t moment);

// Today's code (by the program's clock) from the key at `keyPath`; nothing when there is no
// usable key. `createKey` allows the key to be made when it does not exist yet.
std::optional<std::string> TodaysMaintenanceCode(const std::string& keyPath, bool createKey, std::string* error = nullptr);

// True when `typed` is today's code. Makes the key on first use.
bool IsMaintenanceCode(const std::string& typed);
bool IsMaintenanceCode(const std::string& typed, const std::string& keyPath);

} // namespace zeb
