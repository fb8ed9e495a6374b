#pragma once
// TParagraphForm, "Format Paragraph": edits the format of the Output window's current paragraph,
// the indents (first line from the margin, left, right, in inches), the alignment, the four
// borders and the shading. Yes is enabled only while a value differs from what the dialog was
// opened with; the test runs at each idle moment (the dialog's own idle handler replaces the
// application's while it is open). The rules are in ParagraphEdit.

#include "output/ParagraphChoice.h"
#include "output/ParagraphEdit.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zeb {
class ScopedIdleHandler;
class TActionPanel;
}

namespace zeb::output {

class TOneRowList;

class TParagraphForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 1290;

    explicit TParagraphForm(const ParagraphChoice& opened, QWidget* parent = nullptr);
    ~TParagraphForm() override;

    bool Changed() const { return m_edit.Changed(); }
    ParagraphChoice Result() const { return m_edit.Result(); }
    // One idle pass: Yes follows the change test.
    void UpdateControls();

    QLineEdit* FirstLineBox() const { return m_first; }
    QLineEdit* LeftBox() const { return m_left; }
    QLineEdit* RightBox() const { return m_right; }
    TOneRowList* AlignmentList() const { return m_alignment; }
    TOneRowList* ShadingList() const { return m_shading; }
    QCheckBox* BorderBox(int side) const { return m_borders.at(side); } // 0 top, 1 bottom, 2 left, 3 right
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ParagraphEdit m_edit;
    QLineEdit* m_first;
    QLineEdit* m_left;
    QLineEdit* m_right;
    TOneRowList* m_alignment;
    TOneRowList* m_shading;
    std::array<QCheckBox*, 4> m_borders{};
    TActionPanel* m_actions;
    QPushButton* m_yes;
    QPushButton* m_no;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

// The Output window's paragraph chooser: the dialog opened on the current values; the values
// when it closed with Yes.
std::optional<ParagraphChoice> ChooseParagraph(const ParagraphChoice& current, QWidget* parent);

} // namespace zeb::output
