#pragma once
// The interaction of a run without a display, where nobody can see a dialog or answer one.
//
// Every message becomes one line on the error stream, "<title>: <text>" (or the text alone when
// it already starts with its title, as "Error 2532: ..." does), and is answered with the button
// its dialog confirms with Enter; a question also shows that answer. A file choice takes what its
// dialog would accept with Enter: a save dialog its proposed name in its folder, an open dialog
// nothing. Each error message is handed to the error hook, which is how an unattended run learns
// that it failed.

#include "platform/Interaction.h"

#include <functional>
#include <iosfwd>

namespace zeb {

class ConsoleInteraction : public Interaction {
public:
    explicit ConsoleInteraction(std::ostream& out);

    // Called after each error message has been written.
    void SetErrorHook(std::function<void()> hook) { m_errorHook = std::move(hook); }
    int Errors() const { return m_errors; }

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override;

private:
    std::ostream& m_out;
    std::function<void()> m_errorHook;
    int m_errors = 0;
};

// The line a message is written as (without the line end).
std::string MessageLine(const MessageRequest& request);

} // namespace zeb
