#pragma once
// TConfirmForm: shows one respondent read-only and asks whether to process it, while the
// database window deletes, exports or imports respondents. Results (the dialog's result code):
//
//   BUTTON  CAPTION  RESULT       NOTE
//   Yes     "&Yes"   6 (Yes)      default button
//   No      "&No"    7 (No)       Escape when it is the cancel key
//   All     "&All"   8 (All)      only when several respondents are processed
//   Abort   "A&bort" 2 (Cancel)   Escape otherwise; only when several are processed
//   close box        2 (Cancel)
//
//   USE     CAPTION                   HEADING    ALL AND ABORT VISIBLE   NO IS THE CANCEL KEY
//   delete  "Delete respondent data"  "Delete?"  several selected        one selected
//   export  "Export respondent data"  "Export?"  several selected        one selected
//   import  "Import respondent data"  "Import?"  always                  when the flag is false
//
// Record strings are Windows-1252 and are shown converted.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zeb {

class RespondentPanel;
class TActionPanel;
class TRespData;

namespace ConfirmResult {
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int All = 8;
} // namespace ConfirmResult

enum class TConfirmUse { Delete, Export, Import };

class TConfirmForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3011;

    explicit TConfirmForm(QWidget* parent = nullptr);

    // Fills the fields from the record: names, ID number and gender as stored, age in decimal.
    void LoadRespondent(const TRespData& respondent);
    void SetHeading(const QString& heading);
    QString Heading() const;
    // All and Abort shown or hidden; which of No and Abort answers Escape.
    void SetButtons(bool allAndAbortVisible, bool noIsCancelKey);
    // Record, caption, heading and buttons for one of the three uses. `flag`: several
    // respondents are selected (delete, export); for import, the flag the caller passes.
    void Prepare(const TRespData& respondent, TConfirmUse use, bool flag);

    // Prepares and shows the dialog modally; returns the result code.
    static int Ask(const TRespData& respondent, TConfirmUse use, bool flag, QWidget* parent = nullptr);

    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    QLineEdit* MiddleNameEdit() const;
    QLineEdit* IDNumberEdit() const;
    QLineEdit* GenderEdit() const;
    QLineEdit* AgeEdit() const;
    QWidget* InfoPanel() const;
    TActionPanel* ActionPanel() const { return m_actionPanel; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QPushButton* AllButton() const { return m_all; }
    QPushButton* AbortButton() const { return m_abort; }
    // The button Escape presses, or nullptr.
    QPushButton* CancelKeyButton() const;

    // The close box (and anything else that rejects the dialog) answers Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RespondentPanel* m_info;
    TActionPanel* m_actionPanel;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_all;
    QPushButton* m_abort;
    bool m_noIsCancelKey = true;
};

} // namespace zeb
