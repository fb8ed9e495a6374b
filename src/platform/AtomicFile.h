#pragma once
// Writing a file so that readers see either the old file or the whole new one: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the target.
// A write that fails, or a writer dropped without Commit, leaves the old file untouched.

#include <string>
#include <sys/types.h>

namespace zeb {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter(); // abandons an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Starts the temporary file. `mode` is the permission the finished file gets.
    bool Open(const std::string& path, mode_t mode);
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();
    void Abandon();

    // The operating system's reason for the last failure.
    const std::string& Error() const { return m_error; }

private:
    bool Fail();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    std::string m_error;
};

// Puts a finished file in place of `path` so that a crash or a power cut leaves either the old
// file or all of the new one: the file `temporaryPath` (in the same folder) is flushed to the
// disk, renamed over `path`, and the folder is flushed so that the rename itself lasts. On
// failure the temporary file is removed and `error` (when given) says why.
bool ReplaceFileDurably(const std::string& temporaryPath, const std::string& path, std::string* error = nullptr);

// Creates a folder and its missing parents with the mode; true when it exists afterwards.
bool MakeFolders(const std::string& folder, mode_t mode = 0755);

} // namespace zeb
