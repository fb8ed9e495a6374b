#pragma once
// TExportDelim: comma-delimited (".CSV") and tab-delimited (".TAB") files. Every field, the last
// included, is followed by the delimiter. The header line holds the column labels without
// quotes; a data line holds, in order:
//
//   FIELDS  CONTENT
//        4  LastName, FirstName, MiddleName, IDNumber, each in double quotes
//        1  Age in decimal
//        1  Gender as stored
//       96  the response characters, one per field
//        8  ScaleScores 1..8 in decimal
//        3  the reserved fields in decimal
//       34  the score columns (Export.h) in decimal
//
// A double quote inside a value is written twice ("O""Neil"), and the single-character fields
// (gender, responses) are put in quotes only when they hold the delimiter or a double quote, so
// that every line reads back field for field; files without such characters are unaffected.

#include "store/Export.h"

namespace zeb {

class TExportDelim : public TExport {
public:
    void WriteHeader() override;
    void WriteRespondent(const TRespData& respondent) override;

    char Delimiter() const { return m_delimiter; }

    static std::string DelimHeaderLine(char delimiter);
    static std::string DelimDataLine(const TRespData& respondent, char delimiter);

protected:
    char m_delimiter = ',';
};

class TExportCommaDelim : public TExportDelim {
public:
    void Open(const std::string& fileName) override;
};

class TExportTabDelim : public TExportDelim {
public:
    void Open(const std::string& fileName) override;
};

} // namespace zeb
