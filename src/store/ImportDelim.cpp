/*
 * Reads one respondent per comma- or tab-delimited line. StartRespondent skips the header and
 * reads the line, then NextField takes the fields one by one from the shared m_pos, so they must
 * be taken in the exporter's order.
 */
#include "store/ImportDelim.h"

#include "model/RespData.h"
#include "platform/ZebError.h"

namespace zeb {

std::string TImportDelim::NextField(std::string_view line, std::size_t& pos, char delimiter)
{
    std::string value;
    bool quoted = false;
    while (pos < line.size()) {
        const char c = line[pos++];
        // Any quote is dropped and opens a quoted part. E.g. "a,b",c gives a,b and leaves pos at
        // c, because the comma after the closing quote is skipped.
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                continue;
            }
            if (pos < line.size() && line[pos] == '"') {
                value += '"';
                ++pos;
                continue;
            }
            // The closing quote ends the field; what follows it is taken as the delimiter.
            if (pos < line.size())
                ++pos;
            break;
        }
        if (!quoted && c == delimiter)
            break;
        value += c;
    }
    // A new string is built only when there were spaces to trim.
    const std::string_view trimmed = TrimmedField(value);
    if (trimmed.size() != value.size())
        value = std::string(trimmed);
    return value;
}

bool TImportDelim::ReadRespondent(TRespData& respondent)
{
    if (!StartRespondent(respondent))
        return false;
    // A line without the delimiter, such as a fixed-format line, is refused before any field is
    // taken.
    if (m_line.find(m_delimiter) == std::string::npos)
        throw ZebError(ImportExportError::NoDelimiter, "Unknown import file type");

    const std::string_view line = m_line;
    auto next = [&] { return NextField(line, m_pos, m_delimiter); };
    respondent.LastName = next();
    respondent.FirstName = next();
    respondent.MiddleName = next();
    respondent.IDNumber = next();
    const std::int32_t age = FieldToInt(next());
    // An age outside 16 bits becomes 0: 40000 casts to -25536, which differs from 40000, so 0 is
    // stored.
    respondent.Age = static_cast<std::int16_t>(age == static_cast<std::int16_t>(age) ? age : 0);
    respondent.Gender = next();
    for (int i = 1; i <= ItemCount; ++i)
        respondent.Responses[i] = FieldToResponse(next());
    for (int j = 1; j <= ScaleCount; ++j)
        respondent.ScaleScores[j] = FieldToInt(next());
    // The three reserved fields and the scores after them are not read back.
    return true;
}

void TImportCommaDelim::Open(const std::string& fileName)
{
    TImportDelim::Open(fileName);
    m_delimiter = ',';
}

void TImportTabDelim::Open(const std::string& fileName)
{
    TImportDelim::Open(fileName);
    m_delimiter = '\t';
}

} // namespace zeb
