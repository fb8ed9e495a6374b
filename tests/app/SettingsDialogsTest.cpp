// The three settings dialogs on screen: captions, hints and help contexts, and the rules driven
// through their real widgets (keys typed, buttons clicked, idle passes run by the event loop).

#include "app/settings/AdminSetForm.h"
#include "app/settings/FolderButton.h"
#include "app/settings/LanguagePanel.h"
#include "app/settings/ProgramSetForm.h"
#include "app/settings/ReportSetForm.h"

#include "ui/ActionPanel.h"
#include "ui/FEdit.h"
#include "ui/SectionPanel.h"

#include "ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zeb {

namespace {

using test::ScriptedInteraction;

// Runs a real event loop, which blocks and so brings the dialog's idle passes.
void RunLoop(int ms)
{
    // A local loop is started rather than QTest::qWait so that the wait blocks in exec(); the test
    // relies on that block to bring the dialog's idle passes. The single-shot quit, tied to the
    // loop as its context, ends it after `ms` milliseconds.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows the dialog modally and, once it is active, runs the steps inside its loop; returns the
// dialog's result, or -1 when the steps left it open.
int ExecDriven(QDialog& dialog, const std::function<void()>& steps)
{
    // The dialog is the timer's context, so the steps run only after exec() below has started its
    // own loop. The steps are copied into the lambda because the caller's reference would
    // otherwise be read after this call began blocking.
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
        dialog.activateWindow();
        // If the window never becomes active the steps are skipped, the dialog stays open and only
        // the ten-second guard below ends it.
        if (!QTest::qWaitForWindowActive(&dialog))
            return;
        // One short pass first, so the idle handling that follows showing the dialog has run
        // before the first key or click.
        RunLoop(20);
        steps();
    });
    // Guard against a step that leaves the dialog open: after ten seconds it is closed with -1, so
    // exec() returns and a test cannot hang.
    QTimer::singleShot(10000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.QDialog::done(-1);
    });
    // Blocks until a step or the guard ends the dialog; `dialog` is captured by reference above,
    // which holds because this frame outlives exec().
    return dialog.exec();
}

// Focus is set first so the typed keys land where the caret already is, not at a fresh selection.
// The loop pass then lets the form react to the edit before the caller checks it.
void Type(QWidget* box, const QString& keys)
{
    box->setFocus();
    QTest::keyClicks(box, keys);
    RunLoop(20);
}

// Same as Type but for one key; the pass after it is what lets Yes, the default button and the
// check boxes catch up before the next assertion.
void Key(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    RunLoop(20);
}

