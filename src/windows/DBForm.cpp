/*
 * The database window: a respondent list shown over the model of a TRespondentDatabase, an action
 * panel with Add, Edit, Delete and Report plus a Sort panel, and a status line. Every button and
 * operation runs through Guarded or Shown, so the file label, button states and status are
 * refreshed after it. IdleUpdate and a timer keep the list in step with changes made elsewhere.
 * The form also answers the database's prompts: confirmations, editing, administration, progress
 * and errors.
 */
#include "windows/DBForm.h"

#include "platform/Defaults.h"
#include "reports/dialogs/ConfirmForm.h"
#include "ui/DialogHints.h"
#include "reports/dialogs/ReportTypeForm.h"
#include "ui/ActionPanel.h"
#include "ui/CommandBoundary.h"
#include "ui/Idle.h"
#include "windows/DBFindDialog.h"
#include "windows/EditForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zeb {

namespace {

constexpr int ActionPanelWidth = 150;
constexpr int Margin = 10;

// A label's text shows "&" as the mnemonic marker: a literal one in a file name is doubled.
QString LabelText(const std::string& prefix, const std::string& name)
{
    // A file named "A&B.DB" becomes "A&&B.DB", so the label shows one ampersand and gains no stray
    // mnemonic.
    return QString::fromStdString(prefix) + QString::fromStdString(name).replace('&', QStringLiteral("&&"));
}

} // namespace

