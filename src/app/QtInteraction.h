#pragma once
// The program's interaction over Qt dialogs: message boxes with the standard captions, icons
// and help buttons, and the file and folder choosers. Unattended runs confirm these dialogs
// through the main window's idle pass, which presses the active dialog's default button.

#include "platform/Interaction.h"

#include <QString>

#include <functional>

class QWidget;

namespace zeb {

class QtInteraction : public Interaction {
public:
    // Opens the help topic of a context number (the Help button of a message box).
    void SetHelpHandler(std::function<void(int)> handler) { m_help = std::move(handler); }

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override;

    // "Description (*.EXT)|*.EXT|..." as Qt name filters; extensions match in any letter case.
    static QStringList NameFilters(const std::string& filter);

    // Where a file or folder dialog starts: the folder asked for (a folder setting), or the
    // user's home folder when the setting is empty or names no folder.
    static QString StartFolder(const std::string& folder);

private:
    std::function<void(int)> m_help;
};

// The folder picker's answer for a folder that may not exist yet: an existing folder is taken;
// for a missing one the user is asked whether to create it, and it is taken once it was made.
// False keeps the picker open (the user declined, or the folder could not be made, which is
// reported).
bool AcceptPickedFolder(const std::string& folder);

// Presses the default button of a dialog the way the Enter key would.
void PressDefaultButton(QWidget* window);

} // namespace zeb
