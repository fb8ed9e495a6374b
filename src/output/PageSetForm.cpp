/*
 * Builds a printer and page setup dialog over its own copy of a settings object. The constructor
 * lays out three groups and a Yes/No panel, then Fill shows the stored values, and PrinterChanged
 * reloads the paper and bin lists whenever another printer is picked. An idle handler keeps
 * rerunning the change test so that Yes is enabled only while a value differs from what was shown
 * at opening. Yes copies the widgets back into the settings copy through Save, and the caller then
 * reads it with Settings(). Margin edits filter keystrokes so that only digits and a decimal
 * separator can be typed.
 */
#include "output/PageSetForm.h"

#include "output/OutputUnits.h"
#include "output/Printers.h"

#include "ui/ActionPanel.h"
#include "ui/DialogHints.h"
#include "ui/Idle.h"
#include "ui/WaitCursor.h"

#include "platform/StringRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zeb::output {

namespace {

// Margins show in fixed notation with two decimals, in the user's number format.
QString MarginText(float inches)
{
    QString text = QString::number(static_cast<double>(inches), 'f', 2);
    // The number is formatted with '.' and then given the user's separator, so 0.5 shows as
    // "0.50", or "0,50" where the separator is a comma.
    text.replace('.', QChar(DecimalSeparator()));
    return text;
}

// A margin edit read as a number; 0 when it is not one.
float MarginValue(const QLineEdit* edit)
{
    return static_cast<float>(StrToFloatDef(ToUtf8(edit->text()), 0));
}

// The selection survives the refill only when the new list has exactly the same text, for example
// "A4" on both printers. Otherwise the first item is selected, or no item (-1) when the list is
// empty.
void FillList(QComboBox* list, const std::vector<std::string>& names)
{
    const QString current = list->currentText();
    list->clear();
    for (const std::string& name : names)
        list->addItem(FromUtf8(name));
    const int keep = list->findText(current, Qt::MatchExactly);
    list->setCurrentIndex(keep >= 0 ? keep : (list->count() > 0 ? 0 : -1));
}

// Selects the stored name (found at `found`), or the first item when the list does not have it.
int SelectStored(QComboBox* list, int found)
{
    list->setCurrentIndex(found >= 0 ? found : (list->count() > 0 ? 0 : -1));
    return list->currentIndex();
}

} // namespace

// These keys go straight to QLineEdit so that the dialog's default button, Escape and focus moves
// keep working, and Delete still erases.
void MarginEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys that type no text, such as the arrows, give an empty string, so any_of finds nothing
    // and they pass. Backspace is refused by its key code even though it types nothing.
    const bool refused = event->key() == Qt::Key_Backspace ||
                         std::any_of(text.begin(), text.end(), [](QChar c) {
                             return !(c >= '0' && c <= '9') && c != '.' && c != QChar(DecimalSeparator());
                         });
    if (refused) {
        // Accepting marks the key as handled without inserting anything.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TPageSetForm::TPageSetForm(const TDefaults& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setWindowTitle("Printer and Page Setup");
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* groups = new QVBoxLayout;
    groups->addWidget(BuildPrinterGroup());
    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildPaperGroup());
    lower->addWidget(BuildMarginGroup());
    groups->addLayout(lower);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addWidget(BuildActionPanel());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Fill runs before the printer list is connected, because adding its items would otherwise
    // fire PrinterChanged again. Fill calls PrinterChanged once itself.
    Fill();
    connect(m_printer, &QComboBox::currentIndexChanged, this, &TPageSetForm::PrinterChanged);
    // The handler is owned by m_idle and is released together with the dialog.
    m_idle = std::make_unique<ScopedIdleHandler>([this] {
        UpdateButtons();
        return true;
    });
    // The first call sets Yes disabled before any idle moment comes.
    UpdateButtons();
}

TPageSetForm::~TPageSetForm() = default;

QWidget* TPageSetForm::BuildPrinterGroup()
{
    auto* group = new QGroupBox("Printer Settings", this);
    auto* form = new QFormLayout(group);
    m_printer = new QComboBox(group);
    m_printer->setMinimumContentsLength(30);
    form->addRow("&Printer Name", m_printer);
    return group;
}

QWidget* TPageSetForm::BuildPaperGroup()
{
    auto* group = new QGroupBox("Paper Settings", this);
    auto* form = new QFormLayout(group);
    m_paper = new QComboBox(group);
    m_paper->setMinimumContentsLength(18);
    form->addRow("Paper Si&ze", m_paper);
    m_copies = new QLineEdit("1", group);
    m_copies->setMaximumWidth(60);
    form->addRow("&Copies", m_copies);
    m_bin = new QComboBox(group);
    m_bin->setMinimumContentsLength(18);
    SetHint(m_bin, "First page paper tray");
    form->addRow("Paper B&in", m_bin);
    m_orientation = new QComboBox(group);
    m_orientation->addItems({"Portrait", "Landscape"});
    form->addRow("&Orientation", m_orientation);
    m_duplex = new QComboBox(group);
    m_duplex->addItems({"None", "Vertical (Book)", "Horizontal (Tablet)"});
    form->addRow("&Duplex", m_duplex);
    m_collate = new QCheckBox("Collate Pa&ges", group);
    form->addRow(QString(), m_collate);
    return group;
}

QWidget* TPageSetForm::BuildMarginGroup()
{
    auto* group = new QGroupBox("Margin Settings", this);
    auto* form = new QFormLayout(group);
    const auto addMargin = [&](const QString& caption) {
        auto* edit = new MarginEdit(group);
        edit->setMaximumWidth(70);
        form->addRow(caption, edit);
        return edit;
    };
    m_top = addMargin("&Top Margin");
    m_bottom = addMargin("&Bottom Margin");
    m_left = addMargin("&Left Margin");
    m_right = addMargin("&Right Margin");
    return group;
}

