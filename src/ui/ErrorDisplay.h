#pragma once
// How the program shows an error that reached a command's boundary: the one error display.
//
//   - A silent abort (the user declined to retry a lock) shows nothing.
//   - While an on-screen administration runs, or a password form in administration mode is
//     open, a respondent may be at the keyboard: the whole message, number and "|" included, is
//     shown in the system-modal message form, title "Error", one button "Ok".
//   - Otherwise a standard error box through the interaction: "Error " + number + ": " + text
//     (the text cut to 255 characters) with OK and Help. The number is the text before the
//     first "|"; without "|" the number part is empty ("Error : I/O error 32"). The help context
//     is the number, or 500 when its last three digits exceed 500.
//
// The application's idle work pauses while the message is up. Nothing here ends the program.

#include <QFont>

#include <exception>
#include <functional>
#include <string>

namespace zeb {

struct StandardErrorBox {
    std::string text;
    int helpContext = 0;
};
StandardErrorBox MakeStandardErrorBox(const std::string& message);

// The administration window sets this while it is on screen.
void SetAdministrationRunning(bool running);
bool AdministrationRunning();
// True when errors go to the system-modal form.
bool SystemModalErrorsWanted();

// Work to do before every error is shown; the application sets it to reset the mouse cursor and
// switch unattended confirmation off.
void SetBeforeErrorDisplay(std::function<void()> prepare);

// Shows an error message by the rule above; `font` is the system-modal form's (the main
// window's font).
void ShowErrorMessage(const std::string& message, const QFont& font);
// The same for a caught exception: ZebError and other std::exception by their text, a silent
// abort not at all, anything else as an unknown error.
void ShowException(std::exception_ptr error, const QFont& font);

} // namespace zeb
