/*
 * Puts new file contents in place without a partial file ever being visible. AtomicFileWriter
 * creates a uniquely named temporary next to the target in Open, fills it in Write, then flushes,
 * closes and renames it in Commit, and finally flushes the folder. Any failure, or destruction
 * before Commit, goes through Abandon, which closes and deletes the temporary. ReplaceFileDurably
 * does the same final steps for a temporary written elsewhere. MakeFolders creates missing parents
 * recursively.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb {

namespace {

// Flushes the folder entry of a renamed file, so that the new name survives a power cut. A file
// system that cannot flush folders has nothing more to do.
void SyncFolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "a.txt" gives ".", "/x" gives "/", and "/d/x" gives "/d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool ReplaceFileDurably(const std::string& temporaryPath, const std::string& path, std::string* error)
{
    // fail reads errno when it is called, so errno must survive any call made between the failure
    // and fail; this is why it is saved around close below.
    const auto fail = [&] {
        if (error)
            *error = std::strerror(errno);
        ::unlink(temporaryPath.c_str());
        return false;
    };
    const int fd = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail();
    }
    ::close(fd);
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        return fail();
    SyncFolderOf(path);
    return true;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail()
{
    m_error = std::strerror(errno);
    Abandon();
    return false;
}

bool AtomicFileWriter::Open(const std::string& path, mode_t mode)
{
    Abandon();
    m_path = path;
    m_tempPath = path + ".tmp-XXXXXX";
    // mkstemp overwrites the XXXXXX in place, so m_tempPath then holds the real name used by
    // Abandon and Commit.
    m_fd = mkstemp(m_tempPath.data());
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        m_tempPath.clear();
        return false;
    }
    // mkstemp creates the file for its owner only; give it the mode asked for, less the umask.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(m_fd, mode & ~mask) != 0)
        return Fail();
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0) {
        m_error = "file not open";
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked; the loop advances past what was written and
        // retries after EINTR.
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail();
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0) {
        m_error = "file not open";
        return false;
    }
    if (fsync(m_fd) != 0)
        return Fail();
    const int fd = m_fd;
    // m_fd is cleared before close so Fail's Abandon does not close it twice, while the temporary
    // path is kept so a failure still deletes it.
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail();
    if (std::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        return Fail();
    // An empty temporary path marks the writer as committed, so Abandon and the destructor have
    // nothing to remove.
    m_tempPath.clear();
    SyncFolderOf(m_path);
    return true;
}

void AtomicFileWriter::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

bool MakeFolders(const std::string& folder, mode_t mode)
{
    if (folder.empty())
        return true;
    struct stat info {};
    // A path that exists but is not a folder gives false.
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // The search starts before a trailing slash: "a/b/" finds the slash at 1 and makes parent "a".
    // Recursion stops at the root slash or when no slash is left.
    const auto slash = folder.find_last_of('/', folder.size() > 1 ? folder.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), mode))
        return false;
    // A folder that appeared between stat and mkdir still counts as success.
    return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

} // namespace zeb
