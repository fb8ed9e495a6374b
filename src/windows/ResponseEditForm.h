#pragma once
// TResponseEditForm: the modal response editor. All 96 items at once as response cells, in five
// columns of twenty, set with the keyboard or the mouse; "Errors only" leaves only the cells
// without a choice enabled; Page Up and Page Down jump to the first and last cell of a column,
// Home and End to the first and last enabled cell. Yes (enabled while something differs from
// what was loaded) keeps the responses, No leaves them.

#include "ui/Idle.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QPushButton;
class QScrollArea;

namespace zeb {

class TActionPanel;
class TResponseEdit;

class TResponseEditForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3041;
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;
    static constexpr int Columns = 5;
    static constexpr int Rows = 20;

    explicit TResponseEditForm(QWidget* parent = nullptr);
    ~TResponseEditForm() override;

    // Gives every cell the choice text when it differs from the current one.
    void SetChoices(const std::string& choices);
    // Keeps a copy; each cell takes the last choice whose key is the item's character, and no
    // choice ("*" and any character that is no key).
    void LoadResponses(const std::string& responses);
    // Each cell's key, or "*" for a cell without a choice.
    std::string GetResponses() const;
    bool IsModified() const;

    // "Errors only" applied: cells with a choice disabled while it is checked.
    void ErrorCheckBoxClick();
    void ErrorPanelClick();

    TResponseEdit* Cell(int item) const { return m_cells[static_cast<std::size_t>(item - 1)]; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QCheckBox* ErrorCheckBox() const { return m_errorsOnly; }
    QFrame* ErrorPanel() const { return m_errorPanel; }
    TActionPanel* ActionPanel() const { return m_actionPanel; }

    // The close question; Yes with cells left empty asks first.
    void done(int result) override;
    void reject() override { done(ResultNo); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IdlePass();
    // The page keys of a cell; true when the key was used.
    bool PageKey(TResponseEdit* cell, int key);
    void FocusCell(int item);

    std::array<TResponseEdit*, 96> m_cells{};
    std::string m_choices;
    std::string m_loaded;
    TActionPanel* m_actionPanel;
    QPushButton* m_yes;
    QPushButton* m_no;
    QFrame* m_errorPanel;
    QCheckBox* m_errorsOnly;
    QScrollArea* m_scrollBox;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

} // namespace zeb
