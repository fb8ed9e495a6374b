#pragma once
// TImportFixedAscii: reads fixed-format text (".TXT"). Each field is the next n characters of
// the line (characters past the end of the line count as absent), trimmed of spaces:
//
//   FIELD         WIDTH   RULE
//   sheet            45   ignored
//   test              5   empty or "ZEB", else 3525 "Incorrect test imported"
//   last name        25   LastName
//   first name       25   FirstName
//   middle name      25   MiddleName
//   ID number        15   IDNumber
//   age               2   integer, 0 when not a number
//   gender            1   Gender
//   responses    96 x 1   "1".."5" kept, anything else "*"
//   scale scores  8 x 3   integers, 0 when not a number
//   reserved      3 x 5   skipped; the rest of the line is ignored
//
// Fixed-format files have no header line, but the file this program's own export writes starts
// with one: a first line whose sheet and test columns hold the labels "Sheet" and "Test" is
// taken as that header and skipped (as data it could only fail on its test column).

#include "store/Import.h"

namespace zeb {

class TImportFixedAscii : public TImport {
public:
    TImportFixedAscii() { m_fileType = FileTypeFixed; }

    bool ReadRespondent(TRespData& respondent) override;

private:
    // The next `width` characters from the read position, trimmed.
    std::string_view Take(int width);
    bool IsExportHeader();
};

} // namespace zeb
