/*
 * Writes delimited exports. Two static functions build the header line and a respondent's data
 * line for any delimiter. WriteRespondent writes the pending header, then the data line, then ends
 * the respondent so the base class can flush. The comma and tab classes only choose the delimiter
 * before opening.
 */
#include "store/ExportDelim.h"

#include "model/RespData.h"

#include <charconv>

namespace zeb {
namespace {

// 24 characters hold any long in decimal with its sign.
void AppendNumber(std::string& line, long value, char delimiter)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
    line += delimiter;
}

// A value in double quotes; a double quote inside it is written twice.
void AppendQuoted(std::string& line, std::string_view value, char delimiter)
{
    line += '"';
    // Example: O"Neil becomes "O""Neil" followed by the delimiter.
    for (char c : value) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
    line += delimiter;
}

// Gender and response characters go out bare, as they always have; only a character that
// would otherwise end the field or open a quoted part is put in quotes.
void AppendBare(std::string& line, std::string_view value, char delimiter)
{
    // Example: with the comma delimiter, a gender of , is written as ",", while M is written as
    // M,.
    if (value.find(delimiter) != std::string_view::npos || value.find('"') != std::string_view::npos) {
        AppendQuoted(line, value, delimiter);
        return;
    }
    line += value;
    line += delimiter;
}

} // namespace

std::string TExportDelim::DelimHeaderLine(char d)
{
    std::string line;
    // The header labels are never quoted.
    for (const char* label : {"Last Name", "First Name", "Middle Name", "ID Number", "Age", "Gender"}) {
        line += label;
        line += d;
    }
    for (int i = 1; i <= ItemCount; ++i)
        line += "R" + std::to_string(i) + d;
    for (int j = 1; j <= ScaleCount; ++j)
        line += "S" + std::to_string(j) + d;
    // These three labels head the reserved fields.
    for (int k = 1; k <= 3; ++k)
        line += "Check" + std::to_string(k) + d;
    // These groups follow the order of ScoreColumns: male T, male percentile, female T, female
    // percentile.
    for (const char* group : {"MTS", "MPC", "FTS", "FPC"})
        for (int j = 1; j <= ScaleCount; ++j)
            line += group + std::to_string(j) + d;
    line += std::string("MIS") + d;
    line += std::string("PSC") + d;
    return line;
}

std::string TExportDelim::DelimDataLine(const TRespData& r, char d)
{
    std::string line;
    line.reserve(512);
    AppendQuoted(line, r.LastName.View(), d);
    AppendQuoted(line, r.FirstName.View(), d);
    AppendQuoted(line, r.MiddleName.View(), d);
    AppendQuoted(line, r.IDNumber.View(), d);
    // The cast reads Age as a signed 16-bit value.
    AppendNumber(line, static_cast<std::int16_t>(r.Age), d);
    AppendBare(line, r.Gender.View(), d);
    for (int i = 1; i <= ItemCount; ++i)
        AppendBare(line, std::string_view(&r.Responses.View()[static_cast<std::size_t>(i - 1)], 1), d);
    for (int j = 1; j <= ScaleCount; ++j)
        AppendNumber(line, r.ScaleScores[j], d);
    for (const TInt16& reserved : r.Reserved)
        AppendNumber(line, static_cast<std::int16_t>(reserved), d);
    // ScoreColumns scores a copy, so r is not changed.
    for (std::int32_t score : ScoreColumns(r))
        AppendNumber(line, score, d);
    return line;
}

void TExportDelim::WriteHeader() { WriteLine(DelimHeaderLine(m_delimiter)); }

void TExportDelim::WriteRespondent(const TRespData& respondent)
{
    WriteHeaderIfPending();
    WriteLine(DelimDataLine(respondent, m_delimiter));
    EndRespondent();
}

void TExportCommaDelim::Open(const std::string& fileName)
{
    // The delimiter must be set before the base Open. Open makes the header pending again, and the
    // header is then written with this delimiter.
    m_delimiter = ',';
    TExportDelim::Open(fileName);
}

void TExportTabDelim::Open(const std::string& fileName)
{
    m_delimiter = '\t';
    TExportDelim::Open(fileName);
}

} // namespace zeb