// Builds a security value holding `password`, with the start check set as asked; nothing is
// stored.
TSecurity WithPassword(const std::string& password, bool atStart)
{
    TSecurity security;
    security.SetPassword(password);
    security.CheckAtStart = atStart;
    return security;
}

} // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Fill alone, with no change made: Yes must stay disabled and No is the default button.
    void ProgramSettingsShowWhatTheyWereGiven()
    {
        TDefaults settings;
        settings.DataDir = "/srv/zeb";
        TProgramSetForm form;
        form.Fill(settings, WithPassword("SECRET", true));
        QCOMPARE(form.windowTitle(), QString("Program Settings"));
        QCOMPARE(form.property("helpContext").toInt(), 2061);
        QCOMPARE(form.ActionColumn()->Heading(), QString("Save changes?"));
        QCOMPARE(form.YesButton()->text(), QString("&Yes"));
        QCOMPARE(form.YesButton()->toolTip(), QString("Save changes"));
        QCOMPARE(form.NoButton()->toolTip(), QString("Exit without saving changes"));
        QVERIFY(!form.YesButton()->isEnabled());
        QVERIFY(form.NoButton()->isDefault());

        // Section headings are collected in findChildren order, so the expected list also fixes
        // the order the sections are created in.
        QStringList headings;
        for (QFrame* panel : form.findChildren<QFrame*>())
            if (QLabel* heading = SectionHeading(panel))
                headings << heading->text();
        QCOMPARE(headings, QStringList({"Program Directories ...", "Screen Font ...", "Security ...", "Backup ..."}));

        // The folder given to Fill is read back from the button, while the caption only has to
        // begin with the access-key prefix; an unset folder shows the prefix alone.
        QCOMPARE(form.FolderButton(FolderKind::Data)->Folder(), QString("/srv/zeb"));
        QVERIFY(form.FolderButton(FolderKind::Data)->text().startsWith("&Data: "));
        QCOMPARE(form.FolderButton(FolderKind::Import)->text(), QString("&Import: "));
        QCOMPARE(form.FolderButton(FolderKind::Output)->text(), QString("&Output: "));
        QCOMPARE(form.FolderButton(FolderKind::Output)->toolTip(), QString("Change ocation of output files"));
        QCOMPARE(form.FontButton()->text(), QString("Fon&t: MS Sans Serif"));
        QCOMPARE(form.FontButton()->toolTip(), QString("Change font used in most windows"));
        // The password itself is never shown, only that one is set.
        QCOMPARE(form.PasswordBox()->text(), QString("********"));
        QCOMPARE(form.PasswordBox()->toolTip(), QString("Change security password"));
        QCOMPARE(form.PasswordBox()->maxLength(), 12);
        // The eight asterisks are literal text, shown with normal echo, so the box never holds the
        // stored password; at most 12 characters fit.
        QCOMPARE(form.PasswordBox()->echoMode(), QLineEdit::Normal);
        QVERIFY(form.StartCheckBox()->isChecked());
        QCOMPARE(form.StartCheckBox()->text(), QString("&Check password at program start"));
        // With default settings backup is on and kept for 10 days; the label is the days box's
        // buddy, so its access key moves focus to the box.
        QVERIFY(form.BackupCheckBox()->isChecked());
        QCOMPARE(form.DaysBox()->text(), QString("10"));
        QCOMPARE(form.DaysBox()->maxLength(), 8);
        QCOMPARE(form.DaysLabel()->text(), QString("Nu&mber of days to keep backups"));
        QCOMPARE(form.DaysLabel()->buddy(), static_cast<QWidget*>(form.DaysBox()));
    }

    void FolderCaptionsAreShortenedToTheButton()
    {
        TDefaults settings;
        settings.DataDir = "/home/ann/assessment/quenora/respondents/current/data";
        TProgramSetForm form;
        form.Fill(settings, TSecurity());
        form.show();
        TFolderButton* button = form.FolderButton(FolderKind::Data);
        // At 200 pixels the path cannot fit, so the caption keeps the "&Data: " prefix and the
        // "/data" tail and puts "..." in between.
        button->resize(200, button->height());
        const QString caption = button->text();
        QVERIFY2(caption.startsWith("&Data: ") && caption.contains("...") && caption.endsWith("/data"),
                 qPrintable(caption));
        // The ampersand is removed before measuring because it only marks the access key and is
        // not drawn; the text must fit in the width less 20 pixels.
        QVERIFY(button->fontMetrics().horizontalAdvance(QString(caption).remove('&')) <= 200 - 20);
        // Widening to 2000 pixels must bring back the whole path, so the caption is worked out
        // again on each resize, not once.
        button->resize(2000, button->height());
        QCOMPARE(button->text(), "&Data: " + QString::fromStdString(settings.DataDir));
        form.hide();
    }

    void NoWithoutChangesClosesAtOnce()
    {
        ScriptedInteraction script;
        ScopedInteraction scope(script);
        TProgramSetForm program;
        program.Fill(TDefaults(), TSecurity());
        TAdminSetForm admin;
        admin.Fill(TDefaults(), TSecurity());
        TReportSetForm report;
        report.Fill(TDefaults());
        // Each dialog is run three times in turn; with nothing changed, No, Escape and Enter all
        // end it as No without a message box.
        for (TSettingsForm* form : std::initializer_list<TSettingsForm*>{&program, &admin, &report}) {
            QCOMPARE(ExecDriven(*form, [form] { form->NoButton()->click(); }), int(TSettingsForm::No));
            QCOMPARE(ExecDriven(*form, [form] { Key(form, Qt::Key_Escape); }), int(TSettingsForm::No));
            // Enter presses No, the default button while nothing changed.
            QCOMPARE(ExecDriven(*form, [form] { Key(form, Qt::Key_Return); }), int(TSettingsForm::No));
        }
        // No confirmation was asked at any point, since the scripted interaction recorded no
        // message.
        QVERIFY(script.Messages().empty());
    }

    void TypingAndDeletingLeavesYesEnabledAndLeavingAsks()
    {
        ScriptedInteraction script;
        ScopedInteraction scope(script);
        TDefaults settings;
        settings.SetMaxMissingItems(10);
        TReportSetForm form;
        form.Fill(settings);
        const int result = ExecDriven(form, [&] {
            // Fill put "10" in the box and the caret sits at its end, so typing 5 gives 105;
            // Backspace brings back 10.
            Type(form.MaxMissingBox(), "5");
            QCOMPARE(form.MaxMissingBox()->text(), QString("105"));
            Key(form.MaxMissingBox(), Qt::Key_Backspace);
            QCOMPARE(form.MaxMissingBox()->text(), QString("10"));
            // Although the value is back to 10, Yes stays enabled and becomes the default: any
            // edit counts as a change, even one undone.
            QVERIFY(form.YesButton()->isEnabled());
            QVERIFY(form.YesButton()->isDefault());
            // Leaving now asks; Cancel keeps the dialog open, OK lets it go.
            script.Answer(MessageResult::Cancel);
            form.NoButton()->click();
            QVERIFY(form.isVisible());
            script.Answer(MessageResult::Ok);
            Key(&form, Qt::Key_Escape);
        });
        QCOMPARE(result, int(TSettingsForm::No));
        QCOMPARE(script.Texts(), std::vector<std::string>(2, "Exit without saving changes?"));
    }

    void NinetyFiveDaysWarnAtTheSecondDigitAndAreStored()
    {
        ScriptedInteraction script;
        ScopedInteraction scope(script);
        TProgramSetForm form;
        form.Fill(TDefaults(), TSecurity());
        const int result = ExecDriven(form, [&] {
            // Selecting all makes the first key replace "10"; a lone 9 passes without a warning.
            form.DaysBox()->selectAll();
            Type(form.DaysBox(), "9");
            QVERIFY(script.Messages().empty());
            // The warning comes at the second digit, when 95 goes past 90; the text stays 95 and
            // Yes still saves it, so the limit only warns.
            Type(form.DaysBox(), "5");
            QCOMPARE(script.Texts(), std::vector<std::string>{"Number of days must be between 0 and 90"});
            QCOMPARE(form.DaysBox()->text(), QString("95"));
            form.YesButton()->click();
        });
        QCOMPARE(result, int(TSettingsForm::Yes));
        QCOMPARE(form.GetSettings().BackupDays, 95);
        QCOMPARE(script.Messages().size(), std::size_t(1));

        // The days box follows the backup check box.
        TProgramSetForm other;
        other.Fill(TDefaults(), TSecurity());
        ExecDriven(other, [&] {
            // The default settings have backup on, so one click turns it off; the days box and its
            // label are then disabled, and the saved setting is off.
            other.BackupCheckBox()->click();
            RunLoop(20);
            QVERIFY(!other.DaysBox()->isEnabled());
            QVERIFY(!other.DaysLabel()->isEnabled());
            other.YesButton()->click();
        });
        QVERIFY(!other.GetSettings().BackupEnabled);
    }

    void ClearingThePasswordTurnsTheStartCheckOff()
    {
        TSecurity security = WithPassword("SECRET", true);
        TProgramSetForm form;
        form.Fill(TDefaults(), security);
        const int result = ExecDriven(form, [&] {
            QVERIFY(form.StartCheckBox()->isEnabled());
            // Deleting the whole selection empties the password; the start check is then both
            // cleared and disabled, because a start check without a password cannot be kept.
            form.PasswordBox()->selectAll();
            Key(form.PasswordBox(), Qt::Key_Backspace);
            QCOMPARE(form.PasswordBox()->text(), QString());
            QVERIFY(!form.StartCheckBox()->isChecked());
            QVERIFY(!form.StartCheckBox()->isEnabled());
            QVERIFY(form.YesButton()->isEnabled());
            form.YesButton()->click();
        });
        QCOMPARE(result, int(TSettingsForm::Yes));
        // GetSecurity writes into the existing value, so the password and start flag set before
        // are overwritten here.
        form.GetSecurity(security);
        QVERIFY(!security.HasPassword());
        QVERIFY(!security.CheckAtStart);
    }

    void TypingOverThePlaceholderGivesANewPassword()
    {
        TSecurity security = WithPassword("SECRET", false);
        TProgramSetForm form;
        form.Fill(TDefaults(), security);
        ExecDriven(form, [&] {
            form.PasswordBox()->setFocus();
            // The caret goes to the end of the placeholder with no selection, yet the first typed
            // key replaces all eight asterisks; letters come out in upper case, so "n" reads "N".
            form.PasswordBox()->end(false);
            Type(form.PasswordBox(), "n");
            QCOMPARE(form.PasswordBox()->text(), QString("N"));
            Type(form.PasswordBox(), "ew1");
            QCOMPARE(form.PasswordBox()->text(), QString("NEW1"));
            // The start check was off, since WithPassword was given false, so this click turns it
            // on; the new password is then accepted as NEW1.
            form.StartCheckBox()->click();
            RunLoop(20);
            QVERIFY(form.StartCheckBox()->isChecked());
            form.YesButton()->click();
        });
        form.GetSecurity(security);
        QVERIFY(security.CheckPassword("NEW1"));
        QVERIFY(security.CheckAtStart);
    }

    void ChoosingTheSameFontEnablesYes()
    {
        TProgramSetForm program;
        program.Fill(TDefaults(), TSecurity());
        QFont offered;
        // The chooser stands in for a font dialog: it records the font offered and hands back the
        // same one unchanged.
        program.SetFontChooser([&offered](const QFont& initial, QWidget*) {
            offered = initial;
            return std::optional<QFont>(initial);
        });
        ExecDriven(program, [&] {
            program.FontButton()->click();
            RunLoop(20);
            QVERIFY(program.YesButton()->isEnabled());
            program.YesButton()->click();
        });
        QCOMPARE(offered.family(), QString("MS Sans Serif"));
        // 11.25 points is 15 pixels times 72 over 96.
        QCOMPARE(offered.pointSizeF(), 11.25); // 15 pixels at 96 dots per inch
        // The same font, kept as it was.
        QVERIFY(program.GetSettings().ScreenFont == TDefaults().ScreenFont);

        // A cancelled font dialog changes nothing; the report dialog's caption keeps 20 letters.
        TReportSetForm report;
        report.Fill(TDefaults());
        // An empty result stands for a cancelled font dialog; the click runs the chooser at once,
        // so Changed() can be checked right after.
        report.SetFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(); });
        report.FontButton()->click();
        QVERIFY(!report.Changed());
        report.SetFontChooser([](const QFont&, QWidget*) {
            QFont font("Liberation Sans Narrow Condensed");
            font.setPointSize(14);
            font.setBold(true);
            return std::optional<QFont>(font);
        });
        report.FontButton()->click();
        QVERIFY(report.Changed());
        // The caption shows only the first 20 characters of the font name, while the full name,
        // size and bold are kept in the settings.
        QCOMPARE(report.FontButton()->text(), QString("Fon&t: Liberation Sans Narr"));
        const TFontSetting chosen = report.GetSettings().OutputFont;
        QCOMPARE(chosen.Name, std::string("Liberation Sans Narrow Condensed"));
        QCOMPARE(chosen.Size, 14);
        QVERIFY(chosen.Bold);
    }

    void LanguageChoicesStackAndReadBack()
    {
        TAdminSetForm admin;
        admin.SetLanguageChoice(1, "English (&U.S.A.)");
        admin.SetLanguageChoice(2, "English (&International)", true, false);
        TDefaults settings;
        settings.AdminLanguage = 1;
        admin.Fill(settings, TSecurity());
        admin.show();
        TLanguagePanel* panel = admin.Languages();
        // Two shown choices, 20 pixels high each, plus 5 above and 5 below give 50; each is inset
        // 10 pixels on both sides, which gives width minus 20.
        QCOMPARE(panel->height(), 2 * 20 + 10);
        QCOMPARE(panel->Choice(1)->geometry(), QRect(10, 5, panel->width() - 20, 20));
        QCOMPARE(panel->Choice(2)->geometry(), QRect(10, 25, panel->width() - 20, 20));
        QCOMPARE(panel->Choice(2)->text(), QString("English (&International)"));
        for (int k = 3; k <= 10; ++k)
            QVERIFY(!panel->Choice(k)->isVisible());
        QCOMPARE(panel->toolTip(), QString("Select language used in reports"));
        // The stored value is the choice number minus one: AdminLanguage 1 checks choice 2, and
        // clicking choice 1 reads back as 0.
        QVERIFY(panel->Choice(2)->isChecked());
        panel->Choice(1)->click();
        QVERIFY(admin.Changed());
        QCOMPARE(admin.GetSettings().AdminLanguage, 0u);
        admin.hide();

        // A stored language without a shown choice checks none and is saved as 0.
        TReportSetForm report;
        report.SetLanguageChoice(1, "English (&U.S.A.)");
        report.SetLanguageChoice(2, "English (&International)", true);
        settings.ReportLanguage = 7;
        report.Fill(settings);
        // Language 7 has no shown choice, so none is checked and the value reads back as 0 without
        // counting as a change; choice 2 then gives 1.
        QVERIFY(!report.Languages()->Choice(1)->isChecked() && !report.Languages()->Choice(2)->isChecked());
        QCOMPARE(report.GetSettings().ReportLanguage, 0);
        QVERIFY(!report.Changed());
        report.Languages()->Choice(2)->click();
        QCOMPARE(report.GetSettings().ReportLanguage, 1);
    }

    void AdministrationDialogWithoutPasswordOrImages()
    {
        // The two forms differ only in the last argument of SetLanguageChoice; only the one given
        // true shows the images panel and its heading, and the other ends up shorter.
        TAdminSetForm shown;
        shown.SetLanguageChoice(1, "English (&U.S.A.)", true, true);
        shown.Fill(TDefaults(), TSecurity());
        TAdminSetForm hidden;
        hidden.SetLanguageChoice(1, "English (&U.S.A.)", true, false);
        hidden.Fill(TDefaults(), TSecurity());
        QCOMPARE(hidden.windowTitle(), QString("Administration Settings"));
        QCOMPARE(hidden.property("helpContext").toInt(), 2021);
        shown.show();
        hidden.show();
        QVERIFY(shown.ImagesPanel()->isVisible());
        QVERIFY(!hidden.ImagesPanel()->isVisible());
        QVERIFY(!SectionHeading(hidden.ImagesPanel())->isVisible());
        QVERIFY(hidden.height() < shown.height());
        QCOMPARE(hidden.FontButton()->text(), QString("Fon&t: Arial"));
        // Without a password the administration-end check is disabled; with one, it is enabled and
        // a click sets CheckAtAdminEnd.
        QVERIFY(!hidden.AdminEndCheckBox()->isEnabled());
        QCOMPARE(hidden.AdminEndCheckBox()->text(), QString("&Check password at administration end"));
        QCOMPARE(hidden.KeyLockCheckBox()->text(), QString("&Disable Windows keys (recommended)"));
        QCOMPARE(hidden.AdminEndCheckBox()->parentWidget()->toolTip(),
                 QString("If selected, password will be checked at end of administration"));
        shown.hide();
        hidden.hide();

        TSecurity security = WithPassword("SECRET", false);
        security.DisableWindowsKeys = true;
        TAdminSetForm withPassword;
        withPassword.Fill(TDefaults(), security);
        QVERIFY(withPassword.AdminEndCheckBox()->isEnabled());
        QVERIFY(withPassword.KeyLockCheckBox()->isChecked());
        withPassword.AdminEndCheckBox()->click();
        withPassword.GetSecurity(security);
        QVERIFY(security.CheckAtAdminEnd);
    }

    void ReportDialogControlsAndPageSetup()
    {
        TDefaults settings;
        settings.SendToPrinter = 2;
        settings.MissingResponses = 0;
        settings.SetMaxMissingItems(12);
        TReportSetForm form;
        QCOMPARE(form.windowTitle(), QString("Report Settings"));
        QCOMPARE(form.property("helpContext").toInt(), 2081);
        // Before any page set-up callback is given, its button is disabled.
        QVERIFY2(!form.PageButton()->isEnabled(), "no page set-up dialog given");
        form.Fill(settings);
        QVERIFY(form.DestinationButton(2)->isChecked());
        QCOMPARE(form.DestinationButton(0)->text(), QString("Output Window"));
        QVERIFY(form.MissingButton(0)->isChecked());
        QCOMPARE(form.MissingButton(1)->text(), QString("Warn on &screen"));
        QCOMPARE(form.MaxMissingBox()->text(), QString("12"));
        QCOMPARE(form.MaxMissingBox()->toolTip(), QString("Set the maximum number of missing responses allowed"));
        QCOMPARE(form.PageButton()->text(), QString("&Printer and Page Setup"));

        TDefaults opened;
        // The callback records the copy it was handed and returns it with a new top margin.
        form.SetPageSetup([&opened](const TDefaults& working, QWidget*) {
            opened = working;
            TDefaults result = working;
            result.TopMargin = 0.5f;
            return std::optional<TDefaults>(result);
        });
        QVERIFY(form.PageButton()->isEnabled());
        form.DestinationButton(1)->click();
        form.PageButton()->click();
        // The working copy, before the controls' values are folded in.
        QCOMPARE(opened.SendToPrinter, 2);
        QVERIFY(form.Changed());
        const TDefaults result = form.GetSettings();
        QCOMPARE(result.TopMargin, 0.5f);
        QCOMPARE(result.SendToPrinter, 1);
        QCOMPARE(result.MissingResponses, 0u);
        QCOMPARE(result.MaxMissingItems, 12);

        // A page set-up closed with No changes nothing.
        TReportSetForm declined;
        declined.Fill(settings);
        // An empty result stands for a page set-up closed with No, so nothing changes and the form
        // does not count as changed.
        declined.SetPageSetup([](const TDefaults&, QWidget*) { return std::optional<TDefaults>(); });
        declined.PageButton()->click();
        QVERIFY(!declined.Changed());
    }
};

} // namespace zeb

// QTEST_MAIN creates the application object and runs every private slot in the class as a test.
QTEST_MAIN(zeb::SettingsDialogsTest)
#include "SettingsDialogsTest.moc"
