/*
 * Writes fixed-format text exports. Every value is padded to a width from FixedWidth and joined to
 * the next with no separator. The header line and the data line are built by static functions.
 * WriteRespondent writes the pending header, then the data line, then ends the respondent for the
 * base class's flushing.
 */
#include "store/ExportFixedAscii.h"

#include "model/RespData.h"
#include "platform/StringRoutines.h"

namespace zeb {
namespace {

// Pads text with spaces on the right up to width.
void AppendRight(std::string& line, const std::string& text, int width) { line += PadRight(text, ' ', width); }
// Zeros go in front of the sign, so −7 at width 3 becomes 0-7.
void AppendZeroLeft(std::string& line, long value, int width) { line += PadLeft(std::to_string(value), '0', width); }

} // namespace

std::string TExportFixedAscii::FixedHeaderLine()
{
    std::string line;
    AppendRight(line, "Sheet", FixedWidth::Sheet);
    AppendRight(line, "Test", FixedWidth::Test);
    AppendRight(line, "Last Name", FixedWidth::Name);
    AppendRight(line, "First Name", FixedWidth::Name);
    AppendRight(line, "Middle Name", FixedWidth::Name);
    AppendRight(line, "ID Number", FixedWidth::IDNumber);
    AppendRight(line, "Age", FixedWidth::Age);
    AppendRight(line, "Gender", FixedWidth::Gender);
    for (int i = 1; i <= ItemCount; ++i)
        AppendRight(line, "R" + std::to_string(i), 5);
    for (int j = 1; j <= ScaleCount; ++j)
        AppendRight(line, "S" + std::to_string(j), 6);
    for (int k = 1; k <= 3; ++k)
        AppendRight(line, "Check" + std::to_string(k), 5);
    for (const char* group : {"MTS", "MPC", "FTS", "FTC"})
        for (int j = 1; j <= ScaleCount; ++j)
            AppendRight(line, group + std::to_string(j), 6);
    AppendRight(line, "MIS", 6);
    AppendRight(line, "PSC", 6);
    return line;
}

std::string TExportFixedAscii::FixedDataLine(const TRespData& r)
{
    std::string line;
    line.reserve(700);
    // The sheet column is an empty value padded to 45 spaces.
    AppendRight(line, "", FixedWidth::Sheet);
    AppendRight(line, "ZEB", FixedWidth::Test);
    AppendRight(line, r.LastName.Str(), FixedWidth::Name);
    AppendRight(line, r.FirstName.Str(), FixedWidth::Name);
    AppendRight(line, r.MiddleName.Str(), FixedWidth::Name);
    AppendRight(line, r.IDNumber.Str(), FixedWidth::IDNumber);
    // Age 7 gives "7 "; age 100 needs three characters and pushes every later field one place to
    // the right.
    AppendRight(line, std::to_string(static_cast<int>(r.Age)), FixedWidth::Age);
    // An empty gender is padded to a single space.
    AppendRight(line, r.Gender.Str(), FixedWidth::Gender);
    // The responses are appended as stored, with no padding, so they take exactly the stored
    // length.
    line += r.Responses.View();
    for (int j = 1; j <= ScaleCount; ++j)
        AppendZeroLeft(line, r.ScaleScores[j], FixedWidth::ScaleScore);
    for (const TInt16& reserved : r.Reserved)
        AppendZeroLeft(line, static_cast<std::int16_t>(reserved), FixedWidth::Reserved);
    for (std::int32_t score : ScoreColumns(r))
        AppendZeroLeft(line, score, FixedWidth::Score);
    return line;
}

void TExportFixedAscii::WriteHeader() { WriteLine(FixedHeaderLine()); }

void TExportFixedAscii::WriteRespondent(const TRespData& respondent)
{
    WriteHeaderIfPending();
    WriteLine(FixedDataLine(respondent));
    EndRespondent();
}

} // namespace zeb
