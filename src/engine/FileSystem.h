#pragma once
// The operating-system side of the engine's file layer: the only code that touches files. Each
// method returns 0 on success or the operating system's error number (errno). The engine never
// calls these directly; it goes through the routines of FileLayer.h, which record the failing
// operation and map the error to an engine code.
//
// The interface exists so that tests can put a fault-injecting wrapper between the engine and
// the disk (fail the Nth write, flush or lock, simulate a crash by abandoning every open handle).
//
// Region locks are open-file-description locks: they belong to the handle that took them, not
// to the process, so two handles of one process on the same file conflict like two processes
// do, and closing one handle never drops the locks of another. Each station sharing a table
// therefore opens the files itself; a handle copied by dup() or inherited through fork() shares
// its locks with the original.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeb::engine {

// The three switches of an open.
enum class Access { ReadWrite, ReadOnly };
// Shared: other handles may open the file too. Exclusive: no other handle, in this process or
// another, may have the file open at the same time; the open fails when one has, with
// ShareRefused.
enum class Share { Shared, Exclusive };
inline constexpr int ShareRefused = EBUSY;
// CreateAlways makes the file empty, creating it when it is missing.
enum class Disposition { OpenExisting, CreateAlways };

class FileSystem {
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, Access access, Share share, Disposition disposition, Handle& handle) = 0;
    virtual int Close(Handle handle) = 0;
    // Reads up to `count` bytes at `offset`; `done` is less than `count` only at the end of the
    // file.
    virtual int ReadAt(Handle handle, int64_t offset, void* buffer, size_t count, size_t& done) = 0;
    // Writes `count` bytes at `offset`, extending the file as needed; `done` below `count`
    // without an error means the device took no more.
    virtual int WriteAt(Handle handle, int64_t offset, const void* buffer, size_t count, size_t& done) = 0;
    virtual int Truncate(Handle handle, int64_t size) = 0;
    virtual int Size(Handle handle, int64_t& size) = 0;
    // Makes the file's contents durable.
    virtual int Flush(Handle handle) = 0;
    virtual int Delete(const std::string& path) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // 0 when the file's attributes can be queried, i.e. it exists.
    virtual int QueryAttributes(const std::string& path) = 0;
    // The names in a folder ("." and ".." left out).
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    // Locks `length` bytes at `offset` against every other handle, in this process or another,
    // without waiting: an exclusive lock on a handle open for writing, a shared one on a handle
    // open for reading only. The range may lie beyond the end of the file. A conflict is
    // reported as EAGAIN. Locks belong to the handle and go away when it is closed.
    virtual int LockRegion(Handle handle, int64_t offset, int64_t length) = 0;
    virtual int UnlockRegion(Handle handle, int64_t offset, int64_t length) = 0;
};

// The real file system.
class PosixFileSystem : public FileSystem {
public:
    int Open(const std::string& path, Access access, Share share, Disposition disposition, Handle& handle) override;
    int Close(Handle handle) override;
    int ReadAt(Handle handle, int64_t offset, void* buffer, size_t count, size_t& done) override;
    int WriteAt(Handle handle, int64_t offset, const void* buffer, size_t count, size_t& done) override;
    int Truncate(Handle handle, int64_t size) override;
    int Size(Handle handle, int64_t& size) override;
    int Flush(Handle handle) override;
    int Delete(const std::string& path) override;
    int Rename(const std::string& from, const std::string& to) override;
    int QueryAttributes(const std::string& path) override;
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    int LockRegion(Handle handle, int64_t offset, int64_t length) override;
    int UnlockRegion(Handle handle, int64_t offset, int64_t length) override;
};

// The file system in use: the real one unless a test installs another.
FileSystem& CurrentFileSystem();
void SetFileSystem(FileSystem* fileSystem); // nullptr restores the real one

} // namespace zeb::engine
