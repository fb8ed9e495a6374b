#include "MaintenanceCode.h"

#include "platform/AtomicFile.h"
#include "PasswordHash.h"
#include "Security.h"

#include "platform/Clock.h"
#include "platform/FileRoutines.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb {

namespace {

// Separates this use of the key from any other use a later version might make of it.
constexpr char CodeContext[] = "ZEB maintenance code v1 ";

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

std::string MaintenanceKeyPath() { return MaintenanceKeyPath(SecurityFilePath()); }

std::string MaintenanceKeyPath(const std::string& securityRecordPath)
{
    return IncludeBackslash(ExtractFileDir(securityRecordPath)) + "KORVAZEB.KEY";
}

MaintenanceKeyResult LoadMaintenanceKey(const std::string& keyPath)
{
    MaintenanceKeyResult result;
    const int fd = ::open(keyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno == ENOENT ? "There is no maintenance key " + keyPath
                                       : SystemError("Unable to read the maintenance key", keyPath);
        return result;
    }
    struct stat info {};
    std::string key(MaintenanceKeySize + 1, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &info) != 0) {
        result.error = SystemError("Unable to read the maintenance key", keyPath);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "The maintenance key " + keyPath + " is not a plain file";
    } else if ((info.st_mode & 077) != 0) {
        result.error = "The maintenance key " + keyPath + " may be read or changed by other users; it is not used";
    } else if ((got = ::read(fd, key.data(), key.size())) < 0) {
        result.error = SystemError("Unable to read the maintenance key", keyPath);
    } else if (static_cast<std::size_t>(got) != MaintenanceKeySize) {
        result.error = "The maintenance key " + keyPath + " is damaged";
    } else {
        key.resize(MaintenanceKeySize);
        result.key = key;
    }
    ::close(fd);
    return result;
}

MaintenanceKeyResult EnsureMaintenanceKey(const std::string& keyPath)
{
    MaintenanceKeyResult result = LoadMaintenanceKey(keyPath);
    struct stat existing {};
    // A key file that exists but cannot be used is never replaced: that would change the codes
    // the administrator gives out, and could hide tampering.
    if (result.key || ::lstat(keyPath.c_str(), &existing) == 0)
        return result;
    if (!SodiumReady()) {
        result.error = "Unable to start the random number source";
        return result;
    }
    if (!MakeFolders(ExtractFileDir(keyPath))) {
        result.error = SystemError("Unable to create the folder of", keyPath);
        return result;
    }
    // Write the key completely under a temporary name, then link it into place: link() fails
    // when another program made the key first, and then that program's key is the one used.
    std::string temp = keyPath + ".new-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        result.error = SystemError("Unable to create the maintenance key", keyPath);
        return result;
    }
    unsigned char bytes[MaintenanceKeySize];
    randombytes_buf(bytes, sizeof bytes);
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes)
                         && ::fsync(fd) == 0;
    sodium_memzero(bytes, sizeof bytes);
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = writeErrno;
        result.error = SystemError("Unable to write the maintenance key", keyPath);
        return result;
    }
    const bool linked = ::link(temp.c_str(), keyPath.c_str()) == 0;
    const int linkErrno = errno;
    ::unlink(temp.c_str());
    if (!linked && linkErrno != EEXIST) {
        errno = linkErrno;
        result.error = SystemError("Unable to create the maintenance key", keyPath);
        return result;
    }
    return LoadMaintenanceKey(keyPath);
}

std::string MaintenanceCodeFor(const std::string& key, std::time_t moment)
{
    SodiumReady();
    const std::tm date = LocalTime(moment);
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    const std::string message = std::string(CodeContext) + day;

    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // Eight base-26 digits of a 64-bit number: the bias of the reduction is below 2^-23.
    unsigned long long value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | digest[i];
    std::string code(MaintenanceCodeLength, 'A');
    for (auto& letter : code) {
        letter = static_cast<char>('A' + value % 26);
        value /= 26;
    }
    return code;
}

std::optional<std::string> TodaysMaintenanceCode(const std::string& keyPath, bool createKey, std::string* error)
{
    const MaintenanceKeyResult key = createKey ? EnsureMaintenanceKey(keyPath) : LoadMaintenanceKey(keyPath);
    if (!key.key) {
        if (error)
            *error = key.error;
        return std::nullopt;
    }
    return MaintenanceCodeFor(*key.key, CurrentClock().Now());
}

bool IsMaintenanceCode(const std::string& typed) { return IsMaintenanceCode(typed, MaintenanceKeyPath()); }

bool IsMaintenanceCode(const std::string& typed, const std::string& keyPath)
{
    // The key is made here on first use even when the typed text cannot be a code, so that the
    // administrator's tool has a key to work from once a password has been asked for.
    const auto code = TodaysMaintenanceCode(keyPath, true);
    return code && typed.size() == MaintenanceCodeLength
           && sodium_memcmp(code->data(), typed.data(), MaintenanceCodeLength) == 0;
}

} // namespace zeb
