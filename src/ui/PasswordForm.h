#pragma once
// TPasswordForm: asks for the security password, at program start and before an on-screen
// administration may be closed. The box upper-cases what is typed and shows every character as
// "*". OK accepts the expected password or today's maintenance code (MaintenanceCode.h);
// anything else is an "Invalid password" (in administration mode in the system-modal message
// form), the box is cleared, and the third failure closes the form with Cancel. Each form counts
// its own attempts.
//
// While the form is open the application's idle work pauses (an empty idle handler), and the
// form is registered as the open password form, so that the error display can tell that a
// respondent may be at the keyboard. In administration mode it takes the focus back when it
// loses it.
//
// Layout when the prompt is set: the label sizes itself to its text 10 pixels from the left; the
// box stands 10 pixels right of it; when the box's right edge plus 10 is wider than the two
// buttons plus 30, the form takes that width and the buttons are centred 10 pixels apart.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace zeb {

class ScopedIdleHandler;
class TFEdit;
class TSecurity;

class TPasswordForm : public QDialog {
    Q_OBJECT

public:
    explicit TPasswordForm(QWidget* parent = nullptr);
    ~TPasswordForm() override;

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetPrompt(const QString& prompt);
    // The expected password in clear (upper-cased here).
    void SetExpected(const QString& password);
    // The security object's password, checked against its hash.
    void SetExpected(const TSecurity& security);
    void SetAdminMode(bool adminMode) { m_adminMode = adminMode; }
    bool InAdminMode() const { return m_adminMode; }
    // 0: no limit.
    void SetMaxAttempts(int attempts) { m_maxAttempts = attempts; }
    int FailedAttempts() const { return m_failed; }

    QLabel* PromptLabel() const { return m_prompt; }
    TFEdit* PasswordBox() const { return m_box; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The password form now open, or nullptr.
    static TPasswordForm* OpenForm();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OkButtonClick();
    void Register();
    void Unregister();

    QLabel* m_prompt;
    TFEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<bool(const std::string&)> m_matches;
    bool m_adminMode = false;
    int m_failed = 0;
    int m_maxAttempts = 3;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

// One question for the security password in a new form (every form allows three attempts):
// true when the password or today's maintenance code was given, false on Cancel or after the
// third wrong attempt. At program start: caption "Talvex ZEB for Windows - Version 2.72",
// prompt "Enter security password ...", administration mode off. At the end of an
// administration: caption "Talvex ZEB for Windows", prompt "Enter security password ... ",
// administration mode on.
bool AskSecurityPassword(const QString& caption, const QString& prompt, const TSecurity& security, bool adminMode,
                         QWidget* parent = nullptr, const QFont* font = nullptr);

} // namespace zeb