TDBForm::TDBForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBForm"));
    setWindowTitle(QString::fromLatin1(Caption));
    setProperty("helpContext", HelpContext);
    setMinimumSize(360, 340);
    // The window itself holds the focus while its list is disabled (no database open), so that
    // it stays the active child rather than passing the focus to the other window.
    setFocusPolicy(Qt::StrongFocus);

    // The database gets this form by reference, for the prompt methods at the end of this file,
    // and as its Qt parent.
    m_database = new TRespondentDatabase(*this, this);
    m_status = new QLabel(this);
    // Another workstation's changes are looked for at the program's idle moments, which follow
    // input; a program left alone has none, so while a database is open one is asked for now
    // and then.
    auto* changeCheck = new QTimer(this);
    connect(changeCheck, &QTimer::timeout, this, [this] {
        if (m_database->IsOpen())
            IdleDriver::Instance().RequestPass();
    });
    changeCheck->start(ChangeCheckMs);
    // The status text comes only from the database's signal; UpdateStatus just asks the database
    // to recompute it.
    connect(m_database, &TRespondentDatabase::StatusChanged, m_status, &QLabel::setText);

    m_respPanel = new QFrame(this);
    m_respPanel->setObjectName(QStringLiteral("RespPanel"));
    m_fileLabel = new QLabel(m_respPanel);
    m_fileLabel->setObjectName(QStringLiteral("RespFileLabel"));
    SetHint(m_fileLabel, "Name of current respondent database file");
    m_list = new QListView(m_respPanel);
    m_list->setObjectName(QStringLiteral("RespListBox"));
    SetHint(m_list, "Select respondents");
    // The model and the selection belong to the database and the view only shares them, which is
    // why the destructor detaches the view first.
    m_list->setModel(&m_database->Model());
    m_list->setSelectionModel(&m_database->Selection());
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    // The filter watches the viewport for mouse moves, which refresh the status, and the list for
    // focus-in, which refreshes the buttons.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    QPalette white = m_list->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_list->setPalette(white);
    // The label's mnemonic puts the focus on the list.
    m_fileLabel->setBuddy(m_list);
    auto* respLayout = new QVBoxLayout(m_respPanel);
    respLayout->setContentsMargins(Margin, Margin, Margin, Margin);
    respLayout->addWidget(m_fileLabel);
    respLayout->addWidget(m_list, 1);

    m_actionPanel = new TActionPanel(this);
    m_actionPanel->setObjectName(QStringLiteral("ActionPanel"));
    m_actionPanel->SetHeading("Action");
    // Each click is wrapped in Guarded, so errors go through RunCommand and the window state is
    // shown again afterwards.
    auto makeButton = [this](const char* name, const QString& caption, const QString& hint, void (TDBForm::*click)()) {
        QPushButton* button = m_actionPanel->AddButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        SetHint(button, hint);
        connect(button, &QPushButton::clicked, this, [this, click] { Guarded([this, click] { (this->*click)(); }); });
        return button;
    };
    m_add = makeButton("AddButton", "&Add", "Add respondent", &TDBForm::AddButtonClick);
    m_edit = makeButton("EditButton", "&Edit", "Edit selected respondents", &TDBForm::EditButtonClick);
    m_delete = makeButton("DeleteButton", "&Delete", "Delete selected respondents", &TDBForm::DeleteButtonClick);
    m_report = makeButton("ReportButton", "&Report", "Generate reports for selected respondents",
                          &TDBForm::ReportButtonClick);

    // The Sort panel is a child of the action panel, and Arrange places it from that panel's
    // height.
    m_sortPanel = new QFrame(m_actionPanel);
    m_sortPanel->setObjectName(QStringLiteral("SortPanel"));
    m_sortPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetHint(m_sortPanel, "List respondents in alphabetic order");
    // Releasing the mouse anywhere on the panel toggles Sort, not only a click on the box itself.
    m_sortPanel->installEventFilter(this);
    m_sort = new QCheckBox(QStringLiteral("&Sort"), m_sortPanel);
    m_sort->setObjectName(QStringLiteral("SortCheckBox"));
    SetHint(m_sort, "List respondents in alphabetic order");
    auto* sortLayout = new QVBoxLayout(m_sortPanel);
    sortLayout->setContentsMargins(8, 4, 8, 4);
    sortLayout->addWidget(m_sort, 0, Qt::AlignCenter);
    connect(m_sort, &QCheckBox::clicked, this, [this] { Guarded([this] { SortCheckBoxClick(); }); });

    m_status->setObjectName(QStringLiteral("StatusPanel"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setIndent(4);
    SetHint(m_status, "Database statistics");

    connect(m_list, &QListView::doubleClicked, this, [this] { Guarded([this] { EditButtonClick(); }); });
    connect(&m_database->Selection(), &QItemSelectionModel::selectionChanged, this, &TDBForm::UpdateStatus);
    connect(&m_database->Selection(), &QItemSelectionModel::currentChanged, this, &TDBForm::UpdateStatus);

    Arrange();
    // Opening runs under Guarded, so a failure is reported and the window comes up with no
    // database instead of failing to construct.
    Guarded([this] { m_database->OpenMostRecent(); });
    // Applies the check box's current state to the newly opened list.
    m_database->SetSorted(m_sort->isChecked());
    UpdateFileLabel();
    UpdateButtons();
    UpdateStatus();
}

TDBForm::~TDBForm()
{
    // The view lets go of the model and its selection before the database (a child) goes.
    m_list->setModel(nullptr);
}

// ---- Layout

void TDBForm::Arrange()
{
    // The status line spans the full width at the bottom, four pixels taller than its hint.
    const int statusHeight = m_status->sizeHint().height() + 4;
    const int statusTop = height() - statusHeight;
    m_status->setGeometry(0, statusTop, width(), statusHeight);
    // For a width of 600, the action panel starts at 440 and ends 10 pixels from the right edge,
    // and the respondent panel fills 0 to 440 above the status line.
    const int panelLeft = width() - Margin - ActionPanelWidth;
    m_actionPanel->setGeometry(panelLeft, Margin, ActionPanelWidth, std::max(0, statusTop - 2 * Margin));
    m_respPanel->setGeometry(0, 0, std::max(0, panelLeft), statusTop);

    const QSize sortSize(ActionPanelWidth - 40, m_sortPanel->sizeHint().height());
    // The Sort panel is 110 pixels wide, centred with 20 pixels on each side, and sits 20 pixels
    // above the action panel's bottom.
    m_sortPanel->setGeometry((ActionPanelWidth - sortSize.width()) / 2, m_actionPanel->height() - 20 - sortSize.height(),
                             sortSize.width(), sortSize.height());
}

void TDBForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TDBForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The list is disabled while no database is open, and then it cannot take the focus.
    if (m_list->isEnabled())
        m_list->setFocus();
}

void TDBForm::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Activation puts the focus on the list when it can take it.
    if (m_list->isEnabled())
        m_list->setFocus(event->reason());
}

bool TDBForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove)
        UpdateStatus();
    // The release is consumed even when Sort is disabled, so the panel never passes it on.
    if (watched == m_sortPanel && event->type() == QEvent::MouseButtonRelease) {
        if (m_sort->isEnabled())
            Guarded([this] { SortPanelClick(); });
        return true;
    }
    if (watched == m_list && event->type() == QEvent::FocusIn)
        UpdateButtons();
    return QWidget::eventFilter(watched, event);
}

