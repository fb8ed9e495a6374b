/*
 * Path helpers that treat paths purely as text with '/' as the separator, alongside POSIX checks
 * for files and folders, a block copy, and backup housekeeping. UniqueBackupName reserves a name
 * by creating the file empty. DeleteOldFiles prunes by modification day. Both take the current
 * time from CurrentClock. CopyFileChecked and SetProgramDirectory report failure by throwing
 * ZebError; the other routines return a value or ignore errors.
 */
#include "FileRoutines.h"

#include "Clock.h"
#include "StringRoutines.h"
#include "ZebError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb {

namespace {
constexpr char Separator = '/';
}

std::string IncludeBackslash(const std::string& path)
{
    if (path.empty() || path.back() == Separator)
        return path;
    return path + Separator;
}

std::string ExtractFileName(const std::string& path)
{
    // A path that ends with a separator gives "".
    const auto slash = path.rfind(Separator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    const auto slash = path.rfind(Separator);
    if (slash == std::string::npos)
        return std::string();
    // A file directly under the root gives "/" rather than "".
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileNameNoExt(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    // This cuts at the first dot: "a.tar.gz" gives "a" and ".profile" gives "".
    return name.substr(0, name.find('.'));
}

std::string ExtractFileExt(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    // The dot is searched for in the name only, so "dir.v2/file" has no extension.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    const std::string ext = ExtractFileExt(path);
    // With no extension, the new one is simply appended.
    return path.substr(0, path.size() - ext.size()) + extension;
}

std::string ExpandFileName(const std::string& path)
{
    if (path.empty())
        return path;
    std::string absolute = path;
    if (path.front() != Separator) {
        // getcwd with a null buffer and size 0 allocates the string, which must be released with
        // free.
        char* cwd = getcwd(nullptr, 0);
        absolute = IncludeBackslash(cwd ? cwd : "") + path;
        std::free(cwd);
    }
    // Fold "." and ".." without touching the file system (the path need not exist).
    std::string result;
    std::size_t start = 0;
    // Using <= lets the part after the last separator be handled as well.
    while (start <= absolute.size()) {
        auto end = absolute.find(Separator, start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            const auto slash = result.rfind(Separator);
            // Folding "/a/b/../c/./d/" gives "/a/c/d/"; a ".." at the root removes nothing, so
            // "/../a" gives "/a".
            result.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            result += Separator;
            result += part;
        }
        start = end + 1;
    }
    if (result.empty())
        result = "/";
    // A trailing separator on the input is kept on the result.
    if (absolute.back() == Separator && result.back() != Separator)
        result += Separator;
    return result;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CommonAppDataFolder()
{
    if (const char* programData = std::getenv("ProgramData"); programData && *programData)
        return IncludeBackslash(programData);
    // The base-directory convention ignores a relative XDG_DATA_HOME.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
        return IncludeBackslash(dataHome);
    const char* home = std::getenv("HOME");
    // Without HOME the result is "/.local/share/".
    return IncludeBackslash(std::string(home ? home : "") + "/.local/share");
}

void SetProgramDirectory(const std::string& programPath)
{
    std::string folder = ExtractFileDir(ExpandFileName(programPath));
    // The loop trims trailing separators but keeps a lone "/". A folder that does not exist is
    // skipped silently.
    while (folder.size() > 1 && folder.back() == Separator)
        folder.pop_back();
    if (!DirectoryExists(folder))
        return;
    if (chdir(folder.c_str()) != 0)
        throw ZebError("Error (" + std::string(std::strerror(errno)) + ") changing to " + folder);
}

void DeleteIfEmpty(const std::string& fileName)
{
    struct stat info {};
    if (stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
        unlink(fileName.c_str());
}

bool CanCreateFile(const std::string& fileName)
{
    // O_TRUNC empties an existing file; the mode 0666 is further limited by the umask.
    const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}

void CopyFileChecked(const std::string& source, const std::string& destination)
{
    // The two paths are compared as text.
    if (source == destination)
        return;
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw ZebError("Error (" + std::string(std::strerror(errno)) + ") reading " + source);
    const int out = open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        // errno is saved because close may change it.
        const int error = errno;
        close(in);
        throw ZebError("Error (" + std::string(std::strerror(error)) + ") writing " + destination);
    }
    bool failed = false;
    char block[2048];
    for (;;) {
        const ssize_t got = read(in, block, sizeof block);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        // A short write counts as a failure.
        if (write(out, block, static_cast<std::size_t>(got)) != got) {
            failed = true;
            break;
        }
    }
    close(out);
    // The output is closed before the check, so an empty source, or a failure before the first
    // write, leaves no empty destination behind.
    DeleteIfEmpty(destination);
    close(in);
    if (failed)
        throw ZebError("Error copying " + source + " to " + destination);
}

std::string UniqueBackupName(const std::string& folder, const std::string& prefix, const std::string& extension)
{
    const std::tm now = LocalTime(CurrentClock().Now());
    const std::string base = IncludeBackslash(folder) + prefix;
    std::string name;
    for (int m = now.tm_min; m < now.tm_min + 300; ++m) {
        // For example, day 7, hour 14, minute 5 gives 70000 + 4200 + 5 = 74205, padded to
        // "074205"; day 1 at 00:00 gives "010000".
        const long number = now.tm_mday * 10000L + now.tm_hour * 300L + m;
        name = base + PadLeft(std::to_string(number), '0', 6) + extension;
        if (!FileExists(name))
            break;
    }
    // When all 300 numbers are taken, name is the last one tried and it exists, so the result is
    // "". Otherwise CanCreateFile creates the file, which reserves the name.
    if (FileExists(name) || !CanCreateFile(name))
        return std::string();
    return name;
}

void DeleteOldFiles(const std::string& folder, const std::string& pattern, int days)
{
    const std::string directory = folder.empty() ? std::string(".") : folder;
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    // With days 10, a file changed 11 calendar days ago is deleted and one changed 10 days ago is
    // kept.
    const auto limit = static_cast<unsigned short>(days);
    const long today = LocalDayNumber(CurrentClock().Now());
    while (dirent* entry = readdir(dir)) {
        // FNM_CASEFOLD is a GNU extension that ignores letter case.
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        const std::string path = IncludeBackslash(directory) + entry->d_name;
        struct stat info {};
        // Folders and unreadable entries are skipped; only regular files are deleted.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (today - LocalDayNumber(info.st_mtime) > limit)
            unlink(path.c_str());
    }
    closedir(dir);
}

} // namespace zeb
