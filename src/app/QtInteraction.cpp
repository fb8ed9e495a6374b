/*
 * Carries the program's message and file requests out through Qt dialogs. ShowMessage builds a
 * QMessageBox from a MessageRequest: it maps button flags through the Buttons table to standard
 * buttons and maps the clicked button back to a MessageResult, keeping the box open while Help is
 * pressed. ChooseFile and ChooseFolder use Qt's non-native file dialog through two subclasses
 * whose accept() overrides let a typed name match a file in any letter case, or create a missing
 * folder. NameFilters and StartFolder prepare those dialogs, and PressDefaultButton lets an
 * unattended run answer whichever dialog is active.
 */
#include "QtInteraction.h"

#include "engine/FileLayer.h"

#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace zeb {

namespace {

// Links one button flag to its Qt standard button and to the answer it gives; ShowMessage searches
// the table in both directions.
struct ButtonInfo {
    MessageButton button;
    QMessageBox::StandardButton standard;
    MessageResult result;
};

// In the order the buttons stand in a message box.
const ButtonInfo Buttons[] = {
    {ButtonYes, QMessageBox::Yes, MessageResult::Yes},
    {ButtonNo, QMessageBox::No, MessageResult::No},
    {ButtonOk, QMessageBox::Ok, MessageResult::Ok},
    {ButtonCancel, QMessageBox::Cancel, MessageResult::Cancel},
    {ButtonAbort, QMessageBox::Abort, MessageResult::Abort},
    {ButtonRetry, QMessageBox::Retry, MessageResult::Retry},
    {ButtonIgnore, QMessageBox::Ignore, MessageResult::Ignore},
    {ButtonAll, QMessageBox::YesToAll, MessageResult::All},
};

// When MessageTitle gives an empty text, the caption is the application name.
QString Caption(const MessageRequest& request)
{
    const std::string title = MessageTitle(request);
    return title.empty() ? QApplication::applicationName() : QString::fromStdString(title);
}

QMessageBox::Icon Icon(MessageType type)
{
    switch (type) {
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    // Plain breaks out to the NoIcon return below.
    case MessageType::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// Turns each letter that has a case into a bracket class, so "*.csv" becomes "*.[Cc][Ss][Vv]" and
// matches "x.CSV" too. Wildcards, dots and letters without case pass through unchanged.
QString AnyCasePattern(const QString& pattern)
{
    QString any;
    for (const QChar c : pattern) {
        // The upper/lower test skips letters without case, which would otherwise get a class of
        // one letter twice.
        if (c.isLetter() && c.toLower() != c.toUpper())
            any += QStringLiteral("[%1%2]").arg(c.toUpper(), c.toLower());
        else
            any += c;
    }
    return any;
}

// The folder picker: the user may type the name of a folder that does not exist yet, and is
// offered to create it.
class FolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // Returning without calling the base accept keeps the picker open, so the user can choose
        // again after declining or after a failed creation.
        if (!chosen.isEmpty() && !AcceptPickedFolder(chosen.first().toStdString()))
            return;
        QFileDialog::accept();
    }
};

// The file chooser for opening: a name typed without its extension takes the default one, and the
// extension then matches a file's whatever its letter case ("staff" finds "staff.csv" where the
// default extension is "CSV"), as the program's own files are named in capitals and a user's
// often are not.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Stays empty unless accept() found a case variant; ChooseFile prefers it over
    // selectedFiles().
    QString Found() const { return m_found; }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // A variant is looked for only in ExistingFile mode with one selected name that is not a
        // folder; every other case goes to QFileDialog's own check.
        if (fileMode() == QFileDialog::ExistingFile && chosen.size() == 1 && !QFileInfo(chosen.first()).isDir()) {
            const std::string variant = engine::ExistingCaseVariant(chosen.first().toStdString());
            if (FileExists(variant) && !DirectoryExists(variant)) {
                m_found = QString::fromStdString(variant);
                // Calls QDialog::accept directly to skip QFileDialog::accept, whose existence
                // check would refuse the name as typed, such as "staff" when the file is
                // "staff.csv".
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString m_found;
};

} // namespace

// An empty name is refused without asking. Success is judged afterwards by DirectoryExists rather
// than by the error code; when the code is clear but no folder exists, the reason given is that
// the path is not a folder.
bool AcceptPickedFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    if (DirectoryExists(folder))
        return true;
    const std::string question = "The folder " + folder + " does not exist.\nDo you want to create it?";
    if (ShowMessage(MessageType::Confirmation, question, ButtonYes | ButtonNo) != MessageResult::Yes)
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!DirectoryExists(folder)) {
        const std::string reason = error ? error.message() : std::string("it is not a folder");
        ShowMessage(MessageType::Error, "The folder " + folder + " could not be created: " + reason, ButtonOk);
        return false;
    }
    return true;
}

QString QtInteraction::StartFolder(const std::string& folder)
{
    // An empty setting names the current folder, which is the program's own: no place to
    // look for a user's files.
    const QString path = QString::fromStdString(folder);
    // A setting that names a missing folder also falls back to the home folder. absolutePath
    // resolves a relative setting against the current directory.
    if (path.isEmpty() || !QDir(path).exists())
        return QDir::homePath();
    return QDir(path).absolutePath();
}

