#pragma once
// The engine's file routines: one per file-system operation. Each goes through the current
// FileSystem, and on failure records which operation failed and the OS error in the status
// (first failure kept) and sets the engine code the error maps to:
//
//   operation                      OS error                    code
//   open / create                  ENOENT                      9903 file not found
//                                  ENOTDIR                     9900 path not found
//                                  EMFILE, ENFILE              9901 too many open files
//                                  EACCES, EPERM               9908 access refused
//                                  any other                   10140
//   delete, rename                 ENOENT 9903, ENOTDIR 9900, any other 10140
//   close, size, read, write,      EBADF                       9904 invalid handle
//   truncate, flush                any other                   10140
//   read returning fewer bytes than asked                      10070
//   write writing fewer bytes than asked                       10075
//   copy (any failure)                                         10075
//
// Every routine returns false on failure, leaving an earlier failure's code in place.

#include "engine/FileSystem.h"

#include <cstdint>
#include <string>

namespace zeb::engine {

// Which operation failed, as kept in EngineStatus::osOperation: the high byte names the
// operation, the low byte its variant.
namespace OsOperation {
inline constexpr uint16_t Close = 0x3E00;
inline constexpr uint16_t Delete = 0x4100;
inline constexpr uint16_t Flush = 0x6800;
inline constexpr uint16_t SeekStart = 0x4200;
inline constexpr uint16_t QueryPosition = 0x4201;
inline constexpr uint16_t SeekEnd = 0x4202; // also: file size
inline constexpr uint16_t LockRegion = 0x5C00;
inline constexpr uint16_t UnlockRegion = 0x5C01;
inline constexpr uint16_t Open = 0x6C00;
inline constexpr uint16_t Read = 0x3F00;
inline constexpr uint16_t Write = 0x4000; // also: truncate
inline constexpr uint16_t Rename = 0x5600;
inline constexpr uint16_t QueryAttributes = 0x4300;
} // namespace OsOperation

// An open file: its handle and how it was opened (a flush may have to reopen it).
struct DiskFile {
    FileSystem::Handle handle = -1;
    std::string path;
    Access access = Access::ReadOnly;
    Share share = Share::Shared;

    bool IsOpen() const { return handle >= 0; }
};

bool FileOpen(const std::string& path, Access access, Share share, Disposition disposition, DiskFile& file);
// Opens an existing file shared, as FileOpen does; while another handle holds the file
// exclusively (ShareRefused) the open is tried again under the retry rule of RegionLocks.h.
// For a file that a station holds exclusively only for a moment, as while it creates it.
bool FileOpenSharedWaiting(const std::string& path, Access access, DiskFile& file, int step, int budget);
// The handle is given up even when the close fails.
bool FileClose(DiskFile& file);
bool FileRead(DiskFile& file, int64_t offset, void* buffer, size_t count);
// As FileRead; `lockConflict` tells whether the read was refused because another handle holds
// a lock on the bytes (a system with mandatory locks refuses such a read with EAGAIN or EACCES).
bool FileReadLocked(DiskFile& file, int64_t offset, void* buffer, size_t count, bool& lockConflict);
// As FileRead, but reading fewer bytes than asked (the end of the file) is no failure: `done`
// tells how many were read.
bool FileReadUpTo(DiskFile& file, int64_t offset, void* buffer, size_t count, size_t& done);
// Writing zero bytes truncates the file at `offset`.
bool FileWrite(DiskFile& file, int64_t offset, const void* buffer, size_t count);
bool FileSize(DiskFile& file, int64_t& size);
// A flush refused for want of file handles fails with 10150 on a network table; otherwise the
// file is closed and opened again (exclusive, read-write), which writes it out, and the flush
// counts as done.
bool FileFlush(DiskFile& file, bool networkTable);
bool FileDelete(const std::string& path);
bool FileRename(const std::string& from, const std::string& to);
// One attempt at a region lock (see FileSystem::LockRegion) and its release. On failure the
// OS operation and error are recorded, but no code is set: what a refused lock means depends on
// what it was for, and the caller reports that. The engine takes its locks through
// RegionLocks.h, which keeps the in-process table of held regions and the retry rule.
bool FileLockRegion(DiskFile& file, int64_t offset, int64_t length);
bool FileUnlockRegion(DiskFile& file, int64_t offset, int64_t length);
// Whether the file's attributes can be queried. Sets no status.
bool FileExists(const std::string& path);
// Copies a whole file; the destination is replaced. A partial destination is deleted.
bool FileCopy(const std::string& from, const std::string& to);

// The engine creates files with upper-case extensions, but on a case-sensitive file system a
// file copied in from elsewhere may carry its extension in another letter case. Returns the
// name of an existing file that equals `path` except for the letter case of the extension;
// `path` itself when it exists or when there is no such file.
std::string ExistingCaseVariant(const std::string& path);

} // namespace zeb::engine
