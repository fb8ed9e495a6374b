/*
 * TEditForm is the modal dialog that edits one respondent. It has six formatted fields, three
 * buttons that open the administration, the response editor and the scale editor, and a
 * Yes/No/Abort panel. Field text is converted between the widgets' UTF-8 and the record's CP1252
 * on each load and sync. Work() copies the fields into m_work before any read, so IsModified,
 * CaptionText and StoreRecord see what is typed. While editing, focus changes count toward an
 * autosave of the whole work, including any open sub-editor's contents, into a backup CSV that is
 * reserved at construction. done() checks the record before closing and, on refusal, moves the
 * focus to the field the check names.
 */
#include "windows/EditForm.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "ui/DialogHints.h"
#include "store/Export.h"
#include "store/ImportExport.h"
#include "ui/ActionPanel.h"
#include "ui/ErrorDisplay.h"
#include "ui/FEdit.h"
#include "windows/AdministrationRunner.h"
#include "windows/ResponseChoice.h"
#include "windows/ResponseEditForm.h"
#include "windows/ScaleEditForm.h"
#include "windows/SelectOnEntry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace zeb {

namespace {


// Record text is CP1252 bytes and the widgets hold UTF-8, so each field passes through these two
// conversions on load and on sync.
QString FromRecord(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
std::string ToRecord(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

} // namespace

// A function-local static shared by every TEditForm, so the count of focus changes carries over
// from one dialog to the next.
int& TEditForm::AutosaveCounter()
{
    static int counter = 0;
    return counter;
}

TEditForm::TEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral(" Edit Respondent Information"));
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    int row = 0;
    auto addEdit = [&](const char* name, const QString& label, const QString& hint, const QString& format, int maxLength) {
        auto* edit = new TFEdit(fields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetFormat(format);
        edit->SetMaxLength(maxLength);
        SetHint(edit, hint);
        auto* caption = new QLabel(label, fields);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        // The width is 3/4 of the width of min(maxLength, 25) 'W's plus 16 pixels. For example,
        // the two-character age field measures "WW", while a name field stops at 25 Ws.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(std::min(maxLength, 25), 'W')) * 3 / 4 + 16);
        SelectTextOnEntry(edit);
        ++row;
        return edit;
    };
    m_lastName = addEdit("LastNameEdit", "&Last name", "Enter/edit respondent's last name (maximum 25 characters)", "X",
                         static_cast<int>(TEditRecord::NameLength));
    m_firstName = addEdit("FirstNameEdit", "&First name", "Enter/edit respondent's first name (maximum 25 characters)",
                          "X", static_cast<int>(TEditRecord::NameLength));
    m_middleName = addEdit("MiddleNameEdit", "&Middle name",
                           "Enter/edit respondent's middle name (maximum 25 characters)", "X",
                           static_cast<int>(TEditRecord::NameLength));
    m_idNumber = addEdit("IDNumberEdit", "&ID number", "Enter/edit respondent's ID number (maximum 15 digits)", "9",
                         static_cast<int>(TEditRecord::IDLength));
    m_gender = addEdit("GenderEdit", "&Gender", "Enter/edit respondent's gender (M or F)", "G", 1);
    m_age = addEdit("AgeEdit", "&Age", "Enter/edit respondent's age", "99", 2);
    // The one-character gender field takes the age field's fixed width rather than its own smaller
    // one.
    m_gender->setFixedWidth(m_age->width());

    auto named = [](QPushButton* button, const char* name, const QString& hint) {
        button->setObjectName(QString::fromLatin1(name));
        SetHint(button, hint);
        // Auto-default is off for every button made here, so only Yes, made default below, answers
        // Enter.
        button->setAutoDefault(false);
        return button;
    };
    auto makeButton = [&named](const char* name, const QString& caption, const QString& hint, QWidget* parent) {
        return named(new QPushButton(caption, parent), name, hint);
    };
    auto* collect = new QWidget;
    auto* collectLayout = new QHBoxLayout(collect);
    m_administer = makeButton("AdministerButton", "A&dminister", "Administer the test", collect);
    m_responseButton = makeButton("ResponseButton", "Edit &Responses", "Enter/edit test responses", collect);
    m_scaleButton = makeButton("ScaleButton", "Edit &Scale Scores", "Enter/edit scale scores", collect);
    for (QPushButton* button : {m_administer, m_responseButton, m_scaleButton})
        collectLayout->addWidget(button);
    // Only Administer's handler is wrapped. An error from the administration is shown in the
    // dialog's font and the dialog stays open.
    connect(m_administer, &QPushButton::clicked, this, [this] {
        try {
            AdministerButtonClick();
        } catch (...) {
            ShowException(std::current_exception(), font());
        }
    });
    connect(m_responseButton, &QPushButton::clicked, this, &TEditForm::ResponseButtonClick);
    connect(m_scaleButton, &QPushButton::clicked, this, &TEditForm::ScaleButtonClick);

    m_actionPanel = new TActionPanel;
    m_actionPanel->SetHeading(QStringLiteral("Save changes?"));
    m_yes = named(m_actionPanel->AddButton(QStringLiteral("&Yes")), "YesButton", "Save changes");
    m_no = named(m_actionPanel->AddButton(QStringLiteral("&No")), "NoButton", "Do not save changes");
    m_abort = named(m_actionPanel->AddButton(QStringLiteral("Abort")), "AbortButton", "Abort all changes");
    m_yes->setDefault(true);
    // Yes starts disabled. The idle pass sets it from IsModified() while this dialog is the active
    // window.
    m_yes->setEnabled(false);
    connect(m_yes, &QPushButton::clicked, this, [this] { done(ResultYes); });
    // No and Abort first back up any unsaved change (NoButtonClick), then request their own
    // result; done() may still refuse to close.
    connect(m_no, &QPushButton::clicked, this, [this] {
        NoButtonClick();
        done(ResultNo);
    });
    connect(m_abort, &QPushButton::clicked, this, [this] {
        AbortButtonClick();
        done(ResultAbort);
    });

    auto* left = new QVBoxLayout;
    left->addWidget(fields);
    left->addWidget(collect);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_actionPanel);
    // The dialog takes its layout's size, so hiding Abort for a single respondent shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Abort stays hidden until the caller says several respondents are being edited.
    SetSeveral(false);

