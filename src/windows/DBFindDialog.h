#pragma once
// The database window's Find dialog: a modeless dialog with the text to look for and the
// direction (down by default); it has no match-case or whole-word options, since a respondent's
// line is searched without regard to letter case. Find Next asks the window to search.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zeb {

class TDBFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TDBFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);
    bool SearchDown() const;
    void SetSearchDown(bool down);

    QLineEdit* TextEdit() const { return m_text; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QRadioButton* UpButton() const { return m_up; }
    QRadioButton* DownButton() const { return m_down; }

signals:
    void FindNextRequested();

private:
    QLineEdit* m_text;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
};

} // namespace zeb
