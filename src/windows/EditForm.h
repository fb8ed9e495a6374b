#pragma once
// TEditForm: the modal dialog " Edit Respondent Information" in which one respondent's details
// are typed or corrected and the responses collected: by on-screen administration, in the
// response editor, or as raw scale scores in the scale-score editor. Its working state, change
// test and close questions are TEditRecord's; the dialog binds the edits to it.
//
// While the dialog exists it keeps two hooks: at every idle pass (while it is the active window)
// Yes is enabled and the default button only when something differs from what was loaded; and at
// every change of the focused control anywhere in the program, while something differs, a
// counter shared by all edit dialogs grows, and every eleventh time the work in progress is
// written to the dialog's backup file ("BK" and six digits ".CSV" in the import folder, when
// backups are on). No and Abort (and Escape and the close box) write it at once, so a change
// that is not saved is still in the backup file; Yes writes it as saved. The backup file is
// deleted when the dialog goes holding nothing that differs from the loaded record.

#include "ui/Idle.h"
#include "windows/EditRecord.h"
#include "windows/ResponseEditForm.h"
#include "windows/ScaleEditForm.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

class QPushButton;

namespace zeb {

class TActionPanel;
class TFEdit;

class TEditForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3031;
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;
    static constexpr int ResultAbort = 3;
    // The autosave counter's period: a backup every (Period + 1)th focus change.
    static constexpr int AutosavePeriod = 10;

    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    void LoadRecord(const TRespData& record);
    void StoreRecord(TRespData& record);
    bool IsModified();
    std::string CaptionText();
    // Abort shown, and Escape answering Abort instead of No, when several respondents are
    // edited one after the other.
    void SetSeveral(bool several);

    // Writes the work in progress to the backup file (nothing without one). `answers`: the
    // answers of a running administration, which stand for the working responses.
    void Autosave(const std::string* answers = nullptr);
    const std::string& BackupFileName() const { return m_backupName; }

    // The three ways of collecting answers. The administration returns whether it ran.
    bool AdministerButtonClick();
    void ResponseButtonClick();
    void ScaleButtonClick();
    void NoButtonClick();
    void AbortButtonClick();

    // The working state (the edits' texts are taken into it first).
    TEditRecord& Work();

    TFEdit* LastNameEdit() const { return m_lastName; }
    TFEdit* FirstNameEdit() const { return m_firstName; }
    TFEdit* MiddleNameEdit() const { return m_middleName; }
    TFEdit* IDNumberEdit() const { return m_idNumber; }
    TFEdit* GenderEdit() const { return m_gender; }
    TFEdit* AgeEdit() const { return m_age; }
    QPushButton* AdministerButton() const { return m_administer; }
    QPushButton* ResponseButton() const { return m_responseButton; }
    QPushButton* ScaleButton() const { return m_scaleButton; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QPushButton* AbortButton() const { return m_abort; }
    TActionPanel* ActionPanel() const { return m_actionPanel; }
    // The sub-editors while they are open.
    TResponseEditForm* ResponseEditor() const { return m_responseEditor; }
    TScaleEditForm* ScaleEditor() const { return m_scaleEditor; }

    // The program-wide autosave counter (for tests).
    static int& AutosaveCounter();

    // The close questions (FormCloseQuery): Yes runs the checks, anything else warns about
    // changes that will not be saved.
    void done(int result) override;
    // Escape and the close box: No, or Abort when several respondents are edited.
    void reject() override;

private:
    void SyncFields();
    bool IdlePass();
    void FocusChanged();
    void FocusField(EditFocus focus);
    void TakeBackTheFocus();

    TEditRecord m_work;
    std::string m_backupName;
    bool m_several = false;
    bool m_hooksOn = true;
    TFEdit* m_lastName;
    TFEdit* m_firstName;
    TFEdit* m_middleName;
    TFEdit* m_idNumber;
    TFEdit* m_gender;
    TFEdit* m_age;
    QPushButton* m_administer;
    QPushButton* m_responseButton;
    QPushButton* m_scaleButton;
    TActionPanel* m_actionPanel;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_abort;
    QPointer<TResponseEditForm> m_responseEditor;
    QPointer<TScaleEditForm> m_scaleEditor;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

} // namespace zeb
