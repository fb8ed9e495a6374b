#pragma once
// A file system for tests that sits between the engine and the real one and can fail chosen
// operations or simulate a crash.
//
// Writes (including truncations), flushes, reads, opens, region locks and unlocks are each
// numbered from 1 since the last Reset(). A planned fault hits the operation with that number:
//   FailWrite(n, error)   write n fails with `error`, nothing written
//   ShortWrite(n, keep)   write n puts only its first `keep` bytes on disk
//   FailFlush(n, error), FailRead(n, error), FailOpen(n, error), FailUnlock(n, error)
//   FailLock(n, error)    lock request n is refused (EAGAIN: another handle holds the region)
//   RefuseLocks(true)     every lock request is refused until RefuseLocks(false) or Reset()
//   CrashAtWrite(n)       just before write n the program "dies": from then until Reset()
//   CrashAtFlush(n)       nothing it does reaches the disk. That write (flush) and every later
//                         write, truncation, flush, deletion and rename is dropped while
//                         reporting success, and a create-always open fails (EIO), as if the
//                         program had stopped there. Reads still see the disk; closing a
//                         handle releases it.
//   Crash()               the same, now.
// After a crash a test lets the engine go (EngineExit), calls Reset() and starts the engine
// again, as the next run of the program would.

#include "engine/FileSystem.h"

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zeb::test {

class FaultFileSystem : public engine::FileSystem {
public:
    FaultFileSystem();
    explicit FaultFileSystem(engine::FileSystem& base);

    void Reset();
    void FailWrite(int n, int error = EIO) { m_writeFaults[n] = Fault{error, 0, false}; }
    void ShortWrite(int n, size_t keep) { m_writeFaults[n] = Fault{0, keep, true}; }
    void FailFlush(int n, int error = EIO) { m_flushFaults[n] = error; }
    void FailRead(int n, int error = EIO) { m_readFaults[n] = error; }
    void FailOpen(int n, int error) { m_openFaults[n] = error; }
    void FailLock(int n, int error = EAGAIN) { m_lockFaults[n] = error; }
    void FailUnlock(int n, int error = EIO) { m_unlockFaults[n] = error; }
    void RefuseLocks(bool refuse) { m_refuseLocks = refuse; }
    void CrashAtWrite(int n) { m_crashAtWrite = n; }
    void CrashAtFlush(int n) { m_crashAtFlush = n; }
    void Crash();

    bool Crashed() const { return m_crashed; }
    int Writes() const { return m_writes; }
    int Flushes() const { return m_flushes; }
    int Reads() const { return m_reads; }
    int Opens() const { return m_opens; }
    int Locks() const { return m_locks; }
    int Unlocks() const { return m_unlocks; }
    int OpenHandles() const { return static_cast<int>(m_open.size()); }

    int Open(const std::string& path, engine::Access access, engine::Share share, engine::Disposition disposition,
        Handle& handle) override;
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

private:
    struct Fault {
        int error = 0;
        size_t keep = 0;
        bool shortWrite = false;
    };
    // Counts a write; true when it must be dropped because the program has crashed.
    bool DropWrite();

    engine::FileSystem& m_base;
    std::map<int, Fault> m_writeFaults;
    std::map<int, int> m_flushFaults;
    std::map<int, int> m_readFaults;
    std::map<int, int> m_openFaults;
    std::map<int, int> m_lockFaults;
    std::map<int, int> m_unlockFaults;
    bool m_refuseLocks = false;
    int m_locks = 0;
    int m_unlocks = 0;
    int m_crashAtWrite = 0;
    int m_crashAtFlush = 0;
    bool m_crashed = false;
    int m_writes = 0;
    int m_flushes = 0;
    int m_reads = 0;
    int m_opens = 0;
    std::set<Handle> m_open;
};

// Installs a file system for the lifetime of the object.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(engine::FileSystem& fileSystem) { engine::SetFileSystem(&fileSystem); }
    ~ScopedFileSystem() { engine::SetFileSystem(nullptr); }
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

} // namespace zeb::test
