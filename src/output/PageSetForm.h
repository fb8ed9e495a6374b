#pragma once
// TPageSetForm, "Printer and Page Setup": edits the report printing settings of a settings
// object: printer, paper, bin, copies, orientation, duplex, collation and the four margins.
//
// Use: construct it on the caller's working copy of the settings (the dialog keeps a copy of
// its own), exec(); on QDialog::Accepted (the Yes button) take Settings() back, for example
// with TDefaults::Assign, and count the settings as changed. No (or Escape) leaves everything
// as it was.
//
// The printer list holds the installed printers; the paper and bin lists hold the selected
// printer's own names and follow a change of printer. With no printer installed the lists are
// empty and the stored printer, paper and bin are kept. Yes is enabled, at each idle moment,
// only while a value differs from what the dialog was opened with (Changed).

#include "output/CupsQueue.h"

#include "platform/Defaults.h"

#include <QDialog>
#include <QLineEdit>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QPushButton;

namespace zeb {
class ScopedIdleHandler;
class TActionPanel;
}

namespace zeb::output {

// A margin edit: only the digits and the decimal separator may be typed; every other character
// key, Backspace included, is dropped. Keys that type nothing (Delete, the arrows) and the
// dialog's keys (Enter, Escape, Tab) work as usual.
class MarginEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MarginEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TPageSetForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 2051;

    explicit TPageSetForm(const TDefaults& settings, QWidget* parent = nullptr);
    ~TPageSetForm() override;

    // The dialog's settings: after Yes, those the user saved.
    const TDefaults& Settings() const { return m_settings; }

    // The change test the idle moment runs: true while any value differs from the settings the
    // dialog was opened with.
    bool Changed() const;
    // Runs the change test now and enables Yes accordingly (the idle moment calls it).
    void UpdateButtons();

    QComboBox* PrinterList() const { return m_printer; }
    QComboBox* PaperList() const { return m_paper; }
    QComboBox* BinList() const { return m_bin; }
    QComboBox* OrientationList() const { return m_orientation; }
    QComboBox* DuplexList() const { return m_duplex; }
    QLineEdit* CopiesEdit() const { return m_copies; }
    QCheckBox* CollateBox() const { return m_collate; }
    MarginEdit* TopMarginEdit() const { return m_top; }
    MarginEdit* BottomMarginEdit() const { return m_bottom; }
    MarginEdit* LeftMarginEdit() const { return m_left; }
    MarginEdit* RightMarginEdit() const { return m_right; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }

private:
    QWidget* BuildPrinterGroup();
    QWidget* BuildPaperGroup();
    QWidget* BuildMarginGroup();
    QWidget* BuildActionPanel();
    void Fill();
    void PrinterChanged();
    // Whether the printer list shows a printer (none when no printer is installed).
    bool PrinterShown() const;
    void Save();

    TDefaults m_settings;
    std::vector<DriverChoice> m_papers; // the selected printer's papers and bins
    std::vector<DriverChoice> m_bins;
    int m_paperPosition = -1; // the positions selected at opening, for the change test
    int m_binPosition = -1;

    QComboBox* m_printer = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_bin = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_duplex = nullptr;
    QLineEdit* m_copies = nullptr;
    QCheckBox* m_collate = nullptr;
    MarginEdit* m_top = nullptr;
    MarginEdit* m_bottom = nullptr;
    MarginEdit* m_left = nullptr;
    MarginEdit* m_right = nullptr;
    TActionPanel* m_actionPanel = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

} // namespace zeb::output
