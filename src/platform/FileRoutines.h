#pragma once
// File and folder routines shared by the settings store, the database window, export and the
// output window. Each keeps the exact rule its callers count on; only CopyFileChecked throws.

#include <string>

namespace zeb {

// The path with the native separator appended, unless it is empty or already ends with one.
// (The name is kept from the program's Windows origin; the separator here is "/".)
std::string IncludeBackslash(const std::string& path);

// The file name part of a path up to, not including, its first ".".
std::string FileNameNoExt(const std::string& path);

// The folder part of a path without its trailing separator ("" for a bare name).
std::string ExtractFileDir(const std::string& path);

// The name part of a path, after the last separator.
std::string ExtractFileName(const std::string& path);

// The extension of a path including its ".", taken from the name part only ("" when none).
std::string ExtractFileExt(const std::string& path);

// The path with its extension (the part of the name from its last ".") replaced.
std::string ChangeFileExt(const std::string& path, const std::string& extension);

// The absolute form of a path, resolved against the current directory.
std::string ExpandFileName(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// The machine-wide application-data folder with a trailing separator: the "ProgramData"
// environment variable when it is set, else the user's data folder ($XDG_DATA_HOME when it is an
// absolute path, otherwise ~/.local/share).
std::string CommonAppDataFolder();

// Makes the folder of the program file the current directory. Throws ZebError when the folder
// exists but cannot be entered.
void SetProgramDirectory(const std::string& programPath);

// Deletes the file if its size is 0; every error is ignored.
void DeleteIfEmpty(const std::string& fileName);

// Creates the file (emptying it if it exists), closes it, and reports success.
bool CanCreateFile(const std::string& fileName);

// Copies a file in blocks of 2048 bytes. Throws ZebError "Error (<reason>) reading <source>",
// "Error (<reason>) writing <destination>" or "Error copying <source> to <destination>".
// The same path on both sides does nothing; an empty result file is removed.
void CopyFileChecked(const std::string& source, const std::string& destination);

// Reserves a new backup file name <folder>/<prefix><digits><extension> from the current day of
// month, hour and minute (day * 10000 + hour * 300 + minute, at least six digits), trying up to
// 300 successive minutes; creates the file empty and returns its name, or "" when none could be
// made.
std::string UniqueBackupName(const std::string& folder, const std::string& prefix, const std::string& extension);

// Deletes the files in `folder` matching `pattern` (a shell pattern, letter case ignored) whose
// last change lies more than `days` whole calendar days before today. Failures are ignored.
void DeleteOldFiles(const std::string& folder, const std::string& pattern, int days);

} // namespace zeb
