/*
 * Holds the out-of-line parts of the respondent record: 1-based access to the packed responses and
 * scale scores, conversion of packed scores to and from TScaleValues, resetting and copying the
 * body, display text built from the name fields, and the tests for whether responses or typed
 * scores exist or differ. Clear, Assign and SetBodyBytes treat the TRespBody base as raw bytes,
 * which its trivially copyable, padding-free layout allows. ScoreSource lies outside that base and
 * is set separately.
 */
#include "model/RespData.h"

#include "platform/StringRoutines.h"

#include <algorithm>
#include <cstring>

namespace zeb {

char& TResponseChars::operator[](int item)
{
    assert(item >= 1 && item <= ItemCount);
    // Item numbers start at 1, so item 1 is m_chars[0].
    return m_chars[item - 1];
}

char TResponseChars::operator[](int item) const
{
    assert(item >= 1 && item <= ItemCount);
    return m_chars[item - 1];
}

TResponseChars& TResponseChars::operator=(std::string_view responses)
{
    const std::size_t n = std::min<std::size_t>(responses.size(), ItemCount);
    // An empty view may have no data pointer, which memcpy must not be given even for 0 bytes.
    if (n > 0)
        std::memcpy(m_chars, responses.data(), n);
    // Example: a 90-character text copies 90 characters and sets items 91..96 to "*".
    std::memset(m_chars + n, NoResponse, ItemCount - n);
    return *this;
}

TInt32& TPackedScaleScores::operator[](int index)
{
    assert(index >= 1 && index <= ScaleCount);
    return m_values[index - 1];
}

std::int32_t TPackedScaleScores::operator[](int index) const
{
    assert(index >= 1 && index <= ScaleCount);
    return m_values[index - 1];
}

TScaleValues TPackedScaleScores::Values() const
{
    TScaleValues values;
    for (int i = 1; i <= ScaleCount; ++i)
        values[i] = (*this)[i];
    return values;
}

TPackedScaleScores& TPackedScaleScores::operator=(const TScaleValues& values)
{
    for (int i = 1; i <= ScaleCount; ++i)
        (*this)[i] = values[i];
    return *this;
}

void TRespData::Clear()
{
    // Zeroing gives empty strings and zero integers. The lines after it set only the fields whose
    // cleared value is not zero, and the empty view fills all 96 items with "*".
    std::memset(static_cast<TRespBody*>(this), 0, sizeof(TRespBody));
    Signature = "ZEB";
    Version = 1;
    Responses = std::string_view();
    ScoreSource = ScoreSourceNone;
}

void TRespData::Assign(const TRespData& source)
{
    // This copies the whole body, FreeLink included.
    static_cast<TRespBody&>(*this) = source;
    ScoreSource = source.ScoreSource;
}

void TRespData::SetBodyBytes(const std::uint8_t* bytes)
{
    // bytes must hold at least 243 bytes. They are taken as they are, so a damaged length byte
    // survives and reads as the full capacity.
    std::memcpy(static_cast<TRespBody*>(this), bytes, sizeof(TRespBody));
}

std::string TRespData::ListText() const
{
    std::string text;
    AppendListText(text);
    return text;
}

void TRespData::AppendListText(std::string& text) const
{
    const std::size_t start = text.size();
    if (!LastName.Empty()) {
        text += LastName.View();
        text += ", ";
    }
    if (!FirstName.Empty()) {
        text += FirstName.View();
        text += ' ';
    }
    if (!MiddleName.Empty()) {
        text += MiddleName.View();
        text += ' ';
    }
    if (Gender == "M" || Gender == "F") {
        // The ": " goes in only when this call wrote a name. Example: Smith, John, A, "M" gives
        // "Smith, John A : Male ".
        if (text.size() > start)
            text += ": ";
        text += Gender == "M" ? "Male " : "Female ";
    }
    if (!IDNumber.Empty()) {
        text += '[';
        text += IDNumber.View();
        text += ']';
    }
}

std::string TRespData::FullName() const
{
    std::string name;
    if (!FirstName.Empty()) {
        name += FirstName.View();
        name += ' ';
    }
    if (!MiddleName.Empty()) {
        name += MiddleName.View();
        name += ' ';
    }
    name += LastName.View();
    return TrimSpaces(name);
}

std::string TRespData::IDText() const { return TrimSpaces(IDNumber.Str()); }

bool TRespData::HasResponses(std::string_view responses)
{
    const std::size_t n = std::min<std::size_t>(responses.size(), ItemCount);
    for (std::size_t i = 0; i < n; ++i)
        if (ResponseValue(responses[i]) != 0)
            return true;
    return false;
}

bool TRespData::HasScaleScores(const TScaleValues& scaleScores)
{
    // The test is above 0, not nonzero, so a record whose only values are negative counts as
    // having none.
    return std::any_of(scaleScores.begin(), scaleScores.end(), [](std::int32_t v) { return v > 0; });
}

bool TRespData::ResponsesDiffer(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(ItemCount); ++i) {
        // Example: "1*" and "1 " are equal, because item 2 is missing in both.
        const int va = i < a.size() ? ResponseValue(a[i]) : 0;
        const int vb = i < b.size() ? ResponseValue(b[i]) : 0;
        if (va != vb)
            return true;
    }
    return false;
}

bool TRespData::ScaleScoresDiffer(const TScaleValues& a, const TScaleValues& b) { return a != b; }

} // namespace zeb
