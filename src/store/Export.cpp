#include "store/Export.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zeb {
namespace {

// The buffer goes to the file once it holds this much (bulk exports), or after each respondent.
constexpr std::size_t FlushThreshold = 64 * 1024;

std::string SystemMessage(int error) { return std::strerror(error); }

} // namespace

TExport::~TExport()
{
    if (m_fd < 0)
        return;
    try {
        Close();
    } catch (...) {
        // A destructor has nobody to tell; Close has already closed the file.
    }
}

void TExport::Open(const std::string& fileName)
{
    if (m_fd >= 0)
        Close();
    m_fileName = fileName;
    m_buffer.clear();
    m_bytesWritten = 0;
    m_headerPending = true;
    m_fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw ZebError(ImportExportError::Create, "Error creating " + fileName + ": " + SystemMessage(errno));
}

void TExport::Close()
{
    if (m_fd < 0)
        return;
    // A failure already reported by a write is not reported again.
    int error = m_failed ? 0 : FlushBuffer();
    m_buffer.clear();
    // A failing close can mean that earlier writes never reached the disk (network folders):
    // that is reported like a failed write rather than ignored.
    if (::close(m_fd) != 0 && error == 0 && !m_failed && errno != EINTR)
        error = errno;
    m_fd = -1;
    m_failed = false;
    DeleteIfEmpty(m_fileName);
    if (error != 0)
        throw ZebError(ImportExportError::Write, "Error while exporting: " + SystemMessage(error));
}

void TExport::WriteHeaderIfPending()
{
    if (!m_headerPending)
        return;
    WriteHeader();
    m_headerPending = false;
}

void TExport::WriteLine(const std::string& line)
{
    CheckWritable();
    m_buffer += line;
    m_buffer += "\r\n";
    m_bytesWritten += line.size() + 2;
    if (m_buffer.size() >= FlushThreshold)
        ThrowIfFailed(FlushBuffer());
}

void TExport::EndRespondent()
{
    if (!m_buffered)
        ThrowIfFailed(FlushBuffer());
}

void TExport::CheckWritable()
{
    if (m_fd < 0)
        throw ZebError(ImportExportError::Write, "Error while exporting: " + SystemMessage(EBADF));
    if (m_failed)
        throw ZebError(ImportExportError::Write, "Error while exporting: " + SystemMessage(m_failedError));
}

void TExport::ThrowIfFailed(int error)
{
    if (error == 0)
        return;
    m_failed = true;
    m_failedError = error;
    throw ZebError(ImportExportError::Write, "Error while exporting: " + SystemMessage(error));
}

int TExport::FlushBuffer()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            // What could not be written is dropped: the file is incomplete and the export
            // has failed; keeping it would only fail again at Close.
            m_buffer.clear();
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return 0;
}

TScoreColumns TExport::ScoreColumns(const TRespData& respondent)
{
    // Scored on a copy: exporting does not change the caller's record.
    TRespData copy;
    copy.Assign(respondent);
    TZEBScoreResp scorer;
    scorer.Attach(copy);
    scorer.Score();

    TScoreColumns columns{};
    std::size_t at = 0;
    for (const TScaleValues* group : {&scorer.MaleT, &scorer.MalePercentile, &scorer.FemaleT, &scorer.FemalePercentile})
        for (int j = 1; j <= ScaleCount; ++j)
            columns[at++] = (*group)[j];
    columns[at++] = scorer.MissingCount;
    columns[at++] = scorer.PercentScorable;
    return columns;
}

} // namespace zeb
