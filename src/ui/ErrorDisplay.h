#pragma once
// How the program shows an error that reached a command's boundary: the one error display.
//
//   - A silent abort (the user declined to retry a lock) shows nothing.
//   - The text reads "Error " + number + ": " + text (the text cut to 255 characters); the
//     number is the text before the first "|". A message without a number (a failure of the
//     system, "I/O error 32") reads "Error: I/O error 32". The "<number>|" form is never shown.
//   - While an on-screen administration runs, or a password form in administration mode is
//     open, a respondent may be at the keyboard: the text is shown in the system-modal message
//     form, title "Error", one button "Ok".
//   - Otherwise a standard error box through the interaction with OK and Help. The help context
//     is the number, or the general error page 500 when the number's last three digits exceed
//     500 or there is no number.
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
