#pragma once
// TSysModMessageForm: the message window used while a respondent is at the keyboard (on-screen
// administration, the administration's password question). It stays on top of everything, takes
// the focus back when it loses it, swallows Alt+Tab, and while it is open watches for task
// managers (ProcessWatch.h) and ends them, closing itself with Cancel when it did.
//
// Layout when shown: each button is as wide as its caption plus 20 pixels and both take the
// width of the wider; the message label stands at (20, 20), as wide as the designed client width
// less 40 (or 40 average characters of a large font), and grows downwards with its text; the buttons stand 20 pixels below it, 20 apart,
// centred as a group. The client width is the larger of the label's width and the buttons'
// total width, plus 40; the client height ends 10 pixels below the buttons.

#include "platform/Interaction.h"
#include "platform/ProcessWatch.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <memory>
#include <set>

class QLabel;
class QPushButton;

namespace zeb {

class ScopedIdleHandler;

class TSysModMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TSysModMessageForm(QWidget* parent = nullptr);
    ~TSysModMessageForm() override;

    // Title, message, captions "First|Second" (no "|" or nothing after it: one button).
    void SetTexts(const QString& title, const QString& message, const QString& buttons);
    void LayOut();

    QLabel* MessageLabel() const { return m_label; }
    QPushButton* Button1() const { return m_button1; }
    QPushButton* Button2() const { return m_button2; }

    // One look for watched processes (the form's idle work). Public so that the idle driver's
    // pass and tests reach the same code.
    void WatchTaskManagers();

    // How processes are ended and how the failure box is shown; tests replace them.
    static void SetProcessEnder(ProcessEnder ender);
    using FailureBox = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;
    static void SetFailureBox(FailureBox box);

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeFocusBack();

    QLabel* m_label;
    QPushButton* m_button1;
    QPushButton* m_button2;
    std::unique_ptr<ScopedIdleHandler> m_idle;
    std::set<int> m_reportedFailures;
    bool m_watching = false;
    bool m_showingFailure = false;
    bool m_closing = false;
};

// Shows the form modally with the given texts in the given font and returns Ok (button 1) or
// Cancel (button 2, or a task manager was ended).
MessageResult ShowSysModalMessage(const QString& title, const QString& message, const QString& buttons,
                                  const QFont& font);

} // namespace zeb
