#pragma once
// TImportDelim: reads comma-delimited (".CSV") and tab-delimited (".TAB") files. The first line
// is the header and is skipped. A line must hold the delimiter (else 3526 "Unknown import file
// type"); its fields are taken in the order the exporter writes them (ExportDelim.h): the names
// and ID number (cut to their capacities), age, gender (cut to 1 character), 96 responses, 8
// scale scores and 3 reserved fields (skipped); the rest of the line is ignored, and fields
// missing at the end of a short line count as empty.
//
// One field: a double quote is never part of the value. Inside a quoted part every character,
// the delimiter included, belongs to the value, and a doubled quote stands for one quote; the
// quote that closes a quoted part ends the field, and the character after it is skipped as the
// delimiter. Outside quotes the delimiter or the end of the line ends the field. The value is
// trimmed of spaces at both ends.

#include "store/Import.h"

namespace zeb {

class TImportDelim : public TImport {
public:
    TImportDelim() { m_fileType = FileTypeComma; }

    bool ReadRespondent(TRespData& respondent) override;

    char Delimiter() const { return m_delimiter; }

    // The fields of one line, from the reader's rule above (the line need not hold the
    // delimiter); for tests and tools.
    static std::string NextField(std::string_view line, std::size_t& pos, char delimiter);

protected:
    char m_delimiter = ',';
};

class TImportCommaDelim : public TImportDelim {
public:
    void Open(const std::string& fileName) override;
};

class TImportTabDelim : public TImportDelim {
public:
    TImportTabDelim() { m_fileType = FileTypeTab; m_delimiter = '\t'; }
    void Open(const std::string& fileName) override;
};

} // namespace zeb
