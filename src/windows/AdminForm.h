#pragma once
// TAdminForm: the window in which a respondent takes the questionnaire on screen, one item at a
// time, with five large choice buttons, a help page and a closing page. Every text comes from
// the administration file, run step by step by TAdminSession (AdminSession.h); this window draws
// the session's screen and lays it out.
//
// Pages (a notebook): 0 the item (instructions, question, five choices, Back / Help / Next),
// 1 help (eight texts and OK), 2 the closing page (three texts, Back / Finished). The window
// opens on the help page with step 1 already run.
//
// Layout, recomputed whenever the size or the page changes, all in client pixels:
//   item page   instructions and question a quarter of the height each, full width; button bar
//               an eighth; its buttons a quarter of the width, 10 less than the bar high, 5 from
//               its top; Back 5 from the left, Help centred, Next 5 from the right. Choice
//               buttons (choice area height - 60) div 5 high, width div 7 - 10 wide, 10 from the
//               left, the first 10 from the top and 10 apart; each choice text 10 to the right
//               of the buttons up to the right edge, 5 above its button and 10 higher than it.
//   help page   button bar an eighth, OK a quarter of the width, centred. The eight texts 20
//               from the left, wrapped at the width less 40, the first at 10 and each 20 below
//               the one before, in the administration font made one pixel smaller at a time
//               until the last ends above the button bar.
//   closing     the three texts 10 from the left, wrapped at the width less 20, 10 from the top
//               and 20 apart (made smaller in the same way when they would not fit); Back 5 from
//               the left and Finished 5 from the right, a quarter of the width each.
//
// Keyboard: 1 to 5 choose (a second press takes the choice back), Enter presses the page's
// default button (Next, OK, or the closing page's shown button), a button's underlined letter
// presses it with or without Alt, Escape does nothing.
//
// While it is on screen the window keeps the respondent inside: it comes back to the front when
// the program is deactivated or the window is minimised, the screen saver is held off (ScreenSaverInhibit.h), errors are
// shown in the system-modal message form, and with DisableWindowsKeys the keyboard is locked
// (platform/KeyboardHook.h) from creation to destruction. Every way of closing (Finished, Back
// from the first step, the close box) asks for the security password first when
// CheckAtAdminEnd is on; without it the window stays.
//
// After every Next and Back the autosave callback receives the answers as they stand, so that
// the caller's backup file always holds the respondent's work.

#include "AdminSession.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace zeb {

class ScopedIdleHandler;
class TChoiceButton;
class TInstructPanel;
class TQuestionPanel;
class TScreenSaverInhibit;
class TTextPanel;

class TAdminForm : public QDialog {
    Q_OBJECT

public:
    using AutosaveCallback = std::function<void(const std::string& answers)>;

    explicit TAdminForm(QWidget* parent = nullptr);
    ~TAdminForm() override;

    // The edit dialog's order: SetAutosaveCallback, SetAnswers, LoadScript, SetItemCount, exec,
    // GetAnswers.
    void SetAutosaveCallback(AutosaveCallback callback) { m_autosave = std::move(callback); }
    // One Windows-1252 character per item, item 1 first.
    void SetAnswers(const std::string& answers) { m_session.SetAnswers(answers); }
    // Reads the enciphered administration file; a failure is shown by the error display and the
    // result is false (the window must then not be shown).
    bool LoadScript(const std::string& fileName);
    void SetItemCount(int count) { m_session.SetItemCount(count); }
    // "1".."5" answered, "*" for items shown with no choice, and what SetAnswers gave for items
    // never shown.
    std::string GetAnswers() const { return m_session.GetAnswers(); }
    // True when the respondent closed the window with Finished.
    bool Finished() const { return m_finished; }

    // The buttons' handlers; public so that keys, tests and the benchmark reach the same code.
    void ChoiceButtonClick(int button);
    void LeftButtonClick();
    void MiddleButtonClick();
    void RightButtonClick();
    // True when the window may close: always, or after the security password when
    // CheckAtAdminEnd is on.
    bool FormCloseQuery();

    const TAdminSession& Session() const { return m_session; }
    TAdminSession& Session() { return m_session; }
    bool Showing() const { return m_showing; }

    QStackedWidget* Notebook() const { return m_pages; }
    TInstructPanel* InstructPanel() const { return m_instruct; }
    TQuestionPanel* QuestionPanel() const { return m_question; }
    TChoiceButton* ChoiceButton(int k) const { return m_choiceButtons[static_cast<std::size_t>(k - 1)]; }
    TTextPanel* ChoicePanel(int k) const { return m_choicePanels[static_cast<std::size_t>(k - 1)]; }
    QPushButton* ItemLeftButton() const { return m_itemLeft; }
    QPushButton* ItemMiddleButton() const { return m_itemMiddle; }
    QPushButton* ItemRightButton() const { return m_itemRight; }
    QWidget* ItemButtonPanel() const { return m_itemButtonPanel; }
    QLabel* InstructLabel(int k) const { return m_helpLabels[static_cast<std::size_t>(k - 1)]; }
    QPushButton* HelpMiddleButton() const { return m_helpMiddle; }
    QWidget* HelpButtonPanel() const { return m_helpButtonPanel; }
    QLabel* DoneLabel(int k) const { return m_doneLabels[static_cast<std::size_t>(k - 1)]; }
    QPushButton* DoneLeftButton() const { return m_doneLeft; }
    QPushButton* DoneRightButton() const { return m_doneRight; }
    QWidget* DoneButtonPanel() const { return m_doneButtonPanel; }

    // Draws the session's screen into the controls and lays out the page shown.
    void ShowScreen();
    void LayOutPage();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateItemPage();
    void CreateHelpPage();
    void CreateDonePage();
    void LayOutItemPage();
    void LayOutHelpPage();
    void LayOutDonePage();
    QPushButton* PageDefaultButton() const;
    void ShowChoices();
    bool PressMnemonic(QChar key);

    bool RunStep(int step);
    void ShowStepError(const std::string& message);
    void ShowUnansweredNotice();
    void Autosave();
    void CloseWith(int result);
    void FormClose();
    void PullBackToFront();

    TAdminSession m_session;
    AutosaveCallback m_autosave;
    QFont m_adminFont;
    bool m_showing = false;
    bool m_started = false;
    bool m_finished = false;
    bool m_closing = false;
    bool m_hookInstalled = false;
    std::unique_ptr<ScopedIdleHandler> m_idle;
    std::unique_ptr<TScreenSaverInhibit> m_screenSaver;
    QMetaObject::Connection m_deactivationWatch;

    QStackedWidget* m_pages = nullptr;
    TInstructPanel* m_instruct = nullptr;
    TQuestionPanel* m_question = nullptr;
    QWidget* m_choiceHolder = nullptr;
    std::array<TChoiceButton*, AdminChoiceCount> m_choiceButtons{};
    std::array<TTextPanel*, AdminChoiceCount> m_choicePanels{};
    QWidget* m_itemButtonPanel = nullptr;
    QPushButton* m_itemLeft = nullptr;
    QPushButton* m_itemMiddle = nullptr;
    QPushButton* m_itemRight = nullptr;
    std::array<QLabel*, AdminHelpLineCount> m_helpLabels{};
    QWidget* m_helpButtonPanel = nullptr;
    QPushButton* m_helpMiddle = nullptr;
    std::array<QLabel*, AdminDoneLineCount> m_doneLabels{};
    QWidget* m_doneButtonPanel = nullptr;
    QPushButton* m_doneLeft = nullptr;
    QPushButton* m_doneRight = nullptr;
};

} // namespace zeb