void TDBForm::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the window's default button, as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Only a plain Return or Enter is handled; the default button is Edit when it is enabled,
        // otherwise Add.
        if (QPushButton* button = DefaultButton(); button && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// ---- State shown

QPushButton* TDBForm::DefaultButton() const { return m_edit->isEnabled() ? m_edit : m_add; }

void TDBForm::UpdateStatus() { m_database->UpdateStatus(); }

void TDBForm::UpdateFileLabel()
{
    if (!m_database->IsOpen())
        m_fileLabel->setText(QString::fromLatin1(TRespondentDatabase::NoDatabaseText));
    else
        m_fileLabel->setText(LabelText(TRespondentDatabase::FilePrefix, m_database->LabelName()));
}

void TDBForm::UpdateButtons()
{
    const bool open = m_database->IsOpen();
    // A selection counts only while a database is open.
    const bool selected = open && m_database->SelectedCount() > 0;
    m_list->setEnabled(open);
    m_add->setEnabled(open);
    for (QPushButton* button : {m_edit, m_delete, m_report})
        button->setEnabled(selected);
    // The default button follows the selection, matching what DefaultButton picks for Enter.
    m_edit->setDefault(selected);
    m_add->setDefault(!selected);
    m_sort->setEnabled(m_database->LineCount() > 0);
}

void TDBForm::IdleUpdate()
{
    UpdateStatus();
    // Not while a dialog waits for an answer: the one a reload itself may ask ("Try again?"
    // while another workstation holds the database) would be asked again over it each time the
    // program looks. The list is reloaded once the dialog is closed.
    if (m_database->IsOpen() && !QApplication::activeModalWidget())
        Guarded([this] { m_database->ReloadIfChangedElsewhere(); });
    UpdateFileLabel();
    UpdateButtons();
}

// ---- Operations

void TDBForm::ShowState()
{
    UpdateFileLabel();
    UpdateButtons();
    UpdateStatus();
}

void TDBForm::Guarded(const std::function<void()>& action)
{
    // ShowState runs once RunCommand has returned.
    RunCommand(action);
    ShowState();
}

template <typename Operation>
auto TDBForm::Shown(Operation operation) -> decltype(operation())
{
    // The destructor shows the state on a normal return and also when the operation throws; unlike
    // Guarded, the exception then passes on to the caller.
    struct Show {
        TDBForm* form;
        ~Show() { form->ShowState(); }
    } show{this};
    // The operation's result passes through, such as the bool from AdministerSelected or
    // RunReports.
    return operation();
}

void TDBForm::NewDatabase(const std::string& fileName)
{
    Shown([&] { m_database->NewDatabase(fileName); });
}

void TDBForm::OpenDatabase(const std::string& fileName)
{
    Shown([&] { m_database->OpenDatabase(fileName); });
}

void TDBForm::SaveDatabaseAs(const std::string& fileName)
{
    Shown([&] { m_database->SaveDatabaseAs(fileName); });
}

void TDBForm::RebuildAndReopen()
{
    Shown([&] { m_database->RebuildAndReopen(); });
}

void TDBForm::ExportSelected(const std::string& fileName, bool noQuestions)
{
    Shown([&] { m_database->ExportSelected(fileName, noQuestions); });
}

void TDBForm::ImportFile(const std::string& fileName, bool noQuestions)
{
    Shown([&] { m_database->ImportFile(fileName, noQuestions); });
}

bool TDBForm::AdministerSelected()
{
    return Shown([&] { return m_database->AdministerSelected(); });
}

void TDBForm::SelectAll()
{
    Shown([&] { m_database->SelectAll(); });
}

void TDBForm::DeselectAll()
{
    m_database->DeselectAll();
    // State is shown before the selection mode is reset and the list scrolls to the top.
    ShowState();
    // Off and on again: the list forgets the anchor of a Shift-click range.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->scrollToTop();
}

void TDBForm::FindRespondent()
{
    // The dialog is created and connected only once, then reused, so it keeps its last text and
    // direction.
    if (!m_findDialog) {
        m_findDialog = new TDBFindDialog(this);
        connect(m_findDialog, &TDBFindDialog::FindNextRequested, this, [this] { Guarded([this] { FindDialogFind(); }); });
    }
    // The dialog is modeless; calling this again brings the existing one to the front.
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void TDBForm::FindDialogFind()
{
    // Does nothing before the dialog exists.
    if (m_findDialog)
        m_database->FindRespondent(m_findDialog->FindText().toStdString(), m_findDialog->SearchDown());
}

bool TDBForm::RunReports(int type, bool runAll, int destination, const std::string& pdfName)
{
    return Shown([&] { return m_database->RunReports(type, runAll, destination, pdfName); });
}

void TDBForm::AddButtonClick() { m_database->AddRespondent(); }

void TDBForm::EditButtonClick()
{
    if (m_database->SelectedCount() > 0)
        m_database->EditSelected();
}

void TDBForm::DeleteButtonClick()
{
    if (m_database->SelectedCount() > 0)
        m_database->DeleteSelected();
}

void TDBForm::ReportButtonClick()
{
    TReportTypeForm typeForm(this);
    typeForm.SetType(static_cast<int>(Settings().LastReportType));
    // Nothing runs when the dialog is cancelled or returns no type above 0.
    if (typeForm.exec() != QDialog::Accepted || typeForm.GetType() <= 0)
        return;
    // The output position is taken before the run, so the new output is shown from where this
    // report began; it is 0 when no callback is set.
    const int position = m_outputPosition ? m_outputPosition() : 0;
    if (RunReports(typeForm.GetType(), false, Settings().SendToPrinter) && m_showOutputAt)
        m_showOutputAt(position);
}

void TDBForm::SortCheckBoxClick() { m_database->SetSorted(m_sort->isChecked()); }

void TDBForm::SortPanelClick()
{
    // Toggles the box and applies it, exactly as a click on the box would.
    m_sort->setChecked(!m_sort->isChecked());
    SortCheckBoxClick();
}

// ---- TDBPrompts

int TDBForm::Confirm(const TRespData& respondent, TConfirmUse use, bool flag)
{
    return TConfirmForm::Ask(respondent, use, flag, this);
}

EditResult TDBForm::EditRespondent(TRespData& record, bool several)
{
    TEditForm form(this);
    form.LoadRecord(record);
    form.SetSeveral(several);
    const int result = form.exec();
    // The frame takes the keyboard back (the dialog may close together with its last question).
    window()->activateWindow();
    if (result == TEditForm::ResultYes) {
        // Yes with nothing changed counts as No, and the record is left untouched.
        if (!form.IsModified())
            return EditResult::No;
        form.StoreRecord(record);
        return EditResult::Yes;
    }
    // Every result other than Yes and Abort counts as No.
    return result == TEditForm::ResultAbort ? EditResult::Abort : EditResult::No;
}

bool TDBForm::Administer(TRespData& record)
{
    TEditForm form(this);
    form.LoadRecord(record);
    // The edit form is never shown with exec; the record takes the form's values only when
    // administration succeeds.
    if (!form.AdministerButtonClick())
        return false;
    form.StoreRecord(record);
    return true;
}

void TDBForm::ReportError(std::exception_ptr error) { HandleError(error); }

void TDBForm::ShowBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

bool TDBForm::Progress(const std::string& what, std::uint64_t done, std::uint64_t total)
{
    // Created on the first call and kept until EndProgress; its range is 0 to 1000, and it neither
    // closes nor resets on its own.
    if (!m_progress) {
        m_progress = new QProgressDialog(QString::fromStdString(what), QStringLiteral("Cancel"), 0, 1000, this);
        m_progress->setWindowTitle(QString::fromLatin1(Caption));
        m_progress->setWindowModality(Qt::WindowModal);
        // Short work finishes before the dialog would be worth showing.
        m_progress->setMinimumDuration(700);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    // 250 done of 1000 gives 250; done equal to total is capped at 999; a total of 0 shows 0.
    m_progress->setValue(total > 0 ? static_cast<int>(std::min<std::uint64_t>(done * 1000 / total, 999)) : 0);
    // A cancel tells the caller to stop by returning false.
    return !m_progress->wasCanceled();
}

void TDBForm::EndProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

void TDBForm::LineMarked(int row)
{
    // Scrolls so that the marked row comes to the top of the list.
    m_list->scrollTo(m_database->Model().index(row), QAbstractItemView::PositionAtTop);
}

} // namespace zeb
