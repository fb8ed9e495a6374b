#include "engine/FileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb::engine {

namespace {

// The share switch is carried out with an open-file-description lock on one byte far beyond
// any offset the engine reads, writes or region-locks (the highest of those lie just below
// 2^31): a shared open holds a read lock on it, an exclusive open a write lock. Two opens of
// the same file therefore conflict exactly as the switches ask, inside one process as well as
// between processes, and the lock goes away with the handle. Whole-file flock() is not used
// because on network file systems it is emulated by byte-range locks that would collide with
// the engine's own region locks.
constexpr off_t ShareLockOffset = off_t(1) << 40;

int TakeShareLock(int fd, Access access, Share share)
{
    struct flock lock {};
    // A write lock needs a handle open for writing, so a read-only exclusive open takes a read
    // lock: it keeps out exclusive read-write opens but not shared ones.
    lock.l_type = share == Share::Exclusive && access == Access::ReadWrite ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = ShareLockOffset;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    // A file system without byte-range locks cannot enforce the switch; the open still works.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return 0;
    // Refused because another handle holds the file: reported as a sharing conflict.
    return ShareRefused;
}

} // namespace

int PosixFileSystem::Open(const std::string& path, Access access, Share share, Disposition disposition, Handle& handle)
{
    int flags = O_CLOEXEC | (access == Access::ReadWrite ? O_RDWR : O_RDONLY);
    if (disposition == Disposition::CreateAlways)
        flags |= O_CREAT;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return errno;
    // A folder opens for reading; it is no file the engine can use.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    // The share check comes before truncation, so that a refused create-always leaves the
    // other holder's file intact.
    if (int error = TakeShareLock(fd, access, share)) {
        ::close(fd);
        return error;
    }
    if (disposition == Disposition::CreateAlways && ::ftruncate(fd, 0) != 0) {
        int error = errno;
        ::close(fd);
        return error;
    }
    handle = fd;
    return 0;
}

int PosixFileSystem::Close(Handle handle) { return ::close(handle) == 0 ? 0 : errno; }

int PosixFileSystem::ReadAt(Handle handle, int64_t offset, void* buffer, size_t count, size_t& done)
{
    done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = ::pread(handle, bytes + done, count - done, offset + static_cast<int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int PosixFileSystem::WriteAt(Handle handle, int64_t offset, const void* buffer, size_t count, size_t& done)
{
    done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n = ::pwrite(handle, bytes + done, count - done, offset + static_cast<int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Part of the data went out before the device refused more: a short write.
            return done > 0 && errno == ENOSPC ? 0 : errno;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int PosixFileSystem::Truncate(Handle handle, int64_t size) { return ::ftruncate(handle, size) == 0 ? 0 : errno; }

int PosixFileSystem::Size(Handle handle, int64_t& size)
{
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        return errno;
    size = info.st_size;
    return 0;
}

int PosixFileSystem::Flush(Handle handle) { return ::fdatasync(handle) == 0 ? 0 : errno; }

int PosixFileSystem::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int PosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::QueryAttributes(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

int PosixFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return errno;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return 0;
}

namespace {

int SetRegionLock(int fd, short type, int64_t offset, int64_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    return errno == EACCES ? EAGAIN : errno;
}

} // namespace

int PosixFileSystem::LockRegion(Handle handle, int64_t offset, int64_t length)
{
    int error = SetRegionLock(handle, F_WRLCK, offset, length);
    // A handle open for reading only cannot hold a write lock; a read lock still keeps out every
    // writer's lock on the range.
    if (error == EBADF)
        error = SetRegionLock(handle, F_RDLCK, offset, length);
    return error;
}

int PosixFileSystem::UnlockRegion(Handle handle, int64_t offset, int64_t length)
{
    return SetRegionLock(handle, F_UNLCK, offset, length);
}

namespace {
PosixFileSystem g_posix;
FileSystem* g_current = &g_posix;
} // namespace

FileSystem& CurrentFileSystem() { return *g_current; }
void SetFileSystem(FileSystem* fileSystem) { g_current = fileSystem ? fileSystem : &g_posix; }

} // namespace zeb::engine
