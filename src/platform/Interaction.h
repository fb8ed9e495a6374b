#pragma once
// The one interface through which every message box, question and file or folder choice of the
// program is asked. The application installs an implementation over Qt dialogs; tests install a
// scripted one; unattended runs answer with each dialog's default button. Code below the user
// interface (store, model, reports) asks its questions here and never includes Qt.
//
// Texts are UTF-8. Record strings are Windows-1252 and are converted (Cp1252.h) before they are
// put into a message.

#include <optional>
#include <string>

namespace zeb {

enum class MessageType { Error, Warning, Information, Confirmation, Plain };

// Button sets are bit masks of these.
enum MessageButton : unsigned {
    ButtonOk = 1u << 0,
    ButtonCancel = 1u << 1,
    ButtonYes = 1u << 2,
    ButtonNo = 1u << 3,
    ButtonAbort = 1u << 4,
    ButtonRetry = 1u << 5,
    ButtonIgnore = 1u << 6,
    ButtonAll = 1u << 7,
    ButtonHelp = 1u << 8,
};

enum class MessageResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore, All };

struct MessageRequest {
    MessageType type = MessageType::Information;
    std::string text;
    unsigned buttons = ButtonOk;
    int helpContext = 0;
    std::string caption; // empty: the standard caption of the type
};

// The button a dialog confirms with Enter: OK when present, else Yes, else Retry, else the
// first button of the set. AutoConfirm answers with it.
MessageResult DefaultResult(unsigned buttons);

// The title a message is shown with: its own caption, else "Error", "Warning", "Information" or
// "Confirm" by its type (empty for a plain message, which takes the program's name).
std::string MessageTitle(const MessageRequest& request);

// A message's text as the user reads it: a numbered error's "<number>|" prefix is never shown.
std::string ShownText(const std::string& text);

struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::string title;
    std::string filter;      // "Description (*.EXT)|*.EXT|..." pairs
    std::string folder;      // initial folder
    std::string fileName;    // initial name
    std::string defaultExtension;
    bool mustExist = false;
    bool promptOverwrite = false;
};

class Interaction {
public:
    virtual ~Interaction() = default;
    virtual MessageResult ShowMessage(const MessageRequest& request) = 0;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) = 0;
};

// The installed interaction. Before anything is installed, every question is answered with its
// default button and every choice is cancelled, so that code running without a user interface
// never blocks.
Interaction& CurrentInteraction();

// Installs an interaction for the lifetime of the guard and puts the previous one back after.
class ScopedInteraction {
public:
    explicit ScopedInteraction(Interaction& interaction);
    ~ScopedInteraction();
    ScopedInteraction(const ScopedInteraction&) = delete;
    ScopedInteraction& operator=(const ScopedInteraction&) = delete;

private:
    Interaction* m_previous;
};

// Shorthand for the common case.
inline MessageResult ShowMessage(MessageType type, const std::string& text, unsigned buttons, int helpContext = 0)
{
    return CurrentInteraction().ShowMessage({type, text, buttons, helpContext, {}});
}

} // namespace zeb
