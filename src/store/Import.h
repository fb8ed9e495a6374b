#pragma once
// TImport: reads respondents from an import file, one line each. Use: create, Open, set the file
// type (NewImport sets it), ReadRespondent until it returns false, Close.
//
// ReadRespondent:
//   1. The delimited formats begin with a header line, which is skipped once.
//   2. The respondent is cleared.
//   3. The next line is read (ended by LF, a CR before it dropped, or by the end of the file);
//      an empty line or the end of the file ends the import (false). The lines of a file that
//      begins with the UTF-8 byte order mark are converted from UTF-8.
//   4. The kind's field rules fill the respondent (true).
// Nothing is validated beyond the field rules: names, gender and age are taken as they are, a
// response outside "12345" becomes "*", and every line is a new respondent.

#include "store/ImportExport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

class TRespData;

class TImport : public TImportExport {
public:
    TImport() = default;
    ~TImport() override;
    TImport(const TImport&) = delete;
    TImport& operator=(const TImport&) = delete;

    // Throws 3523 "Error opening <file>".
    virtual void Open(const std::string& fileName);
    // Throws 3524 on a read failure, 3525 or 3526 on a line the format cannot hold.
    virtual bool ReadRespondent(TRespData& respondent) = 0;
    virtual void Close();

    // One of FileTypeComma, FileTypeTab, FileTypeFixed; decides whether a header line is
    // skipped. The kinds start with their own.
    void SetFileType(int fileType) { m_fileType = fileType; }
    int ImportFileType() const { return m_fileType; }

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& FileName() const { return m_fileName; }
    // Progress for long imports: bytes consumed so far and the file's size when opened.
    std::uint64_t BytesRead() const { return m_consumed; }
    std::uint64_t FileSize() const { return m_fileSize; }
    // Number of the line last read, from 1.
    std::uint64_t LineNumber() const { return m_lineNumber; }
    // A file that begins with the UTF-8 byte order mark is UTF-8 text: its lines are converted
    // to the program's character set (Windows-1252), and the characters that set lacks become
    // "?", counted here.
    bool Utf8() const { return m_utf8; }
    std::size_t UnconvertedCharacters() const { return m_unconverted; }

    // A line this long is not an import line; reading one throws 3524. Lines of a real import
    // are well under a thousand characters.
    static constexpr std::size_t MaxLineLength = 1 << 20;

    // The integer rule of import fields: optional sign and decimal digits, also in the
    // zero-padded form the fixed format writes for negative values ("0-7", "0000-12"), inside
    // the range of 32 bits; anything else is 0.
    static std::int32_t FieldToInt(std::string_view text);
    // The response character of a field: its first character when that is "1".."5", else "*".
    static char FieldToResponse(std::string_view field);
    // A field's value without the spaces at its ends (other blanks are kept).
    static std::string_view TrimmedField(std::string_view text);

protected:
    // Reads the next line into m_line (without its line end) and resets m_pos; false at the end
    // of the file.
    bool ReadLine();
    // Steps 1 to 3 of ReadRespondent: false when the import ends here.
    bool StartRespondent(TRespData& respondent);

    bool m_headerPending = true;
    int m_fileType = FileTypeUnknown;
    std::string m_line;
    std::size_t m_pos = 0;

private:
    bool FillBuffer();

    int m_fd = -1;
    std::string m_fileName;
    std::string m_buffer;
    std::size_t m_bufferPos = 0;
    bool m_eof = false;
    std::uint64_t m_consumed = 0;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_lineNumber = 0;
    bool m_utf8 = false;
    std::size_t m_unconverted = 0;
};

} // namespace zeb
