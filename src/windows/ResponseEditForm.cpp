/*
 * A dialog of ItemCount response cells laid out in columns of Rows inside a scroll area, with
 * Yes/No buttons and an Errors only toggle. LoadResponses sets every cell from a text of keys;
 * GetResponses rebuilds that text, and IsModified compares the two. IdlePass uses that comparison
 * to enable Yes. Errors only disables every answered cell and focuses the first unanswered one. An
 * event filter on the cells takes PageUp, PageDown, Home and End to move within a column or across
 * the whole sheet. done checks for unanswered items before Yes, and for unsaved changes before any
 * other result.
 */
#include "windows/ResponseEditForm.h"

#include "model/ScaleValues.h"
#include "platform/Interaction.h"
#include "ui/DialogHints.h"
#include "ui/ActionPanel.h"
#include "windows/ResponseChoice.h"
#include "windows/ResponseEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace zeb {

namespace {

constexpr int CellWidth = 80;
constexpr int CellHeight = 20;
// Column and row steps exceed the cell size by 5 and 5 pixels, leaving a gap between cells.
constexpr int ColumnStep = 85;
constexpr int RowStep = 25;

} // namespace

TResponseEditForm::TResponseEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResponseEditForm"));
    setWindowTitle(QStringLiteral("Edit responses"));
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    setMinimumSize(325, 325);

    // The 96 cells: item k in column (k - 1) / 20, row (k - 1) % 20.
    auto* cellsHolder = new QWidget;
    cellsHolder->setObjectName(QStringLiteral("ResponsePanel"));
    SetHint(cellsHolder, "Edit responses");
    for (int item = 1; item <= ItemCount; ++item) {
        auto* cell = new TResponseEdit(cellsHolder);
        // Item 21 lands in column 1, row 0; item 20 in column 0, row 19.
        const int column = (item - 1) / Rows;
        const int row = (item - 1) % Rows;
        cell->setGeometry(5 + ColumnStep * column, 5 + RowStep * row, CellWidth, CellHeight);
        cell->SetItem(item);
        cell->setObjectName(QStringLiteral("Response%1").arg(item));
        // The filter sees page keys before the cell does (see eventFilter).
        cell->installEventFilter(this);
        m_cells[static_cast<std::size_t>(item - 1)] = cell;
    }
    // A fixed size larger than the viewport makes the scroll area scroll instead of shrinking the
    // cells.
    cellsHolder->setFixedSize(5 + ColumnStep * Columns, 5 + RowStep * Rows);
    m_scrollBox = new QScrollArea;
    m_scrollBox->setObjectName(QStringLiteral("ResponseScrollBox"));
    SetHint(m_scrollBox, "Edit responses");
    m_scrollBox->setWidget(cellsHolder);
    m_scrollBox->setBackgroundRole(QPalette::Base);

    m_actionPanel = new TActionPanel;
    m_actionPanel->SetHeading(QStringLiteral("Keep changes?"));
    m_yes = m_actionPanel->AddButton(QStringLiteral("&Yes"));
    SetHint(m_yes, "Exit, keeping changes");
    m_yes->setDefault(true);
    // Yes stays off until IdlePass sees a change.
    m_yes->setEnabled(false);
    m_no = m_actionPanel->AddButton(QStringLiteral("&No"));
    SetHint(m_no, "Exit without keeping changes");
    connect(m_yes, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(ResultNo); });

    m_errorPanel = new QFrame;
    m_errorPanel->setObjectName(QStringLiteral("ErrorPanel"));
    m_errorPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetHint(m_errorPanel, "Select only improper responses");
    // A release anywhere on the panel toggles the check box, not only on the box itself.
    m_errorPanel->installEventFilter(this);
    m_errorsOnly = new QCheckBox(QStringLiteral("&Errors only"));
    SetHint(m_errorsOnly, "Select only improper responses");
    auto* errorLayout = new QVBoxLayout(m_errorPanel);
    errorLayout->addWidget(m_errorsOnly, 0, Qt::AlignCenter);
    connect(m_errorsOnly, &QCheckBox::clicked, this, &TResponseEditForm::ErrorCheckBoxClick);

    auto* side = new QVBoxLayout;
    side->addWidget(m_actionPanel);
    side->addStretch();
    side->addWidget(m_errorPanel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_scrollBox, 1);
    layout->addLayout(side);
    // Big enough to show every cell without scrolling, as far as the screen allows.
    const int frame = 2 * m_scrollBox->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(cellsHolder->width() + frame + scrollBar + m_actionPanel->sizeHint().width() + 40,
           cellsHolder->height() + frame + scrollBar + 30);

    SetChoices(TResponseChoice::Standard);
    // The editor opens with item 1 taking the keys, so that answers can be typed at once.
    m_cells[0]->setFocus();
    // IdlePass runs through this handler, which the form owns and so drops with itself.
    m_idle = std::make_unique<ScopedIdleHandler>([this] { return IdlePass(); });
}

TResponseEditForm::~TResponseEditForm() = default;

void TResponseEditForm::SetChoices(const std::string& choices)
{
    // An unchanged text is not pushed to all the cells again.
    if (choices == m_choices)
        return;
    m_choices = choices;
    for (TResponseEdit* cell : m_cells)
        cell->SetChoices(choices);
}

