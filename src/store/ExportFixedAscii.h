#pragma once
// TExportFixedAscii: fixed-format text (".TXT"). Every field is padded to its width and nothing
// separates the fields; a value longer than its width is written whole (never cut) and shifts
// the rest of the line. Data line:
//
//   COLUMN        WIDTH   CONTENT
//   sheet            45   spaces
//   test              5   "ZEB", space-padded
//   last name        25   LastName, space-padded on the right
//   first name       25   FirstName
//   middle name      25   MiddleName
//   ID number        15   IDNumber
//   age               2   Age in decimal, space-padded on the right (100 takes 3 characters)
//   gender            1   Gender, a space when empty
//   responses    96 x 1   the response characters as stored
//   scale scores  8 x 3   ScaleScores 1..8, zero-padded on the left ("0-7" for -7)
//   reserved      3 x 5   the reserved fields, zero-padded on the left
//   scores       34 x 6   the score columns (Export.h), zero-padded on the left ("0000-7")
//
// The header line holds labels padded to widths that line up with the data only up to the ID
// number (FixedHeaderLine).

#include "store/Export.h"

namespace zeb {

class TExportFixedAscii : public TExport {
public:
    void WriteHeader() override;
    void WriteRespondent(const TRespData& respondent) override;

    static std::string FixedHeaderLine();
    static std::string FixedDataLine(const TRespData& respondent);
};

} // namespace zeb