MessageResult QtInteraction::ShowMessage(const MessageRequest& request)
{
    // The answer the default button gives, taken from DefaultResult. It is also the last resort
    // when a close finds no cancel-like button.
    const MessageResult fallback = DefaultResult(request.buttons);
    QMessageBox box(Icon(request.type), Caption(request), QString::fromStdString(ShownText(request.text)),
                    QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Message"));
    box.setProperty("helpContext", request.helpContext);
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Buttons are added in table order whatever order the flags were combined in. ButtonAll reuses
    // YesToAll with its text changed to "&All".
    for (const ButtonInfo& info : Buttons) {
        if (!(request.buttons & info.button))
            continue;
        QAbstractButton* button = box.addButton(info.standard);
        if (info.button == ButtonAll)
            button->setText(QStringLiteral("&All"));
        if (info.result == fallback)
            defaultButton = info.standard;
    }
    QPushButton* help = nullptr;
    // Help stays outside the table, so a Help click matches no ButtonInfo and is handled inside
    // the loop.
    if (request.buttons & ButtonHelp)
        help = box.addButton(QMessageBox::Help);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Each pass shows the same box again; only a real answer or a close leaves the loop.
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // Help opens the topic and leaves the question open: the box comes back first, so that
        // the help viewer opens above it and can be read while the question waits.
        if (help && clicked == help) {
            // The queued call has the box as its context, so it is dropped if the box is destroyed
            // first. With no handler set, Help only reopens the box.
            if (m_help)
                QTimer::singleShot(0, &box, [this, context = request.helpContext] { m_help(context); });
            continue;
        }
        // A null or non-standard clicked button gives NoButton, which no table entry holds, so the
        // search falls through to the close handling below.
        const auto standard = box.standardButton(clicked);
        for (const ButtonInfo& info : Buttons)
            if (info.standard == standard)
                return info.result;
        // Closed by Escape or the close box: the cancel-like answer.
        if (request.buttons & ButtonCancel) return MessageResult::Cancel;
        // Cancel is preferred, then No, then Abort, then the default answer; a Yes/No box that is
        // closed answers No.
        if (request.buttons & ButtonNo) return MessageResult::No;
        if (request.buttons & ButtonAbort) return MessageResult::Abort;
        // Reached only when the box offers none of Cancel, No or Abort.
        return fallback;
    }
}

QStringList QtInteraction::NameFilters(const std::string& filter)
{
    QStringList filters;
    // Reads fields 1 and 2, then 3 and 4, and so on as description and patterns. "CSV
    // files|*.csv|All|*.*" gives "CSV files (*.[Cc][Ss][Vv])" and "All (*.*)". The loop stops at
    // the first pair where both fields are empty.
    for (int i = 1;; i += 2) {
        const std::string description = ExtractField(filter, '|', i);
        const std::string patterns = ExtractField(filter, '|', i + 1);
        if (description.empty() && patterns.empty())
            break;
        QStringList any;
        // Patterns are split on ';', trimmed, then joined with spaces inside the parentheses.
        for (const QString& pattern : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts))
            any << AnyCasePattern(pattern.trimmed());
        // The description is shown as written; the patterns behind it match any letter case.
        filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(description), any.join(' '));
    }
    return filters;
}

std::optional<std::string> QtInteraction::ChooseFile(const FileRequest& request)
{
    OpenFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                          StartFolder(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) {
        // A name typed without an extension takes that of the chosen file type; a type of many
        // extensions ("*.*") gives the dialog's default extension.
        const QString fallback = QString::fromStdString(request.defaultExtension);
        dialog.setDefaultSuffix(fallback);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, filters, fallback, filter = request.filter](const QString& chosen) {
                             // The chosen filter's position finds its patterns again in the raw
                             // filter text: position 0 reads field 2, and position 1 reads field
                             // 4.
                             const QString patterns =
                                 QString::fromStdString(ExtractField(filter, '|', 2 * int(filters.indexOf(chosen)) + 2));
                             // Only a single plain "*.ext" counts: "*.csv" gives the suffix "csv",
                             // while "*.*", "*.c?v" or "*.csv;*.txt" fall back to the request's
                             // default extension.
                             const bool single = patterns.startsWith(QStringLiteral("*.")) && !patterns.contains(';') &&
                                                 !patterns.mid(2).contains('*') && !patterns.mid(2).contains('?');
                             dialog.setDefaultSuffix(single ? patterns.mid(2) : fallback);
                         });
    }
    if (request.mode == FileRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog asks before overwriting only when the request sets promptOverwrite.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Without mustExist, an open dialog takes any name, and the case-variant lookup in
        // OpenFileDialog does not run.
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A case variant found at accept wins over the name as typed.
    if (!dialog.Found().isEmpty())
        return dialog.Found().toStdString();
    if (dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtInteraction::ChooseFolder(const std::string& title, const std::string& folder)
{
    FolderDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), StartFolder(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // A cancelled dialog and an empty selection both give no folder; FolderDialog::accept has
    // already checked or created the folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void PressDefaultButton(QWidget* window)
{
    // A message box with a default button is clicked directly, so the answer is that button's.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        if (QPushButton* button = box->defaultButton()) {
            button->click();
            return;
        }
    }
    // Otherwise a Return press and release go to the focused widget, or to the window itself.
    // postEvent takes ownership of each event, and they are handled later in the event loop rather
    // than during this call.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}

} // namespace zeb