    // The backup file is reserved now (made empty), so that the name is this dialog's alone.
    const TDefaults& settings = Settings();
    // With backups off the name stays empty. Autosave then returns at once, and the destructor
    // removes nothing.
    if (settings.BackupEnabled)
        m_backupName = UniqueBackupName(settings.ImportDir, "BK", ".CSV");

    // Both the idle handler and the focusChanged connection capture this dialog; the destructor
    // drops both first.
    m_idle = std::make_unique<ScopedIdleHandler>([this] { return IdlePass(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { FocusChanged(); });
}

TEditForm::~TEditForm()
{
    // Both hooks are dropped before anything else, so neither can call into a dialog that is being
    // destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    m_idle.reset();
    if (m_backupName.empty())
        return;
    // A backup of nothing that differs from the record is of no use; one that does is kept
    // (unless nothing was ever written to it).
    if (!IsModified())
        std::remove(m_backupName.c_str());
    else
        DeleteIfEmpty(m_backupName);
}

void TEditForm::SetSeveral(bool several)
{
    m_several = several;
    m_abort->setVisible(several);
}

// Only the six text fields go into widgets. Responses and scale scores stay in m_work until a
// sub-editor loads them.
void TEditForm::LoadRecord(const TRespData& record)
{
    m_work.LoadRecord(record);
    m_lastName->setText(FromRecord(m_work.Fields.LastName));
    m_firstName->setText(FromRecord(m_work.Fields.FirstName));
    m_middleName->setText(FromRecord(m_work.Fields.MiddleName));
    m_idNumber->setText(FromRecord(m_work.Fields.IDNumber));
    m_gender->setText(FromRecord(m_work.Fields.Gender));
    m_age->setText(FromRecord(m_work.Fields.Age));
}

// Called through Work(); without it m_work would still hold the field text as it was loaded.
void TEditForm::SyncFields()
{
    m_work.Fields.LastName = ToRecord(m_lastName->text());
    m_work.Fields.FirstName = ToRecord(m_firstName->text());
    m_work.Fields.MiddleName = ToRecord(m_middleName->text());
    m_work.Fields.IDNumber = ToRecord(m_idNumber->text());
    m_work.Fields.Gender = ToRecord(m_gender->text());
    m_work.Fields.Age = ToRecord(m_age->text());
}

TEditRecord& TEditForm::Work()
{
    SyncFields();
    return m_work;
}

bool TEditForm::IsModified() { return Work().IsModified(); }

std::string TEditForm::CaptionText() { return Work().CaptionText(); }

void TEditForm::StoreRecord(TRespData& record) { Work().StoreRecord(record); }

// `answers` is non-null only from the administration's autosave callback, which passes answers
// that are not yet in m_work.
void TEditForm::Autosave(const std::string* answers)
{
    if (m_backupName.empty())
        return;
    // The work as it stands, the open sub-editor's contents included.
    TEditRecord snapshot = Work();
    if (answers)
        snapshot.Responses = *answers;
    else if (m_responseEditor)
        snapshot.Responses = m_responseEditor->GetResponses();
    if (m_scaleEditor)
        snapshot.ScaleScores = m_scaleEditor->GetScores();
    TRespData record;
    snapshot.StoreRecord(record);
    // Written beside the backup and put in its place in one step that reaches the disk, so that a
    // crash or a power cut (in the middle of an administration, say) leaves the last whole backup.
    const std::string part = m_backupName + ".part";
    try {
        std::unique_ptr<TExport> exporter = NewExport(FileTypeComma);
        exporter->Open(part);
        exporter->WriteRespondent(record);
        exporter->Close();
        ReplaceFileDurably(part, m_backupName);
    } catch (const std::exception&) {
        // The backup is best effort: a folder that cannot be written does not stop the editing.
        std::remove(part.c_str());
    }
}

// Yes/No are refreshed only while this dialog is active. Every stacked override cursor is cleared,
// not just the top one.
bool TEditForm::IdlePass()
{
    if (QApplication::activeWindow() == this)
        TActionPanel::ShowYesWhileChanged(m_yes, m_no, IsModified());
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    return true;
}

// The counter counts only while the hooks are on and the work differs from the record. With
// AutosavePeriod 5, the sixth counted focus change autosaves and the count restarts at 0.
void TEditForm::FocusChanged()
{
    if (!m_hooksOn || !IsModified())
        return;
    int& counter = AutosaveCounter();
    if (++counter > AutosavePeriod) {
        counter = 0;
        Autosave();
    }
}

// Setting the counter to the period makes the increment in FocusChanged exceed it, so a modified
// record is saved now.
void TEditForm::NoButtonClick()
{
    // An unsaved change is backed up at once.
    AutosaveCounter() = AutosavePeriod;
    FocusChanged();
}

void TEditForm::AbortButtonClick() { NoButtonClick(); }

// The Restore guard re-enables the hooks, the button and the cursor on every exit, including an
// early false return or an exception.
bool TEditForm::AdministerButtonClick()
{
    m_administer->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The administration saves its answers itself after every step; the focus hook pauses.
    m_hooksOn = false;
    struct Restore {
        TEditForm* form;
        ~Restore()
        {
            form->m_hooksOn = true;
            form->m_administer->setEnabled(true);
            QGuiApplication::restoreOverrideCursor();
        }
    } restore{this};

    AdministrationRequest request;
    request.answers = Work().Responses;
    request.scriptFile = AdministrationScriptFile(Settings().AdminLanguage);
    request.itemCount = ItemCount;
    request.autosave = [this](const std::string& answers) { Autosave(&answers); };
    const std::optional<std::string> answers = RunAdministration(request);
    // No administration ran, so the work keeps its earlier responses.
    if (!answers)
        return false;
    std::string responses = *answers;
    // The answers are padded with NoResponse or cut to ItemCount. For example, 3 answers with
    // ItemCount 10 gain 7 NoResponse entries.
    responses.resize(ItemCount, NoResponse);
    m_work.Responses = responses;
    Autosave();
    return true;
}

void TEditForm::ResponseButtonClick()
{
    m_responseButton->setEnabled(false);
    TResponseEditForm editor(this);
    // This pointer refers to the stack editor only while exec() runs, so an autosave meanwhile
    // includes the editor's current responses. It is cleared before the editor goes out of scope.
    m_responseEditor = &editor;
    editor.setWindowTitle(QStringLiteral("Edit responses: ") + FromRecord(CaptionText()));
    editor.SetChoices(TResponseChoice::Standard);
    editor.LoadResponses(m_work.Responses);
    // Only Yes carries the edited responses back; any other close discards them.
    if (editor.exec() == TResponseEditForm::ResultYes)
        m_work.Responses = editor.GetResponses();
    m_responseEditor = nullptr;
    m_responseButton->setEnabled(true);
    TakeBackTheFocus();
}

void TEditForm::ScaleButtonClick()
{
    m_scaleButton->setEnabled(false);
    TScaleEditForm editor(this);
    // As with responses, an autosave while this editor is open takes its current scores.
    m_scaleEditor = &editor;
    editor.setWindowTitle(QStringLiteral("Edit scale scores: ") + FromRecord(CaptionText()));
    editor.LoadScores(m_work.ScaleScores);
    if (editor.exec() == TScaleEditForm::ResultYes)
        m_work.ScaleScores = editor.GetScores();
    m_scaleEditor = nullptr;
    m_scaleButton->setEnabled(true);
    TakeBackTheFocus();
}

void TEditForm::TakeBackTheFocus()
{
    // A sub-editor that closed together with its last question leaves some window managers
    // without a window to give the keyboard to; this dialog takes it back.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TEditForm::FocusField(EditFocus focus)
{
    TFEdit* edit = nullptr;
    switch (focus) {
    case EditFocus::LastName: edit = m_lastName; break;
    case EditFocus::FirstName: edit = m_firstName; break;
    case EditFocus::MiddleName: edit = m_middleName; break;
    case EditFocus::IDNumber: edit = m_idNumber; break;
    case EditFocus::Gender: edit = m_gender; break;
    case EditFocus::Age: edit = m_age; break;
    // Responses has no field of its own, so the response editor is opened instead; None leaves the
    // focus where it is.
    case EditFocus::Responses: ResponseButtonClick(); return;
    case EditFocus::None: return;
    }
    edit->setFocus();
}

// Escape and the close box press Abort when several respondents are edited, else No, so the backup
// and done() run as for a click.
void TEditForm::reject()
{
    (m_several ? m_abort : m_no)->click();
}

void TEditForm::done(int result)
{
    // The hooks are off during the close checks, so no focus change in between triggers an
    // autosave.
    m_hooksOn = false;
    bool allowed = true;
    EditFocus focus = EditFocus::None;
    if (result == ResultYes) {
        const TEditRecord::CloseCheck check = Work().CloseQueryYes();
        allowed = check.allowed;
        focus = check.focus;
        // What is saved is in the backup file as well, in case the store refuses it.
        if (allowed)
            Autosave();
    } else {
        allowed = Work().CloseQueryOther();
    }
    m_hooksOn = true;
    // A refused close keeps the dialog open and puts the focus where the check points.
    if (!allowed) {
        FocusField(focus);
        return;
    }
    QDialog::done(result);
}

} // namespace zeb
