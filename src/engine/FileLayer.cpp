/*
 * Turns each call on the current FileSystem into the engine's status convention: success returns
 * true, and failure returns false after recording what failed. Most routines fail through Failed,
 * which stores the OS operation and error and then sets the code that MapError picks for that kind
 * of call. Short reads and writes set their code with no OS error attached. The region-lock
 * routines record only the OS error and leave the code to the caller. FileFlush and FileCopy add
 * their own recovery and clean-up on top of these primitives.
 */
#include "engine/FileLayer.h"

#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/RegionLocks.h"

#include <cerrno>
#include <strings.h>
#include <vector>

namespace zeb::engine {

namespace {

// Chooses the mapping: Open for opens and creates, Name for calls that take only a path (delete,
// rename), Handle for calls on an open handle.
enum class Kind { Open, Name, Handle };

// Example: ENOENT under Kind::Handle gives FileSystemError, because only EBADF is told apart for a
// handle.
int32_t MapError(Kind kind, int osError)
{
    switch (kind) {
    case Kind::Open:
        if (osError == ENOENT)
            return Code::FileNotFound;
        if (osError == ENOTDIR)
            return Code::PathNotFound;
        if (osError == EMFILE || osError == ENFILE)
            return Code::TooManyOpenFiles;
        if (osError == EACCES || osError == EPERM)
            return Code::AccessRefused;
        return Code::FileSystemError;
    case Kind::Name:
        if (osError == ENOENT)
            return Code::FileNotFound;
        if (osError == ENOTDIR)
            return Code::PathNotFound;
        return Code::FileSystemError;
    case Kind::Handle:
        return osError == EBADF ? Code::InvalidFileHandle : Code::FileSystemError;
    }
    return Code::FileSystemError;
}

// RecordOsFailure must come first: Fail copies the pending OS error into systemError and then
// clears it, so in the reverse order systemError would be 0. Always returns false.
bool Failed(uint16_t operation, Kind kind, int osError)
{
    status::RecordOsFailure(operation, static_cast<uint32_t>(osError));
    return status::Fail(MapError(kind, osError));
}

} // namespace

bool FileOpen(const std::string& path, Access access, Share share, Disposition disposition, DiskFile& file)
{
    FileSystem::Handle handle = -1;
    // The DiskFile is changed only on success; a failed open leaves it as it was.
    if (int error = CurrentFileSystem().Open(path, access, share, disposition, handle))
        return Failed(OsOperation::Open, Kind::Open, error);
    file.handle = handle;
    file.path = path;
    file.access = access;
    file.share = share;
    return true;
}

// Only ShareRefused is retried, and any other error or success ends the loop at once. elapsed
// grows by step on each attempt, so step 100 and budget 1000 give at most 10 attempts with 9
// sleeps, and none after the last.
bool FileOpenSharedWaiting(const std::string& path, Access access, DiskFile& file, int step, int budget)
{
    FileSystem::Handle handle = -1;
    int error = 0;
    int elapsed = 0;
    do {
        elapsed += step;
        error = CurrentFileSystem().Open(path, access, Share::Shared, Disposition::OpenExisting, handle);
        if (error != ShareRefused)
            break;
        if (elapsed < budget)
            SleepBetweenAttempts(step);
    } while (elapsed < budget);
    // When the budget runs out, the last ShareRefused (EBUSY) goes through the Open mapping and
    // becomes FileSystemError.
    if (error)
        return Failed(OsOperation::Open, Kind::Open, error);
    file.handle = handle;
    file.path = path;
    file.access = access;
    file.share = Share::Shared;
    return true;
}

bool FileClose(DiskFile& file)
{
    // Closing a DiskFile that is not open is reported as EBADF (InvalidFileHandle) without calling
    // the file system.
    if (!file.IsOpen())
        return Failed(OsOperation::Close, Kind::Handle, EBADF);
    // The handle's locks go with it; its number may come back for another file.
    ForgetRegionLocks(file.handle);
    int error = CurrentFileSystem().Close(file.handle);
    // The handle is cleared before the error is checked, so the DiskFile counts as closed even
    // after a failed close.
    file.handle = -1;
    if (error)
        return Failed(OsOperation::Close, Kind::Handle, error);
    return true;
}

bool FileRead(DiskFile& file, int64_t offset, void* buffer, size_t count)
{
    size_t done = 0;
    if (int error = CurrentFileSystem().ReadAt(file.handle, offset, buffer, count, done))
        return Failed(OsOperation::Read, Kind::Handle, error);
    // A short read fails with ShortRead and no OS error, so systemError stays 0.
    if (done < count)
        return status::Fail(Code::ShortRead);
    return true;
}

bool FileReadLocked(DiskFile& file, int64_t offset, void* buffer, size_t count, bool& lockConflict)
{
    size_t done = 0;
    const int error = CurrentFileSystem().ReadAt(file.handle, offset, buffer, count, done);
    // lockConflict is written on every call, and is false on success, so the caller need not reset
    // it.
    lockConflict = error == EAGAIN || error == EACCES;
    if (error)
        return Failed(OsOperation::Read, Kind::Handle, error);
    if (done < count)
        return status::Fail(Code::ShortRead);
    return true;
}

bool FileReadUpTo(DiskFile& file, int64_t offset, void* buffer, size_t count, size_t& done)
{
    done = 0;
    if (int error = CurrentFileSystem().ReadAt(file.handle, offset, buffer, count, done))
        return Failed(OsOperation::Read, Kind::Handle, error);
    return true;
}

bool FileWrite(DiskFile& file, int64_t offset, const void* buffer, size_t count)
{
    // A zero count means truncate; a failing truncate is recorded under the Write operation.
    if (count == 0) {
        if (int error = CurrentFileSystem().Truncate(file.handle, offset))
            return Failed(OsOperation::Write, Kind::Handle, error);
        return true;
    }
    size_t done = 0;
    if (int error = CurrentFileSystem().WriteAt(file.handle, offset, buffer, count, done))
        return Failed(OsOperation::Write, Kind::Handle, error);
    if (done < count)
        return status::Fail(Code::ShortWrite);
    return true;
}

bool FileSize(DiskFile& file, int64_t& size)
{
    if (int error = CurrentFileSystem().Size(file.handle, size))
        return Failed(OsOperation::SeekEnd, Kind::Handle, error);
    return true;
}

bool FileFlush(DiskFile& file, bool networkTable)
{
    int error = CurrentFileSystem().Flush(file.handle);
    if (error == 0)
        return true;
    // Running out of handles is recorded as a Flush failure. On a network table the code is
    // FlushImpossible; otherwise the file is reopened exclusive and read-write, whatever its
    // earlier access and share were.
    if (error == EMFILE || error == ENFILE) {
        status::RecordOsFailure(OsOperation::Flush, static_cast<uint32_t>(error));
        if (networkTable)
            return status::Fail(Code::FlushImpossible);
        // Closing writes the file out; the table goes on with a fresh handle.
        std::string path = file.path;
        if (!FileClose(file))
            return false;
        // If the reopen fails, the file stays closed with handle -1.
        return FileOpen(path, Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, file);
    }
    return Failed(OsOperation::Flush, Kind::Handle, error);
}

bool FileDelete(const std::string& path)
{
    if (int error = CurrentFileSystem().Delete(path))
        return Failed(OsOperation::Delete, Kind::Name, error);
    return true;
}

bool FileRename(const std::string& from, const std::string& to)
{
    if (int error = CurrentFileSystem().Rename(from, to))
        return Failed(OsOperation::Rename, Kind::Name, error);
    return true;
}

bool FileLockRegion(DiskFile& file, int64_t offset, int64_t length)
{
    // No Fail call here: the status stays ok, and the caller decides what the refused lock means.
    if (int error = CurrentFileSystem().LockRegion(file.handle, offset, length)) {
        status::RecordOsFailure(OsOperation::LockRegion, static_cast<uint32_t>(error));
        return false;
    }
    return true;
}

bool FileUnlockRegion(DiskFile& file, int64_t offset, int64_t length)
{
    if (int error = CurrentFileSystem().UnlockRegion(file.handle, offset, length)) {
        status::RecordOsFailure(OsOperation::UnlockRegion, static_cast<uint32_t>(error));
        return false;
    }
    return true;
}

// Any nonzero result, not only ENOENT, counts as the file not existing.
bool FileExists(const std::string& path) { return CurrentFileSystem().QueryAttributes(path) == 0; }

// Every failure ends in ShortWrite. An OS error is recorded only when one occurred, with the
// operation of the failing step (Open for either open).
bool FileCopy(const std::string& from, const std::string& to)
{
    FileSystem& fs = CurrentFileSystem();
    FileSystem::Handle source = -1;
    FileSystem::Handle target = -1;
    int error = fs.Open(from, Access::ReadOnly, Share::Shared, Disposition::OpenExisting, source);
    uint16_t operation = OsOperation::Open;
    if (error == 0) {
        error = fs.Open(to, Access::ReadWrite, Share::Exclusive, Disposition::CreateAlways, target);
        if (error) {
            fs.Close(source);
            source = -1;
        }
    }
    bool shortTransfer = false;
    if (error == 0) {
        std::vector<char> block(64 * 1024);
        int64_t offset = 0;
        // Copies in 64 KiB blocks at matching offsets until a read returns 0 bytes.
        for (;;) {
            size_t got = 0;
            if ((error = fs.ReadAt(source, offset, block.data(), block.size(), got))) {
                operation = OsOperation::Read;
                break;
            }
            if (got == 0)
                break;
            size_t put = 0;
            if ((error = fs.WriteAt(target, offset, block.data(), got, put))) {
                operation = OsOperation::Write;
                break;
            }
            if (put < got) {
                shortTransfer = true;
                break;
            }
            offset += static_cast<int64_t>(got);
        }
        fs.Close(source);
        // An error closing the source is ignored; one closing the target fails the copy.
        int closeError = fs.Close(target);
        if (error == 0 && closeError) {
            error = closeError;
            operation = OsOperation::Close;
        }
        if (error || shortTransfer)
            fs.Delete(to);
    }
    if (error == 0 && !shortTransfer)
        return true;
    if (error)
        status::RecordOsFailure(operation, static_cast<uint32_t>(error));
    return status::Fail(Code::ShortWrite);
}

// Example: "/d/T.DAT" missing and "/d/T.dat" listed. The name and dot must match exactly and only
// the extension may differ in case, so "/d/T.dat" is returned while "t.DAT" would not match. A
// name without a dot, or a folder that cannot be listed, returns path unchanged. The first match
// in listing order wins.
std::string ExistingCaseVariant(const std::string& path)
{
    if (FileExists(path))
        return path;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return path;
    std::vector<std::string> names;
    // slash 0 means a file in the root: folder is empty, so "/" is listed, and the result becomes
    // "/" plus the candidate.
    if (CurrentFileSystem().ListFolder(slash == 0 ? "/" : folder, names))
        return path;
    for (const std::string& candidate : names) {
        if (candidate.size() == name.size() && candidate.compare(0, dot + 1, name, 0, dot + 1) == 0
            && strcasecmp(candidate.c_str() + dot + 1, name.c_str() + dot + 1) == 0)
            return slash == std::string::npos ? candidate : folder + "/" + candidate;
    }
    return path;
}

} // namespace zeb::engine
