#pragma once
// What the respondent database's operations need from the window they run in: the dialogs that
// show one respondent (the confirmation dialog, the edit dialog, an administration), the
// application's error display, and the busy signs. The database window answers them with its
// real dialogs; tests answer them from a script. Plain questions and file choices go through the
// interaction interface (platform/Interaction.h) instead.

#include <cstdint>
#include <exception>
#include <string>

namespace zeb {

class TRespData;
enum class TConfirmUse;

// The outcome of editing one respondent: Yes only when changes were written into the record.
enum class EditResult { Yes, No, Abort };

class TDBPrompts {
public:
    virtual ~TDBPrompts() = default;

    // The confirmation dialog for deleting, exporting or importing one respondent; returns
    // ConfirmResult::Yes, No, All or Cancel (Abort). `flag`: several respondents are selected
    // (delete, export), or the caller's flag (import).
    virtual int Confirm(const TRespData& respondent, TConfirmUse use, bool flag) = 0;

    // The edit dialog on the record, shown modally: Abort shown only for several respondents,
    // Escape answering No only for one. On Yes with changes they are written into the record
    // and the result is Yes; Yes without changes gives No.
    virtual EditResult EditRespondent(TRespData& record, bool several) = 0;

    // The questionnaire administered on screen to the respondent through an edit dialog that is
    // not shown; its answers are written into the record. False when no administration ran (the
    // administration file could not be loaded; the reason has been shown).
    virtual bool Administer(TRespData& record) = 0;

    // Shows an error raised by an operation (nothing for a silent abort).
    virtual void ReportError(std::exception_ptr error) = 0;

    // The hourglass for long work; the main window's idle pass ends it.
    virtual void ShowBusy() {}
    // Long work that asks nothing per respondent (an import or export without questions, the
    // deletes after All) tells how far it got; false when the user asked it to stop.
    // EndProgress follows the last call.
    virtual bool Progress(const std::string& what, std::uint64_t done, std::uint64_t total) { return true; }
    virtual void EndProgress() {}
    // The list line `row` became the one worked on: bring it into view at the top.
    virtual void LineMarked(int row) {}
};

} // namespace zeb
