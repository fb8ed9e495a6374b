#include "EncryptedStringList.h"

#include "platform/AtomicFile.h"
#include "LineCipher.h"

#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zeb {

std::string LineKey(const std::string& fileName, int lineNumber)
{
    const std::string name = UpperCase(ExtractFileName(fileName));
    const int length = static_cast<int>(name.size());
    if (length == 0)
        return name;
    int p = lineNumber % length;
    if (p <= 0 || length - p < 3)
        p = 1;
    return name.substr(static_cast<std::size_t>(p - 1));
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

void TEncryptedStringList::LoadFromFile(const std::string& fileName)
{
    Clear();
    const auto failure = [&fileName](int systemError = 0) { return ZebError("Unable to read from " + fileName, systemError); };
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        throw failure(errno);

    // A record longer than any stored line cannot decipher; its bytes are not kept, so that a
    // large file without NUL bytes does not fill memory. It fails at its NUL, and is ignored
    // when no NUL ends it, like any other bytes after the last NUL.
    const std::size_t longest = MaxStoredLineSize();
    std::string record;
    bool overlong = false;
    int lineNumber = 1;
    char block[1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw failure(errno);
        }
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (block[i] != '\0') {
                if (record.size() < longest)
                    record += block[i];
                else
                    overlong = true;
                continue;
            }
            if (overlong)
                throw failure();
            auto line = DecipherLine(record, LineKey(fileName, lineNumber));
            if (!line)
                throw failure();
            m_lines.push_back(std::move(*line));
            record.clear();
            ++lineNumber;
            if (m_processMessages)
                m_processMessages();
        }
    }
    // What follows the last NUL is not a record.
}

void TEncryptedStringList::SaveToFile(const std::string& fileName) const
{
    AtomicFileWriter writer;
    if (!writer.Open(fileName, 0644))
        throw ZebError("Unable to write to " + fileName + ": " + writer.Error());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        auto stored = EncipherLine(m_lines[i], LineKey(fileName, lineNumber));
        if (!stored || !writer.Write(stored->data(), stored->size() + 1)) // with its NUL
            throw ZebError("Line " + std::to_string(lineNumber) + ": Unable to write " + m_lines[i] + " to " + fileName);
        if (m_processMessages)
            m_processMessages();
    }
    if (!writer.Commit())
        throw ZebError("Unable to write to " + fileName + ": " + writer.Error());
}

} // namespace zeb
