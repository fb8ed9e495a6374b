#pragma once
// TEditRecord: the edit dialog's working state without its widgets. It keeps the copy of the
// record as loaded (never changed while the dialog is open), the texts of the six edits, and the
// working responses and scale scores that the response editor, the scale-score editor or an
// administration replace. It answers the dialog's questions: what differs from the loaded copy
// (IsModified), the caption of the sub-dialogs (CaptionText), what is written back
// (StoreRecord), and the steps that decide whether the dialog may close.
//
// Texts are Windows-1252, as the record holds them; the dialog converts at its edits.

#include "model/RespData.h"

#include <string>

namespace zeb {

struct TEditFields {
    std::string LastName;
    std::string FirstName;
    std::string MiddleName;
    std::string IDNumber;
    std::string Gender;
    std::string Age;

    bool operator==(const TEditFields&) const = default;
};

// Where a refused close puts the user.
enum class EditFocus { None, LastName, FirstName, MiddleName, IDNumber, Gender, Age, Responses };

class TEditRecord {
public:
    // Capacities of the record's text fields.
    static constexpr std::size_t NameLength = 25;
    static constexpr std::size_t IDLength = 15;

    // The loaded copy, the edits' texts (the age in decimal, "0" for none) and the working
    // responses and scale scores.
    void LoadRecord(const TRespData& record);
    const TRespData& Loaded() const { return m_loaded; }

    TEditFields Fields;
    std::string Responses = std::string(ItemCount, NoResponse);
    TScaleValues ScaleScores;

    // The edits' texts compared exactly with the loaded copy (the age with the loaded age in
    // decimal, so "07" differs from 7); the responses and scale scores by value.
    bool IsModified() const;
    // "Smith, John A, #1234": first and middle name joined by " ", the last name and that by
    // ", ", then the ID number by ", #"; an empty part is left out with its separator.
    std::string CaptionText() const;
    // Names cut to 25 characters, the ID number to 15 and the gender to 1; the age the text's
    // value (0 when it is not a number); responses and scale scores from the working copies;
    // the reserved fields zero.
    void StoreRecord(TRespData& record) const;

    // The checks of closing with Yes, in order; each is a warning with OK, Cancel and Help, and
    // the first Cancel refuses the close. The last step settles responses that disagree with
    // typed scale scores (it may erase either). Returns where the user goes after a refusal:
    // EditFocus::None when the close is allowed (and for a refusal of the last step).
    struct CloseCheck {
        bool allowed = true;
        EditFocus focus = EditFocus::None;
    };
    CloseCheck CloseQueryYes();
    // Closing any other way: "Changes will not be saved" when something differs; false keeps
    // the dialog open.
    bool CloseQueryOther() const;

    // Number of working responses that are neither a blank nor "1".."5".
    int InvalidResponseCount() const;
    // The age text's value, 0 when it is not a number.
    static int AgeValue(const std::string& text);

private:
    TRespData m_loaded;
};

} // namespace zeb