void TResponseEditForm::LoadResponses(const std::string& responses)
{
    m_loaded = responses;
    // Padding with '*' (no answer) or truncating keeps m_loaded as long as GetResponses: "12"
    // becomes "12" followed by '*' for every other item.
    m_loaded.resize(static_cast<std::size_t>(ItemCount), '*');
    const TResponseChoice choice(m_choices);
    for (int item = 1; item <= ItemCount; ++item) {
        TResponseEdit* cell = Cell(item);
        // A character that matches no key leaves the cell unanswered; if several choices share the
        // key, the last one wins.
        cell->SetValue(0);
        for (int v = 1; v <= choice.Count(); ++v)
            if (choice.Key(v) == m_loaded[static_cast<std::size_t>(item - 1)])
                cell->SetValue(v);
        // The cell is marked unmodified after loading, so the load itself does not count as a user
        // change.
        cell->SetModified(false);
    }
}

std::string TResponseEditForm::GetResponses() const
{
    std::string responses;
    for (const TResponseEdit* cell : m_cells)
        responses += cell->Value() != 0 ? cell->Choice().Key(cell->Value()) : '*';
    return responses;
}

// Undoing a change counts as unmodified, but a loaded character that matches no key reads back as
// '*' and counts as a change at once.
bool TResponseEditForm::IsModified() const { return GetResponses() != m_loaded; }

bool TResponseEditForm::IdlePass()
{
    // Only while this dialog is active, so a message box on top leaves the buttons as they were.
    if (QApplication::activeWindow() == this)
        TActionPanel::ShowYesWhileChanged(m_yes, m_no, IsModified());
    return true;
}

void TResponseEditForm::ErrorPanelClick()
{
    m_errorsOnly->setChecked(!m_errorsOnly->isChecked());
    ErrorCheckBoxClick();
}

void TResponseEditForm::ErrorCheckBoxClick()
{
    const bool errorsOnly = m_errorsOnly->isChecked();
    int lowest = 0;
    // Walking down from the last item leaves lowest at the first enabled cell; unchecked, every
    // cell is enabled and lowest is 1.
    for (int item = ItemCount; item >= 1; --item) {
        TResponseEdit* cell = Cell(item);
        if (errorsOnly && cell->Value() != 0) {
            cell->setEnabled(false);
        } else {
            cell->setEnabled(true);
            lowest = item;
        }
        cell->update();
    }
    if (lowest > 0) {
        FocusCell(lowest);
        return;
    }
    // Every cell is answered and disabled, so focus goes to Yes if it is enabled, else No.
    ShowMessage(MessageType::Information, "No errors detected", ButtonOk);
    if (m_yes->isEnabled())
        m_yes->setFocus();
    else if (m_no->isEnabled())
        m_no->setFocus();
}

void TResponseEditForm::FocusCell(int item)
{
    TResponseEdit* cell = Cell(item);
    cell->setFocus(Qt::OtherFocusReason);
    m_scrollBox->ensureWidgetVisible(cell);
}

bool TResponseEditForm::PageKey(TResponseEdit* cell, int key)
{
    const int item = cell->Item();
    // Item 25 with 20 rows gives a column from 21 to 40, cut short at ItemCount in the last
    // column.
    const int first = (item - 1) / Rows * Rows + 1;
    const int last = std::min(first + Rows - 1, ItemCount);
    auto focusIfEnabled = [this](int target) {
        if (Cell(target)->isEnabled())
            FocusCell(target);
    };
    switch (key) {
    case Qt::Key_PageUp:
        focusIfEnabled(first);
        return true;
    case Qt::Key_PageDown:
        // PageDown on the column's last cell does nothing; a disabled target leaves the focus
        // where it is.
        if (item != last)
            focusIfEnabled(last);
        return true;
    case Qt::Key_Home:
        for (int target = 1; target <= ItemCount; ++target)
            if (Cell(target)->isEnabled()) {
                FocusCell(target);
                break;
            }
        return true;
    case Qt::Key_End:
        for (int target = ItemCount; target >= 1; --target)
            if (Cell(target)->isEnabled()) {
                FocusCell(target);
                break;
            }
        return true;
    default:
        return false;
    }
}

bool TResponseEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_errorPanel && event->type() == QEvent::MouseButtonRelease) {
        ErrorPanelClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* cell = qobject_cast<TResponseEdit*>(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // With any modifier the key goes on to the cell and then the dialog.
            if (key->modifiers() == Qt::NoModifier && PageKey(cell, key->key()))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TResponseEditForm::done(int result)
{
    // Yes with any unanswered cell asks first, and Cancel switches on Errors only to show those
    // cells; any other result asks before discarding changes, and Cancel keeps the dialog open.
    if (result == ResultYes) {
        bool empty = false;
        for (const TResponseEdit* cell : m_cells)
            empty = empty || cell->Value() == 0;
        if (empty && ShowMessage(MessageType::Warning, "Not all responses are valid.", ButtonOk | ButtonCancel) !=
                         MessageResult::Ok) {
            m_errorsOnly->setChecked(true);
            ErrorCheckBoxClick();
            return;
        }
    } else if (IsModified() &&
               ShowMessage(MessageType::Warning, "Changes will not be saved.", ButtonOk | ButtonCancel) !=
                   MessageResult::Ok) {
        return;
    }
    QDialog::done(result);
}

} // namespace zeb
