#pragma once
// The interaction of a run without a display, where nobody can see a dialog or answer one.
//
// Every message becomes one line on the error stream, "<title>: <text>" (or the text alone when
// it already starts with its title, as "Error 2532: ..." does), and is answered with the button
// its dialog confirms with Enter; a question also shows that answer. A file choice takes what its
// dialog would accept with Enter: a save dialog its proposed name in its folder, an open dialog
// nothing. Each error message is handed to the error hook, which is how an unattended run learns
// that it failed.
//
// The store's "Try again?" about a lock that another workstation holds is an error box with Yes
// and No. Nobody can wait here for ever, and a lock that is let go soon is no failure: it is
// answered Yes, and is no error, until the same question has been coming back for LockWait
// seconds; then it is answered No (the operation ends) and that is an error. The question comes
// back every few seconds while the store retries, so a longer pause starts a new wait.

#include "platform/Interaction.h"

#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>

namespace zeb {

class ConsoleInteraction : public Interaction {
public:
    static constexpr std::time_t LockWait = 30;

    explicit ConsoleInteraction(std::ostream& out);

    // Called after each error message has been written.
    void SetErrorHook(std::function<void()> hook) { m_errorHook = std::move(hook); }
    int Errors() const { return m_errors; }

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override;

private:
    // Whether to go on waiting for the lock this "Try again?" is about.
    bool KeepWaiting(const std::string& question);

    std::ostream& m_out;
    std::function<void()> m_errorHook;
    int m_errors = 0;
    std::string m_waitQuestion;
    std::time_t m_waitSince = 0;
    std::time_t m_lastAsked = 0;
};

// The line a message is written as (without the line end).
std::string MessageLine(const MessageRequest& request);

} // namespace zeb
