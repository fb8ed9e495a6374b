#pragma once
// TExport: writes respondents to an export file, one line each, after a header line that is
// written just before the first respondent. Use: create, Open, WriteRespondent for each
// respondent, Close. Close removes a file that stayed empty, so an export of no respondents
// leaves no file behind.
//
// Each line carries the respondent's fields and then the results of scoring that respondent
// with a fresh scorer (TExport::ScoreColumns): male T 1..8, male percentile 1..8, female T 1..8,
// female percentile 1..8, missing count, percent scorable.
//
// By default every respondent's line reaches the file before WriteRespondent returns, because
// the delete and edit backups write the respondent just before changing the database: a crash in
// between must not lose the backup line. Bulk exports may call SetBuffered(true).

#include "store/ImportExport.h"

#include <array>
#include <cstdint>
#include <string>

namespace zeb {

class TRespData;

inline constexpr int ScoreColumnCount = 34;
using TScoreColumns = std::array<std::int32_t, ScoreColumnCount>;

class TExport : public TImportExport {
public:
    TExport() = default;
    // Closes a file still open, ignoring failures (Close reports them).
    ~TExport() override;
    TExport(const TExport&) = delete;
    TExport& operator=(const TExport&) = delete;

    // Creates (or empties) the file. Throws 3521 "Error creating <file>: <reason>".
    virtual void Open(const std::string& fileName);
    virtual void WriteHeader() = 0;
    // Writes the header line first when it is still pending. Throws 3522 on a write failure.
    virtual void WriteRespondent(const TRespData& respondent) = 0;
    // Writes what is still buffered and closes the file, then deletes it if it is empty. Throws
    // 3522 when the last writes or the close failed (the file is closed all the same); a write
    // failure already reported by WriteRespondent is not reported again.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& FileName() const { return m_fileName; }
    void SetBuffered(bool buffered) { m_buffered = buffered; }
    // Bytes handed to the exporter so far (for progress displays).
    std::uint64_t BytesWritten() const { return m_bytesWritten; }

    // The 34 score columns of a respondent, in file order.
    static TScoreColumns ScoreColumns(const TRespData& respondent);

protected:
    // Writes the header line when it is pending and clears the flag.
    void WriteHeaderIfPending();
    // Appends one line and its CR LF.
    void WriteLine(const std::string& line);
    // Ends a respondent: in write-through mode, the buffer goes to the file now.
    void EndRespondent();

    bool m_headerPending = true;

private:
    // Writes the buffer to the file; returns 0 or the system's error number.
    int FlushBuffer();
    void CheckWritable();
    // Marks the exporter failed and throws 3522 when error is not 0.
    void ThrowIfFailed(int error);

    int m_fd = -1;
    std::string m_fileName;
    std::string m_buffer;
    bool m_buffered = false;
    bool m_failed = false;
    int m_failedError = 0;
    std::uint64_t m_bytesWritten = 0;
};

} // namespace zeb
