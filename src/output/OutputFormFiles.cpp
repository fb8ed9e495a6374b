// The Output window's file commands: New, Open, Save, Save as, Insert file and Clear.

#include "output/OutputForm.h"

#include "output/OutputTextEdit.h"
#include "output/OutputUnits.h"
#include "output/Rtf.h"
#include "output/TextFiles.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/Interaction.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace zeb::output {

namespace {

constexpr int InvalidTypeHelp = 1125;
constexpr int MissingFileHelp = 1115;
constexpr int InsertTypeHelp = 1140;
constexpr int DiskFullError = 2511;
constexpr int StreamError = 2512;

// Each filter is a run of "label|pattern" pairs. Save offers RTF and TXT, Open offers both, and
// Insert offers only RTF, which matches the extension check each command makes after its dialog.
const char* const SaveFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";
const char* const OpenFilter = "RTF Files|*.RTF|Text Files|*.TXT";
const char* const InsertFilter = "RTF Files|*.RTF";

// Every command compares this against ".RTF" and ".TXT", so "Report.rtf" and "REPORT.RTF" are
// treated alike.
std::string Extension(const std::string& name)
{
    return UpperCase(ExtractFileExt(name));
}

// The name with ".RTF" when it has no extension and the output folder when it has no folder.
std::string CompleteName(std::string name)
{
    // The extension is added before the folder, so a typed "summary" becomes the output folder
    // plus "summary.RTF".
    if (ExtractFileExt(name).empty())
        name += ".RTF";
    if (ExtractFileDir(name).empty())
        name = IncludeBackslash(Settings().OutputDir) + name;
    return name;
}

// On a file system that tells letter cases apart, an existing file whose extension differs
// only in case ("report.rtf" for "report.RTF") is the one meant.
std::string ExistingName(const std::string& name)
{
    // An exact match wins without reading the folder.
    if (FileExists(name))
        return name;
    const QFileInfo info(FromUtf8(name));
    const QString base = info.completeBaseName();
    const QString extension = info.suffix();
    const QDir folder = info.dir();
    // The folder is listed only when the exact name is missing. The first entry with the same base
    // name and a suffix equal apart from case is taken. When none matches, the name comes back
    // unchanged and the caller's existence check reports it.
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString& entry : entries) {
        const QFileInfo candidate(entry);
        if (candidate.completeBaseName() == base && candidate.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            return ToUtf8(folder.filePath(entry));
    }
    return name;
}

// Reads a document file in at the cursor: its RTF, or its text when it holds none. Returns the
// page margins an RTF file gives. Throws 2512 with the system's reason when it cannot be read.
std::optional<PageMargins> InsertDocumentFile(const std::string& name, QTextCursor& cursor,
                                              const QTextCharFormat& textFormat)
{
    QFile file(FromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        throw ZebError(StreamError, "Error reading " + name + ": " + ToUtf8(file.errorString()));
    const QByteArray bytes = file.readAll();
    // The whole file is read once to test its content. RTF is parsed from these bytes, and only
    // RTF yields margins. Any other content is reopened by name through InsertTextFile.
    if (LooksLikeRtf(bytes))
        return ReadRtf(bytes, cursor).margins;
    InsertTextFile(name, cursor, textFormat);
    return std::nullopt;
}

} // namespace

// The error a failed save raises: a full disk by its own number, anything else with the
// file system's words.
ZebError SaveError(const std::string& name, QFileDevice::FileError error, const QString& reason)
{
    // Either a ResourceError or a reason mentioning "No space left" counts as a full disk and gets
    // 2511. Every other failure gets 2512 with the system's text.
    if (error == QFileDevice::ResourceError || reason.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
        return ZebError(DiskFullError, "Error saving to " + name + ": Disk full");
    return ZebError(StreamError, "Error saving to " + name + ": " + ToUtf8(reason));
}

void TOutputForm::WriteDocumentFile(const std::string& name, bool text)
{
    // For TXT the document's plain text is written, and for everything else its RTF.
    const QByteArray bytes = text ? PlainText(*m_edit->document()) : WriteRtf(*m_edit->document());
    // Written beside the target and renamed over it, so that a failure never leaves a
    // half-written document behind.
    QSaveFile file(FromUtf8(name));
    if (!file.open(QIODevice::WriteOnly))
        throw SaveError(name, file.error(), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The error and reason are taken before cancelWriting, so the thrown error describes the
        // failed write. Cancelling leaves the existing target untouched.
        const QFileDevice::FileError error = file.error();
        const QString reason = file.errorString();
        file.cancelWriting();
        throw SaveError(name, error, reason);
    }
    if (!file.commit())
        throw SaveError(name, file.error(), file.errorString());
}

bool TOutputForm::Save(bool ask, bool force, bool saveAs)
{
    // A named file goes into the recent list on every call, even when nothing is then saved.
    if (m_fileName != Untitled)
        Settings().AddRecentOutputFile(m_fileName);
    // An unchanged document counts as saved unless force is set, so New and Open go on without
    // asking.
    if (!force && !ReportChanged())
        return true;
    if (ask) {
        const MessageResult answer =
            ShowMessage(MessageType::Warning,
                        "Output window has been modified. Do you wish to save " + m_fileName + "?",
                        ButtonYes | ButtonNo | ButtonCancel);
        // Cancel returns false and stops the caller. No returns true, so the caller goes on and
        // the changes are dropped.
        if (answer == MessageResult::Cancel)
            return false;
        if (answer != MessageResult::Yes)
            return true;
    }
    std::string name = m_fileName;
    // The dialog appears for Save as or an untitled window. Dismissing it returns false as a
    // cancel would.
    if (saveAs || m_fileName == Untitled) {
        FileRequest request;
        request.mode = FileRequest::Mode::Save;
        request.title = saveAs ? "Save output as" : "Save output";
        request.filter = SaveFilter;
        request.folder = Settings().OutputDir;
        request.fileName = m_fileName;
        request.defaultExtension = "RTF";
        request.promptOverwrite = true;
        const std::optional<std::string> chosen = CurrentInteraction().ChooseFile(request);
        if (!chosen)
            return false;
        name = *chosen;
    }
    name = CompleteName(name);
    const std::string extension = Extension(name);
    // A wrong extension is refused before anything is written, and the window's name and changed
    // flag stay as they were.
    if (extension != ".RTF" && extension != ".TXT") {
        ShowMessage(MessageType::Error, name + " is an invalid file type. Only RTF and TXT files are supported.",
                    ButtonOk | ButtonHelp, InvalidTypeHelp);
        return false;
    }
    try {
        WaitCursor wait;
        WriteDocumentFile(name, extension == ".TXT");
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
    // The name, flag and caption change only after a successful write. A failed save keeps the old
    // name, and the document stays marked as changed.
    m_fileName = name;
    SetReportChanged(false);
    UpdateCaption();
    return true;
}

void TOutputForm::Clear()
{
    m_edit->document()->clear();
    PrepareOutput(nullptr);
}

void TOutputForm::New(const std::string& name)
{
    // Open does the same: if the user cancels or the save fails, the window is left as it is.
    if (!Save(true, false, false))
        return;
    Clear();
    // An empty name gives Untitled. Any other name is completed as in Save, for example "notes"
    // becomes the output folder plus "notes.RTF".
    m_fileName = name.empty() ? std::string(Untitled) : CompleteName(name);
    SetReportChanged(false);
    UpdateCaption();
}

QTextCharFormat TOutputForm::InsertionFormat() const
{
    const TFontSetting& font = Settings().OutputFont;
    CharacterValues values;
    values.face = font.Name;
    // A size of zero or less falls back to 12 points.
    values.points = font.Size > 0 ? font.Size : 12;
    values.bold = font.Bold;
    values.italic = font.Italic;
    values.colour = font.Color;
    return CharacterFormat(values);
}

void TOutputForm::LoadDocumentFile(const std::string& name)
{
    WaitCursor wait;
    QTextCursor cursor(m_edit->document());
    const QTextCharFormat format = InsertionFormat();
    // Both the cursor and its block take the report font, so lines read from a text file use it.
    cursor.setCharFormat(format);
    cursor.setBlockCharFormat(format);
    // A TXT name is always read as text. Any other name goes through InsertDocumentFile, which
    // still reads text when the bytes are not RTF.
    if (Extension(name) == ".TXT") {
        // A text file is read block by block with painting off, and painting comes back on
        // also after an error.
        PaintOff();
        try {
            InsertTextFile(name, cursor, format);
        } catch (...) {
            PaintOn();
            throw;
        }
        PaintOn();
        Refresh();
    } else if (const std::optional<PageMargins> margins = InsertDocumentFile(name, cursor, format)) {
        SetPageMargins(m_edit->document(), *margins);
    }
    // The caret goes back to the start, and typing continues in the report font rather than the
    // last character format loaded.
    QTextCursor start(m_edit->document());
    m_edit->setTextCursor(start);
    m_edit->setCurrentCharFormat(format);
}

void TOutputForm::Open(const std::string& requested)
{
    if (!Save(true, false, false))
        return;
    std::string name = requested;
    // A name chosen in the dialog is used as chosen. A typed name without an extension gets
    // ".RTF".
    if (name.empty()) {
        FileRequest request;
        request.mode = FileRequest::Mode::Open;
        request.title = "Open existing output file";
        request.filter = OpenFilter;
        request.folder = Settings().OutputDir;
        request.mustExist = true;
        const std::optional<std::string> chosen = CurrentInteraction().ChooseFile(request);
        if (!chosen)
            return;
        name = *chosen;
    } else if (ExtractFileExt(name).empty()) {
        name += ".RTF";
    }
    const std::string extension = Extension(name);
    if (extension != ".RTF" && extension != ".TXT") {
        ShowMessage(MessageType::Error, name + " is an invalid file type. Only TXT and RTF files are supported.",
                    ButtonOk | ButtonHelp, InvalidTypeHelp);
        return;
    }
    // Only a typed name gets the output folder, the case-insensitive match and the existence
    // check. The dialog is asked for an existing file instead.
    if (!requested.empty()) {
        if (ExtractFileDir(name).empty())
            name = IncludeBackslash(Settings().OutputDir) + name;
        name = ExistingName(name);
        if (!FileExists(name)) {
            ShowMessage(MessageType::Error, name + " does not exist.", ButtonOk | ButtonHelp, MissingFileHelp);
            return;
        }
    }
    // The document is cleared before loading. After a load error it keeps whatever was read, but
    // the window keeps its old file name.
    Clear();
    try {
        LoadDocumentFile(name);
    } catch (const std::exception& error) {
        ReportError(error);
        return;
    }
    m_fileName = name;
    SetReportChanged(false);
    UpdateCaption();
}

void TOutputForm::InsertFile()
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = "Insert File";
    request.filter = InsertFilter;
    request.folder = Settings().OutputDir;
    request.mustExist = true;
    const std::optional<std::string> chosen = CurrentInteraction().ChooseFile(request);
    if (!chosen)
        return;
    const std::string name = *chosen;
    if (Extension(name) != ".RTF") {
        ShowMessage(MessageType::Error, name + " is an invalid file type. Only RTF files are supported.",
                    ButtonOk | ButtonHelp, InsertTypeHelp);
        return;
    }
    try {
        WaitCursor wait;
        // The file goes in at the caret, which ends up after the inserted text. Returned margins
        // are ignored, so the page margins stay.
        QTextCursor cursor = m_edit->textCursor();
        InsertDocumentFile(name, cursor, InsertionFormat());
        m_edit->setTextCursor(cursor);
    } catch (const std::exception& error) {
        ReportError(error);
        return;
    }
    // An untitled window takes the inserted file's name, so a later Save writes to that file
    // without asking.
    if (m_fileName == Untitled) {
        m_fileName = name;
        UpdateCaption();
    }
    // Inserting always marks the document changed.
    SetReportChanged(true);
}

} // namespace zeb::output
