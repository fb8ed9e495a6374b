/*
 * Reads an import file line by line through a buffer that grows by 64 KiB blocks. FillBuffer drops
 * the consumed bytes and appends a block. ReadLine splits lines at LF, strips a trailing CR and
 * caps the line length. It also detects a UTF-8 byte order mark on the first line and, when one is
 * found, converts every line to Windows-1252 while counting characters it cannot convert.
 * StartRespondent skips one header line for formats other than fixed, clears the record and reads
 * the next line. Open resets all reading state and must come before any read.
 */
#include "store/Import.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb {
namespace {

constexpr std::size_t ReadBlock = 64 * 1024;

[[noreturn]] void ThrowRead(const std::string& reason)
{
    throw ZebError(ImportExportError::Read, "Error while importing: " + reason);
}

// This is the UTF-8 byte order mark.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TImport::~TImport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TImport::Open(const std::string& fileName)
{
    // Reopening first closes any file still open.
    Close();
    m_fileName = fileName;
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw ZebError(ImportExportError::OpenInput, "Error opening " + fileName);
    struct stat info {};
    // Only a regular file reports its size; a pipe or device gives 0.
    m_fileSize = ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    m_headerPending = true;
    m_buffer.clear();
    m_bufferPos = 0;
    m_eof = false;
    m_consumed = 0;
    m_lineNumber = 0;
    m_utf8 = false;
    m_unconverted = 0;
    m_line.clear();
    m_pos = 0;
}

void TImport::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_bufferPos = 0;
}

bool TImport::FillBuffer()
{
    if (m_eof)
        return false;
    // Dropping the consumed prefix keeps the unread part at the front, so the buffer grows only by
    // what is still unread.
    m_buffer.erase(0, m_bufferPos);
    m_bufferPos = 0;
    const std::size_t old = m_buffer.size();
    // The buffer grows by one block, and the read fills that tail.
    m_buffer.resize(old + ReadBlock);
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data() + old, ReadBlock);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        // Shrinking back before throwing leaves the buffer holding only real data.
        m_buffer.resize(old);
        ThrowRead(std::strerror(error));
    }
    m_buffer.resize(old + static_cast<std::size_t>(n));
    // End of file is sticky, so later FillBuffer calls return false without reading.
    if (n == 0)
        m_eof = true;
    return n > 0;
}

bool TImport::ReadLine()
{
    if (m_fd < 0)
        ThrowRead(std::strerror(EBADF));
    m_line.clear();
    m_pos = 0;
    // The search for LF starts at scanned, so bytes already searched are not searched again.
    std::size_t scanned = m_bufferPos;
    for (;;) {
        const std::size_t lf = m_buffer.find('\n', scanned);
        if (lf != std::string::npos) {
            m_line.assign(m_buffer, m_bufferPos, lf - m_bufferPos);
            // m_consumed counts bytes including the LF and can be set against the file size for
            // progress.
            m_consumed += lf + 1 - m_bufferPos;
            m_bufferPos = lf + 1;
            break;
        }
        // Without a line end in sight, reading stops once the unread part exceeds MaxLineLength
        // instead of growing the buffer without limit.
        if (m_buffer.size() - m_bufferPos > MaxLineLength)
            ThrowRead("line " + std::to_string(m_lineNumber + 1) + " is longer than " + std::to_string(MaxLineLength) + " characters");
        // FillBuffer moves the unread part to the front of the buffer.
        scanned = m_buffer.size() - m_bufferPos;
        if (!FillBuffer()) {
            // The last line may end without a line end.
            if (m_bufferPos >= m_buffer.size())
                return false;
            m_line.assign(m_buffer, m_bufferPos, std::string::npos);
            m_consumed += m_buffer.size() - m_bufferPos;
            m_bufferPos = m_buffer.size();
            break;
        }
    }
    // A line that ended inside the buffer can still be too long.
    if (m_line.size() > MaxLineLength)
        ThrowRead("line " + std::to_string(m_lineNumber + 1) + " is longer than " + std::to_string(MaxLineLength) + " characters");
    // Removing the CR lets both CR LF and bare LF end a line.
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    // Only the first line can carry the mark. Finding it switches every line of the file to UTF-8
    // conversion.
    if (m_lineNumber == 0 && m_line.compare(0, Utf8ByteOrderMark.size(), Utf8ByteOrderMark) == 0) {
        m_utf8 = true;
        m_line.erase(0, Utf8ByteOrderMark.size());
    }
    if (m_utf8)
        m_line = Utf8ToCp1252(m_line, m_unconverted);
    ++m_lineNumber;
    return true;
}

bool TImport::StartRespondent(TRespData& respondent)
{
    if (m_headerPending && m_fileType != FileTypeFixed) {
        m_headerPending = false;
        // An empty file has no header line, so there is no respondent.
        if (!ReadLine())
            return false;
    }
    m_headerPending = false;
    respondent.Clear();
    // An empty line also ends the respondents.
    return ReadLine() && !m_line.empty();
}

std::int32_t TImport::FieldToInt(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else {
        // The fixed format pads negative numbers with zeros before the sign: "0-7".
        const std::size_t minus = text.find('-');
        // Example: for "0-7", the minus is at 1 and the first non-zero is also at 1, so the digits
        // "7" are read as −7.
        if (minus != std::string_view::npos && minus > 0 && text.find_first_not_of('0') == minus) {
            negative = true;
            text.remove_prefix(minus + 1);
        }
    }
    // Any field that is not all digits reads as 0.
    if (!IsAllDigits(text))
        return 0;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for int64, or any digits left over, gives 0.
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    if (negative)
        value = -value;
    // A value outside the int32 range also gives 0.
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

std::string_view TImport::TrimmedField(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A field of only spaces trims to empty.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

char TImport::FieldToResponse(std::string_view field)
{
    // An empty field is tested as a space.
    const char first = field.empty() ? ' ' : field.front();
    // A character without a response value becomes NoResponse.
    return TRespData::ResponseValue(first) != 0 ? first : NoResponse;
}

} // namespace zeb