QWidget* TPageSetForm::BuildActionPanel()
{
    m_actionPanel = new TActionPanel(this);
    m_actionPanel->SetHeading("Save changes?");
    m_yes = m_actionPanel->AddButton("&Yes");
    SetHint(m_yes, "Save changes");
    m_no = m_actionPanel->AddButton("&No");
    SetHint(m_no, "Exit without saving changes");
    connect(m_yes, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    // The column takes the width its heading needs in the dialog's font.
    return m_actionPanel;
}

void TPageSetForm::Fill()
{
    WaitCursor wait;
    m_top->setText(MarginText(m_settings.TopMargin));
    m_bottom->setText(MarginText(m_settings.BottomMargin));
    m_left->setText(MarginText(m_settings.LeftMargin));
    m_right->setText(MarginText(m_settings.RightMargin));

    for (const std::string& name : InstalledPrinters())
        m_printer->addItem(FromUtf8(name));
    // Printer names are compared as the printing system compares them, without regard to case.
    int printer = m_printer->findText(FromUtf8(m_settings.DefaultPrinter), Qt::MatchFixedString);
    // The fallback order is the stored printer, then the current printer, then the first entry,
    // and finally -1 when no printer is installed.
    if (printer < 0)
        printer = m_printer->findText(FromUtf8(CurrentPrinter()), Qt::MatchFixedString);
    m_printer->setCurrentIndex(printer >= 0 ? printer : (m_printer->count() > 0 ? 0 : -1));
    // The paper and bin lists must hold this printer's names before the stored paper and bin are
    // looked up below.
    PrinterChanged();

    // The stored paper ("Default": the printer's default one) and bin, or the first of each; the
    // positions shown now are the ones the change test compares with, so a printer without the
    // stored names does not count as a change.
    m_paperPosition = SelectStored(m_paper, FindStoredPaper(ToUtf8(m_printer->currentText()), m_papers, m_settings.PaperType));
    m_binPosition = SelectStored(m_bin, FindChoice(m_bins, m_settings.PaperBin));

    // The clamp keeps a very large stored value from turning negative when it is cast to int.
    m_orientation->setCurrentIndex(static_cast<int>(std::min<uint32_t>(m_settings.Orientation, INT32_MAX)));
    // Duplex is stored from 1, while the list counts from 0, so a stored 2 selects "Vertical
    // (Book)".
    m_duplex->setCurrentIndex(m_settings.Duplex - 1);
    m_copies->setText(QString::number(m_settings.Copies));
    m_collate->setChecked(m_settings.Collate);
}

void TPageSetForm::PrinterChanged()
{
    WaitCursor wait;
    const std::string printer = ToUtf8(m_printer->currentText());
    m_papers = PrinterPapers(printer);
    m_bins = PrinterBins(printer);
    FillList(m_paper, ChoiceNames(m_papers));
    FillList(m_bin, ChoiceNames(m_bins));
}

bool TPageSetForm::Changed() const
{
    // Margins are compared as numbers read back from the edits, so typing "0.5" where "0.50" was
    // shown is not a change. Copies are compared as text, so "01" counts as a change against 1.
    return MarginValue(m_top) != m_settings.TopMargin || MarginValue(m_bottom) != m_settings.BottomMargin ||
           MarginValue(m_left) != m_settings.LeftMargin || MarginValue(m_right) != m_settings.RightMargin ||
           m_paper->currentIndex() != m_paperPosition || m_bin->currentIndex() != m_binPosition ||
           static_cast<int64_t>(m_orientation->currentIndex()) != static_cast<int64_t>(m_settings.Orientation) ||
           m_duplex->currentIndex() + 1 != m_settings.Duplex ||
           m_copies->text() != QString::number(m_settings.Copies) || m_collate->isChecked() != m_settings.Collate ||
           (PrinterShown() && ToUtf8(m_printer->currentText()) != m_settings.DefaultPrinter);
}

bool TPageSetForm::PrinterShown() const
{
    return m_printer->currentIndex() >= 0;
}

void TPageSetForm::UpdateButtons()
{
    const bool changed = Changed();
    m_yes->setEnabled(changed);
    // Enter presses Yes while something has changed, and No otherwise.
    m_yes->setDefault(changed);
    m_no->setDefault(!changed);
}

void TPageSetForm::Save()
{
    m_settings.TopMargin = MarginValue(m_top);
    m_settings.BottomMargin = MarginValue(m_bottom);
    m_settings.LeftMargin = MarginValue(m_left);
    m_settings.RightMargin = MarginValue(m_right);
    // Without any printer installed (a laptop away from its office) the stored printer, paper
    // and bin stay as they are: there was nothing to choose from.
    if (PrinterShown()) {
        m_settings.DefaultPrinter = ToUtf8(m_printer->currentText());
        m_settings.PaperType = ToUtf8(m_paper->currentText());
        m_settings.PaperBin = ToUtf8(m_bin->currentText());
    }
    // An empty list (index -1) is saved as 0 instead of wrapping around to a huge unsigned value.
    m_settings.Orientation = static_cast<uint32_t>(std::max(0, m_orientation->currentIndex()));
    m_settings.Duplex = m_duplex->currentIndex() + 1;
    // A number of copies below 1 would print nothing: it is saved as 1, as text that is not a
    // number is.
    bool number = false;
    // The text is trimmed first, so " 3 " saves 3, while "0", "-2" or "abc" each save 1.
    const int copies = m_copies->text().trimmed().toInt(&number);
    m_settings.Copies = number && copies >= 1 ? static_cast<uint32_t>(copies) : 1;
    m_settings.Collate = m_collate->isChecked();
}

} // namespace zeb::output
