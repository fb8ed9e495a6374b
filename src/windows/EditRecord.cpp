/*
 * Implements the edit dialog's working state. LoadRecord copies a record into the edit texts and
 * working responses and scale scores. IsModified compares those against the loaded copy.
 * StoreRecord writes them back, cut to the record's capacities. CloseQueryYes runs its checks as a
 * chain of warnings, stopping at the first one the user cancels.
 */
#include "windows/EditRecord.h"

#include "platform/HelpContexts.h"
#include "platform/Interaction.h"

#include <charconv>
#include <limits>

namespace zeb {

namespace {

// An empty side yields the other side alone, so no separator is left dangling: Join("", "A", " ")
// gives "A".
std::string Join(const std::string& a, const std::string& b, const char* separator)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + separator + b;
}

// A warning with OK, Cancel and Help; true for OK.
bool WarningAccepted(const char* text, int helpContext)
{
    // Any result other than Ok, Help's included, counts as a refusal.
    return ShowMessage(MessageType::Warning, text, ButtonOk | ButtonCancel | ButtonHelp, helpContext) ==
           MessageResult::Ok;
}

} // namespace

void TEditRecord::LoadRecord(const TRespData& record)
{
    m_loaded.Assign(record);
    Fields.LastName = record.LastName.Str();
    Fields.FirstName = record.FirstName.Str();
    Fields.MiddleName = record.MiddleName.Str();
    Fields.IDNumber = record.IDNumber.Str();
    Fields.Gender = record.Gender.Str();
    // An age of 0 becomes the text "0", which CloseQueryYes treats the same as an empty age.
    Fields.Age = std::to_string(static_cast<int>(record.Age));
    Responses = record.Responses.Str();
    ScaleScores = record.ScaleScores.Values();
}

int TEditRecord::AgeValue(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // A leading '+' is skipped here because from_chars does not accept one, so "+30" gives 30.
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Empty text, a bare "+", trailing characters ("30x"), leading spaces and values beyond int's
    // range all give 0.
    return error == std::errc() && end == last && first != last ? value : 0;
}

bool TEditRecord::IsModified() const
{
    const TRespData& r = m_loaded;
    return Fields.LastName != r.LastName.View() || Fields.FirstName != r.FirstName.View() ||
           Fields.MiddleName != r.MiddleName.View() || Fields.IDNumber != r.IDNumber.View() ||
           Fields.Gender != r.Gender.View() || Fields.Age != std::to_string(static_cast<int>(r.Age)) ||
           TRespData::ResponsesDiffer(Responses, r.Responses.View()) ||
           TRespData::ScaleScoresDiffer(ScaleScores, r.ScaleScores.Values());
}

std::string TEditRecord::CaptionText() const
{
    // For example, last "Smith", first empty, middle "A", no ID gives "Smith, A".
    const std::string names = Join(Fields.LastName, Join(Fields.FirstName, Fields.MiddleName, " "), ", ");
    return Join(names, Fields.IDNumber, ", #");
}

void TEditRecord::StoreRecord(TRespData& record) const
{
    // These are byte cuts, and the texts are single-byte Windows-1252, so each byte is one
    // character.
    record.LastName = Fields.LastName.substr(0, NameLength);
    record.FirstName = Fields.FirstName.substr(0, NameLength);
    record.MiddleName = Fields.MiddleName.substr(0, NameLength);
    record.IDNumber = Fields.IDNumber.substr(0, IDLength);
    record.Gender = Fields.Gender.substr(0, 1);
    const int age = AgeValue(Fields.Age);
    // An age outside int16's range is stored as 0 rather than wrapped; for example, 40000 gives 0.
    record.Age = static_cast<int16_t>(age < std::numeric_limits<int16_t>::min() || age > std::numeric_limits<int16_t>::max()
                                          ? 0
                                          : age);
    record.Responses = Responses;
    record.ScaleScores = ScaleScores;
    for (TInt16& reserved : record.Reserved)
        reserved = 0;
}

int TEditRecord::InvalidResponseCount() const
{
    int invalid = 0;
    for (int item = 0; item < ItemCount; ++item) {
        // Items past the end of a short Responses string are read as NoResponse.
        const char response = item < static_cast<int>(Responses.size()) ? Responses[static_cast<std::size_t>(item)] : NoResponse;
        // A blank is never counted; any other character whose ResponseValue is 0 is counted.
        if (response != ' ' && TRespData::ResponseValue(response) == 0)
            ++invalid;
    }
    return invalid;
}

TEditRecord::CloseCheck TEditRecord::CloseQueryYes()
{
    // Steps 1 to 5: a field left empty.
    const struct {
        const std::string& text;
        const char* message;
        EditFocus focus;
    } required[] = {
        {Fields.LastName, "No last name specified.", EditFocus::LastName},
        {Fields.FirstName, "No first name specified.", EditFocus::FirstName},
        {Fields.MiddleName, "No middle name specified.", EditFocus::MiddleName},
        {Fields.IDNumber, "No ID number specified.", EditFocus::IDNumber},
        {Fields.Gender, "No gender specified. Male norms will be used.", EditFocus::Gender},
    };
    // An empty field whose warning is accepted passes, and checking goes on to the next field.
    for (const auto& field : required)
        if (field.text.empty() && !WarningAccepted(field.message, help::MissingRespondentField))
            return {false, field.focus};

    // Step 6: the age.
    if (!Fields.Age.empty() && Fields.Age != "0") {
        // This is reached only for a non-empty age other than "0"; non-numeric text gives 0 and so
        // raises "Unlikely age specified."
        const int age = AgeValue(Fields.Age);
        if ((age < 13 || age > 99) && !WarningAccepted("Unlikely age specified.", help::UnlikelyRespondentValue))
            return {false, EditFocus::Age};
    } else if (!WarningAccepted("No age specified.", help::MissingRespondentField)) {
        return {false, EditFocus::Age};
    }

    // Step 7: some, but not all, responses are no answer a sheet can hold. None (every item
    // answered or blank) and all (nothing answered yet, "*" throughout) pass.
    const int invalid = InvalidResponseCount();
    // When every item is invalid, the step passes without a warning.
    if (invalid >= 1 && invalid < ItemCount && !WarningAccepted("Invalid responses.", help::UnlikelyRespondentValue))
        return {false, EditFocus::Responses};

    // Step 8: responses and typed scale scores that disagree.
    if (!TRespData::ReconcileScores(Responses, ScaleScores))
        return {false, EditFocus::None};
    return {true, EditFocus::None};
}

bool TEditRecord::CloseQueryOther() const
{
    // An unchanged record closes without asking.
    return !IsModified() ||
           ShowMessage(MessageType::Warning, "Changes will not be saved", ButtonOk | ButtonCancel) == MessageResult::Ok;
}

} // namespace zeb
