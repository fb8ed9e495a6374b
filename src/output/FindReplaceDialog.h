#pragma once
// The modeless Find and Replace dialogs of the Output window. They only collect the text and
// options and ask the window to act (TextSearch does the searching), so the window's logic is
// tested without them. Find has no whole-word or direction options: the search runs forward.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zeb::output {

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    FindReplaceDialog(bool replace, QWidget* parent);

    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;

signals:
    void FindNextRequested();
    void ReplaceRequested(bool all);

private:
    void UpdateButtons();

    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase;
    QPushButton* m_findNext;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

} // namespace zeb::output
