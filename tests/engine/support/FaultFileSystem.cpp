/*
 * Forwards every file operation to a base file system and counts writes, flushes, reads, opens,
 * locks and unlocks, so that a fault planned for a given number replaces the result of that one
 * call. Writes and truncations share one counter, advanced in DropWrite, so a planned write fault
 * can hit either of them. Once crashed, writes, truncations, flushes, deletions and renames report
 * success without reaching the base, and create-always opens fail, until Reset clears the plans,
 * counters and crash flag. Successful opens are kept in a set so that tests can check every handle
 * was closed.
 */
#include "FaultFileSystem.h"

#include <algorithm>

namespace zeb::test {

namespace {
// The base used by the default constructor, one instance shared by every FaultFileSystem built
// without a base.
engine::PosixFileSystem g_real;
} // namespace

FaultFileSystem::FaultFileSystem() : m_base(g_real) {}
FaultFileSystem::FaultFileSystem(engine::FileSystem& base) : m_base(base) {}

void FaultFileSystem::Reset()
{
    m_writeFaults.clear();
    m_flushFaults.clear();
    m_readFaults.clear();
    m_openFaults.clear();
    m_lockFaults.clear();
    m_unlockFaults.clear();
    m_refuseLocks = false;
    m_locks = m_unlocks = 0;
    m_crashAtWrite = 0;
    m_crashAtFlush = 0;
    m_crashed = false;
    m_writes = m_flushes = m_reads = m_opens = 0;
}

void FaultFileSystem::Crash() { m_crashed = true; }

int FaultFileSystem::Open(const std::string& path, engine::Access access, engine::Share share,
    engine::Disposition disposition, Handle& handle)
{
    ++m_opens;
    // Open faults are checked before the crash test, so a planned failure still applies after a
    // crash; the failed open never reaches the base and is not recorded as open.
    if (auto fault = m_openFaults.find(m_opens); fault != m_openFaults.end())
        return fault->second;
    if (m_crashed && disposition == engine::Disposition::CreateAlways)
        return EIO;
    int error = m_base.Open(path, access, share, disposition, handle);
    if (error == 0)
        m_open.insert(handle);
    return error;
}

int FaultFileSystem::Close(Handle handle)
{
    // Erased before the base is asked, so OpenHandles counts the handle as gone even when the base
    // close fails.
    m_open.erase(handle);
    return m_base.Close(handle);
}

int FaultFileSystem::ReadAt(Handle handle, int64_t offset, void* buffer, size_t count, size_t& done)
{
    ++m_reads;
    if (auto fault = m_readFaults.find(m_reads); fault != m_readFaults.end()) {
        done = 0;
        return fault->second;
    }
    return m_base.ReadAt(handle, offset, buffer, count, done);
}

bool FaultFileSystem::DropWrite()
{
    ++m_writes;
    // The crash starts before this write is passed on, so write n itself is dropped:
    // CrashAtWrite(3) lets writes 1 and 2 through and drops 3 and every later one.
    if (m_crashAtWrite == m_writes)
        Crash();
    return m_crashed;
}

int FaultFileSystem::WriteAt(Handle handle, int64_t offset, const void* buffer, size_t count, size_t& done)
{
    if (DropWrite()) {
        done = count;
        return 0;
    }
    // m_writes was just advanced by DropWrite, so the lookup uses this write's own number.
    if (auto fault = m_writeFaults.find(m_writes); fault != m_writeFaults.end()) {
        if (!fault->second.shortWrite) {
            done = 0;
            return fault->second.error;
        }
        // Only min(count, keep) bytes are handed on and done reports what the base wrote, so keep
        // 10 on a 30-byte write returns 0 with done 10: a short count without an error.
        return m_base.WriteAt(handle, offset, buffer, std::min(count, fault->second.keep), done);
    }
    return m_base.WriteAt(handle, offset, buffer, count, done);
}

int FaultFileSystem::Truncate(Handle handle, int64_t size)
{
    if (DropWrite())
        return 0;
    // A short-write plan on this number has no bytes to shorten, so the truncation then goes
    // through unchanged.
    if (auto fault = m_writeFaults.find(m_writes); fault != m_writeFaults.end() && !fault->second.shortWrite)
        return fault->second.error;
    return m_base.Truncate(handle, size);
}

int FaultFileSystem::Size(Handle handle, int64_t& size) { return m_base.Size(handle, size); }

int FaultFileSystem::Flush(Handle handle)
{
    ++m_flushes;
    // As with writes, the crashing flush itself is dropped, and flush faults planned for later
    // numbers are never consulted once crashed.
    if (m_crashAtFlush == m_flushes)
        Crash();
    if (m_crashed)
        return 0;
    if (auto fault = m_flushFaults.find(m_flushes); fault != m_flushFaults.end())
        return fault->second;
    return m_base.Flush(handle);
}

int FaultFileSystem::Delete(const std::string& path) { return m_crashed ? 0 : m_base.Delete(path); }

int FaultFileSystem::Rename(const std::string& from, const std::string& to)
{
    return m_crashed ? 0 : m_base.Rename(from, to);
}
int FaultFileSystem::QueryAttributes(const std::string& path) { return m_base.QueryAttributes(path); }
int FaultFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    return m_base.ListFolder(folder, names);
}

int FaultFileSystem::LockRegion(Handle handle, int64_t offset, int64_t length)
{
    ++m_locks;
    if (auto fault = m_lockFaults.find(m_locks); fault != m_lockFaults.end())
        return fault->second;
    // A planned lock fault takes precedence over RefuseLocks; either way the request has been
    // counted.
    if (m_refuseLocks)
        return EAGAIN;
    return m_base.LockRegion(handle, offset, length);
}

int FaultFileSystem::UnlockRegion(Handle handle, int64_t offset, int64_t length)
{
    ++m_unlocks;
    if (auto fault = m_unlockFaults.find(m_unlocks); fault != m_unlockFaults.end())
        return fault->second;
    return m_base.UnlockRegion(handle, offset, length);
}

} // namespace zeb::test
