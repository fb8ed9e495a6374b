#include "store/ExportFixedAscii.h"

#include "model/RespData.h"
#include "platform/StringRoutines.h"

namespace zeb {
namespace {

// Widths of the data line.
constexpr int SheetWidth = 45;
constexpr int TestWidth = 5;
constexpr int NameWidth = 25;
constexpr int IDWidth = 15;
constexpr int AgeWidth = 2;
constexpr int GenderWidth = 1;
constexpr int ScaleScoreWidth = 3;
constexpr int ReservedWidth = 5;
constexpr int ScoreWidth = 6;

void AppendRight(std::string& line, const std::string& text, int width) { line += PadRight(text, ' ', width); }
void AppendZeroLeft(std::string& line, long value, int width) { line += PadLeft(std::to_string(value), '0', width); }

} // namespace

std::string TExportFixedAscii::FixedHeaderLine()
{
    std::string line;
    AppendRight(line, "Sheet", SheetWidth);
    AppendRight(line, "Test", TestWidth);
    AppendRight(line, "Last Name", NameWidth);
    AppendRight(line, "First Name", NameWidth);
    AppendRight(line, "Middle Name", NameWidth);
    AppendRight(line, "ID Number", IDWidth);
    AppendRight(line, "Age", AgeWidth);
    AppendRight(line, "Gender", GenderWidth);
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
    AppendRight(line, "", SheetWidth);
    AppendRight(line, "ZEB", TestWidth);
    AppendRight(line, r.LastName.Str(), NameWidth);
    AppendRight(line, r.FirstName.Str(), NameWidth);
    AppendRight(line, r.MiddleName.Str(), NameWidth);
    AppendRight(line, r.IDNumber.Str(), IDWidth);
    AppendRight(line, std::to_string(static_cast<int>(r.Age)), AgeWidth);
    AppendRight(line, r.Gender.Str(), GenderWidth);
    line += r.Responses.View();
    for (int j = 1; j <= ScaleCount; ++j)
        AppendZeroLeft(line, r.ScaleScores[j], ScaleScoreWidth);
    for (const TInt16& reserved : r.Reserved)
        AppendZeroLeft(line, static_cast<std::int16_t>(reserved), ReservedWidth);
    for (std::int32_t score : ScoreColumns(r))
        AppendZeroLeft(line, score, ScoreWidth);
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
