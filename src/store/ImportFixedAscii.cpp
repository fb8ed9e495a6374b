/*
 * Reads fixed-format lines by cutting consecutive columns from m_line with Take, which advances
 * the shared m_pos. A first line that looks like this program's export header is skipped.
 */
#include "store/ImportFixedAscii.h"

#include "model/RespData.h"
#include "platform/ZebError.h"

namespace zeb {

std::string_view TImportFixedAscii::Take(int width)
{
    const std::string_view line = m_line;
    // Past the end of the line a field is empty and m_pos stays where it is. A field cut short by
    // the line end keeps what is there.
    if (m_pos >= line.size())
        return {};
    const std::string_view field = line.substr(m_pos, static_cast<std::size_t>(width));
    m_pos += field.size();
    return TrimmedField(field);
}

bool TImportFixedAscii::IsExportHeader()
{
    // m_pos is reset before and after, so the check leaves the line to be read from its start.
    m_pos = 0;
    const bool header = Take(FixedWidth::Sheet) == "Sheet" && Take(FixedWidth::Test) == "Test";
    m_pos = 0;
    return header;
}

bool TImportFixedAscii::ReadRespondent(TRespData& respondent)
{
    // The flag is read before StartRespondent runs, so only the call that found it set checks for
    // the header.
    const bool first = m_headerPending;
    if (!StartRespondent(respondent))
        return false;
    if (first && IsExportHeader()) {
        // A file that holds only the header, or has a blank line after it, ends the import here.
        if (!ReadLine() || m_line.empty())
            return false;
    }

    Take(FixedWidth::Sheet);
    const std::string_view test = Take(FixedWidth::Test);
    if (!test.empty() && test != "ZEB")
        throw ZebError(ImportExportError::WrongTest, "Incorrect test imported");
    respondent.LastName = Take(FixedWidth::Name);
    respondent.FirstName = Take(FixedWidth::Name);
    respondent.MiddleName = Take(FixedWidth::Name);
    respondent.IDNumber = Take(FixedWidth::IDNumber);
    const std::int32_t age = FieldToInt(Take(FixedWidth::Age));
    // Two characters keep the value within -9..99, so the cast cannot wrap.
    respondent.Age = static_cast<std::int16_t>(age);
    respondent.Gender = Take(FixedWidth::Gender);
    for (int i = 1; i <= ItemCount; ++i)
        respondent.Responses[i] = FieldToResponse(Take(FixedWidth::Response));
    for (int j = 1; j <= ScaleCount; ++j)
        respondent.ScaleScores[j] = FieldToInt(Take(FixedWidth::ScaleScore));
    // The reserved fields and the scores after them are not read back.
    return true;
}

} // namespace zeb
