#include "store/ImportFixedAscii.h"

#include "model/RespData.h"
#include "platform/ZebError.h"

namespace zeb {
namespace {

constexpr std::size_t SheetWidth = 45;
constexpr std::size_t TestWidth = 5;
constexpr std::size_t NameWidth = 25;
constexpr std::size_t IDWidth = 15;
constexpr std::size_t AgeWidth = 2;
constexpr std::size_t GenderWidth = 1;
constexpr std::size_t ScaleScoreWidth = 3;

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

std::string_view TImportFixedAscii::Take(std::size_t width)
{
    const std::string_view line = m_line;
    if (m_pos >= line.size())
        return {};
    const std::string_view field = line.substr(m_pos, width);
    m_pos += field.size();
    return Trimmed(field);
}

bool TImportFixedAscii::IsExportHeader()
{
    m_pos = 0;
    const bool header = Take(SheetWidth) == "Sheet" && Take(TestWidth) == "Test";
    m_pos = 0;
    return header;
}

bool TImportFixedAscii::ReadRespondent(TRespData& respondent)
{
    const bool first = m_headerPending;
    if (!StartRespondent(respondent))
        return false;
    if (first && IsExportHeader()) {
        if (!ReadLine() || m_line.empty())
            return false;
    }

    Take(SheetWidth);
    const std::string_view test = Take(TestWidth);
    if (!test.empty() && test != "ZEB")
        throw ZebError(ImportExportError::WrongTest, "Incorrect test imported");
    respondent.LastName = Take(NameWidth);
    respondent.FirstName = Take(NameWidth);
    respondent.MiddleName = Take(NameWidth);
    respondent.IDNumber = Take(IDWidth);
    const std::int32_t age = FieldToInt(Take(AgeWidth));
    respondent.Age = static_cast<std::int16_t>(age);
    respondent.Gender = Take(GenderWidth);
    for (int i = 1; i <= ItemCount; ++i)
        respondent.Responses[i] = FieldToResponse(Take(1));
    for (int j = 1; j <= ScaleCount; ++j)
        respondent.ScaleScores[j] = FieldToInt(Take(ScaleScoreWidth));
    // The reserved fields and the scores after them are not read back.
    return true;
}

} // namespace zeb
