#pragma once
// TAdminSession: one on-screen administration as plain logic, without widgets. It holds what the
// administration window shows (TAdminScreen), the respondent's answers and the step counters,
// runs the script's steps (AdminScript.h) and carries out the window's buttons. The window
// (AdminForm.h) only draws the screen and lays it out, so everything here is tested without a
// display.
//
// Commands of a step body, run in file order (texts are Windows-1252, as in the file):
//
//   @C        window caption
//   @D1..@D3  closing page texts
//   @DL, @DR  closing page buttons Back / Finished: caption; hidden when empty; a shown one
//             becomes the page's default button
//   @H1..@H8  help page texts (the window fits all eight to the page whenever it lays it out)
//   @HM       help page button: caption; hidden when empty
//   @I1..@I5  choice button captions ("&" marks the accelerator)
//   @IE       unanswered-item notice: "title|message|button caption"
//   @II       instructions above the item
//   @IL, @IM, @IR  item page buttons Back / Help / Next: caption; hidden when empty
//   @IN       item number: above the item count it switches to the closing page; otherwise
//             the item is shown with its stored answer (below)
//   @IQ       item text
//   @IV..@IZ  texts beside choice buttons 1..5
//
// Answers: one character per item, "1".."5" answered, "*" no answer. An item shown by @IN
// starts with every choice off and the answer "*"; a stored "1".."5" is then chosen again, so an
// item that held anything else (a blank) holds "*" from then on.
//
// Running step s: without a marker for s the step fails with "Unexpected end of administration."
// (3501) while the item shown is before the last one; at the last item the window switches to
// the closing page and the closing section runs instead. Any error while a step runs goes to the
// error handler and the step fails; what the step set up before the error stays.

#include "AdminScript.h"

#include <array>
#include <functional>
#include <string>

namespace zeb {

enum class TAdminPage { Item = 0, Help = 1, Done = 2 };

inline constexpr int AdminChoiceCount = 5;
inline constexpr int AdminHelpLineCount = 8;
inline constexpr int AdminDoneLineCount = 3;
inline constexpr int AdminItemCount = 96;

// A button's caption; an empty caption hides the button.
struct TAdminButton {
    std::string caption;
    bool Visible() const { return !caption.empty(); }
};

struct TAdminNotice {
    std::string title;
    std::string message;
    std::string button;
};

// Everything the administration window shows.
struct TAdminScreen {
    TAdminPage page = TAdminPage::Help;
    std::string caption = "Administer";

    // Item page.
    std::string instructions = "Instructions";
    int questionNumber = 1;
    std::string question = "Question 1";
    std::array<std::string, AdminChoiceCount> choiceCaptions{"&1", "&2", "&3", "&4", "&5"};
    std::array<std::string, AdminChoiceCount> choiceTexts{};
    std::array<bool, AdminChoiceCount> choiceValues{};
    TAdminButton itemLeft{"< &Back"};
    TAdminButton itemMiddle{"&Help"};
    TAdminButton itemRight{"&Next >"};

    // Help page.
    std::array<std::string, AdminHelpLineCount> helpLines{};
    TAdminButton helpMiddle{"OK"};

    // Closing page.
    std::array<std::string, AdminDoneLineCount> doneLines{};
    TAdminButton doneLeft{"< &Back"};
    TAdminButton doneRight{"&Finished"};
    bool doneRightIsDefault = true;
};

class TAdminSession {
public:
    // What the window does after Next or Back.
    enum class Outcome { Stay, Close };

    TAdminSession();

    void SetScript(TAdminScript script) { m_script = std::move(script); }
    const TAdminScript& Script() const { return m_script; }
    // The respondent's answers, item 1 first. SetItemCount fills a shorter text with blanks.
    void SetAnswers(const std::string& answers);
    const std::string& GetAnswers() const { return m_answers; }
    void SetItemCount(int count);
    int ItemCount() const { return m_itemCount; }

    const TAdminScreen& Screen() const { return m_screen; }
    const TAdminNotice& Notice() const { return m_notice; }
    int CurrentStep() const { return m_currentStep; }
    int PreviousStep() const { return m_previousStep; }

    // Receives the message of an error that made a step fail.
    void SetErrorHandler(std::function<void(const std::string& message)> handler) { m_onError = std::move(handler); }

    // Runs step `step`; false when it failed (the error handler has been told why).
    bool RunStep(int step);

    // A choice button was clicked (1..5), or 0: every choice off. A click on the chosen button
    // takes the choice back.
    void ChoiceButtonClick(int button);
    // Next on the item page, Finished on the closing page. On the item page an unanswered item
    // asks the window to show the notice (`unanswered` set) and stays.
    Outcome RightButtonClick(bool* unanswered = nullptr);
    // Back on the item or closing page: shows the item page and runs the step before the current
    // one; when there is none the administration ends.
    Outcome LeftButtonClick();
    // Help on the item page, OK on the help page: switches between the two.
    void MiddleButtonClick();

    // The answer of the item shown, "1".."5" or anything else.
    char CurrentAnswer() const;

private:
    void RunBody(TScriptRange body);
    void RunCommand(const TAdminCommand& command);
    void ShowItem(const std::string& numberText);
    char& AnswerOf(int item);

    TAdminScript m_script;
    TAdminScreen m_screen;
    TAdminNotice m_notice;
    std::string m_answers;
    int m_itemCount = AdminItemCount;
    int m_currentStep = 1;
    int m_previousStep = 1;
    std::function<void(const std::string&)> m_onError;
};

} // namespace zeb
