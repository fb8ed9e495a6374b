#pragma once
// TSettingsForm: what the three settings dialogs share on screen. Sections stand one under the
// other at the left, each a heading label (ending in " ...") over a white framed panel; the
// action column at the right asks "Save changes?" with Yes (enabled only when something
// changed) and No (the cancel button). While the dialog exists its idle handler replaces the
// application's; at each idle moment while it is the active window it updates the dependent
// controls and Yes: Yes is enabled and the default button when Changed, otherwise No is the
// default. Closing other than with Yes after a change asks first (SettingsEdit::MayClose).
//
// The rules live in the dialog's SettingsEdit; the widgets only show its values and report
// their changes to it.

#include "platform/Defaults.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zeb {

class ScopedIdleHandler;
class SettingsEdit;
class TActionPanel;

class TSettingsForm : public QDialog {
    Q_OBJECT

public:
    // Results of exec(): Yes saves, No leaves the settings as they were.
    static constexpr int Yes = QDialog::Accepted;
    static constexpr int No = QDialog::Rejected;

    // The font dialog: the chosen font, or nothing when it was cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

    ~TSettingsForm() override;

    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    TActionPanel* ActionColumn() const { return m_actions; }

    // Replaces the standard font dialog (tests choose fonts without one).
    void SetFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

    // One idle pass as the dialog's idle handler runs it while the dialog is active.
    void UpdateControls();

    void done(int result) override;

protected:
    TSettingsForm(const QString& title, int helpContext, SettingsEdit& edit, QWidget* parent);

    // A section under the ones before: its heading label and the panel under it (a new white
    // framed panel, or the one given); returns the panel.
    QFrame* AddSection(const QString& heading, QFrame* panel = nullptr);
    // Ends the sections; the dialog takes the size its contents need.
    void FinishSections();

    // The dialog's own idle additions (dependent controls), before Yes is updated.
    virtual void UpdateDependents() {}

    // Opens the font dialog on a copy of the font; the chosen setting, or nothing.
    std::optional<TFontSetting> ChooseFont(const TFontSetting& current, bool usesHeight);

private:
    SettingsEdit& m_edit;
    QVBoxLayout* m_sections;
    TActionPanel* m_actions;
    QPushButton* m_yes;
    QPushButton* m_no;
    FontChooser m_chooseFont;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

} // namespace zeb
