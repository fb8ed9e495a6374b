/*
 * Qt Test cases for the report type dialog and the confirm dialog: their texts, help contexts,
 * field limits, and the result that each key or close gives. Dialogs run modally through
 * ExecWithKeys, which plays the keys on the dialog's own event loop and ends the dialog with -1
 * after five seconds, so a test whose keys leave a dialog open fails instead of hanging. The
 * confirm tests share the respondent from Someone, prepared for a use and a flag that pick the
 * caption, the heading, the visible buttons and the Escape result.
 */
#include "model/RespData.h"
#include "ui/ActionPanel.h"
#include "reports/dialogs/ConfirmForm.h"
#include "reports/dialogs/ReportTypeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

namespace zeb {

namespace {

// Runs the dialog modally and, once it is up and active (mnemonics need that), plays the keys;
// returns the dialog's result, or -1 when the keys left it open.
int ExecWithKeys(QDialog& dialog, std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    // A zero-delay timer fires only once exec has started its event loop, so the keys reach a
    // shown dialog; if the dialog never becomes active, no key is played and the timeout decides.
    QTimer::singleShot(0, &dialog, [&dialog, keys] {
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return;
        // A mnemonic clicks its button after a short animation: let it finish before the
        // next key.
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(&dialog, key, modifiers);
            QTest::qWait(200);
        }
    });
    // With the dialog as context, neither timer fires after the dialog is destroyed; this one ends
    // a run whose keys did not close the dialog, which makes the result -1.
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    return dialog.exec();
}

// The one-key form of ExecWithKeys, with no modifier unless one is given.
int ExecWithKey(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return ExecWithKeys(dialog, {{key, modifiers}});
}

// The last name holds a single non-ASCII byte, and the age has three digits.
TRespData Someone()
{
    TRespData r;
    r.LastName = "M\xfcller"; // Windows-1252
    r.FirstName = "Ann";
    r.MiddleName = "Q";
    r.IDNumber = "000123";
    r.Gender = "F";
    r.Age = 104;
    return r;
}

} // namespace

class ReportDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void ReportTypeFormTexts()
    {
        TReportTypeForm form;
        QCOMPARE(form.windowTitle(), QString("Report Type"));
        // The help context is read as a dynamic property by name; the test only pins its number.
        QCOMPARE(form.property("helpContext").toInt(), 3071);
        QCOMPARE(form.DevelopmentButton()->text(), QString("De&velopment report"));
        QCOMPARE(form.BasicButton()->text(), QString("&Basic report"));
        QCOMPARE(form.DataButton()->text(), QString("&Data report"));
        QCOMPARE(form.DataButton()->toolTip(),
                 QString("Process a data report containing respondent information, responses and scores, but no text"));
        QCOMPARE(form.TypePanel()->toolTip(), QString("Select the kind of report you wish to process"));
        QCOMPARE(form.OkButton()->toolTip(), QString("Process selected report type"));
        QCOMPARE(form.CancelButton()->toolTip(), QString("Cancel report processing"));
        QVERIFY(form.OkButton()->isDefault());
        QVERIFY(form.findChild<QLabel*>()->text() == "Select report type ...");
    }

    void ReportTypeFromStoredSetting_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("development") << 1 << 1;
        QTest::newRow("basic") << 2 << 2;
        QTest::newRow("data") << 3 << 3;
        // Stored values outside 1 to 3 leave the form on Development, so both 0 and 7 read back as
        // 1.
        QTest::newRow("zero keeps development") << 0 << 1;
        QTest::newRow("seven keeps development") << 7 << 1;
    }

    void ReportTypeFromStoredSetting()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        TReportTypeForm form;
        form.SetType(stored);
        QCOMPARE(form.GetType(), shown);
        QCOMPARE(form.DevelopmentButton()->isChecked(), shown == 1);
        QCOMPARE(form.DataButton()->isChecked(), shown == 3);
    }

    void ReportTypeChosenWithTheKeyboard()
    {
        TReportTypeForm form;
        form.SetType(3);
        // Alt+B picks Basic; Enter is OK.
        QCOMPARE(ExecWithKeys(form, {{Qt::Key_B, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}}), int(QDialog::Accepted));
        QCOMPARE(form.GetType(), 2);

        TReportTypeForm other;
        // Escape rejects a fresh form.
        QCOMPARE(ExecWithKey(other, Qt::Key_Escape), int(QDialog::Rejected));
    }

    void ConfirmFormShowsTheRespondent()
    {
        TConfirmForm form;
        QCOMPARE(form.windowTitle(), QString("Confirm processing"));
        QCOMPARE(form.property("helpContext").toInt(), 3011);
        QCOMPARE(form.Heading(), QString("Process?"));
        QCOMPARE(form.InfoPanel()->toolTip(), QString("Respondent information"));
        form.LoadRespondent(Someone());
        // The Windows-1252 byte set in Someone must arrive as the character these UTF-8 bytes
        // encode, so LoadRespondent converts from Windows-1252.
        QCOMPARE(form.LastNameEdit()->text(), QString::fromUtf8("M\xc3\xbcller"));
        QCOMPARE(form.FirstNameEdit()->text(), QString("Ann"));
        QCOMPARE(form.MiddleNameEdit()->text(), QString("Q"));
        QCOMPARE(form.IDNumberEdit()->text(), QString("000123"));
        QCOMPARE(form.GenderEdit()->text(), QString("F"));
        QCOMPARE(form.AgeEdit()->text(), QString("104"));
        for (QLineEdit* edit : {form.LastNameEdit(), form.AgeEdit()})
            QVERIFY(edit->isReadOnly());
        // The limits 25 and 15 are the same name and ID capacities that the comma importer cuts
        // values to in ImportTest.
        QCOMPARE(form.LastNameEdit()->maxLength(), 25);
        QCOMPARE(form.IDNumberEdit()->maxLength(), 15);
        QCOMPARE(form.AgeEdit()->maxLength(), 5);
        QCOMPARE(form.YesButton()->text(), QString("&Yes"));
        QCOMPARE(form.NoButton()->toolTip(), QString("Do not process this respondent"));
        QCOMPARE(form.AllButton()->toolTip(), QString("Process all selected respondents"));
        QCOMPARE(form.AbortButton()->text(), QString("A&bort"));
        QCOMPARE(form.AbortButton()->toolTip(), QString("Stop processing"));
        QVERIFY(form.YesButton()->isDefault());
        QCOMPARE(form.YesButton()->parentWidget(), static_cast<QWidget*>(form.ActionPanel()));
    }

    void ConfirmUses_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("allAndAbort");
        QTest::addColumn<int>("escape");
        // The uses are stored as ints so that they fit a data column; TConfirmUse is rebuilt from
        // the int in ConfirmUses.
        const int del = int(TConfirmUse::Delete), exp = int(TConfirmUse::Export), imp = int(TConfirmUse::Import);
        QTest::newRow("delete one") << del << false << "Delete respondent data" << "Delete?" << false << ConfirmResult::No;
        QTest::newRow("delete several") << del << true << "Delete respondent data" << "Delete?" << true << ConfirmResult::Cancel;
        QTest::newRow("export one") << exp << false << "Export respondent data" << "Export?" << false << ConfirmResult::No;
        QTest::newRow("export several") << exp << true << "Export respondent data" << "Export?" << true << ConfirmResult::Cancel;
        // For Import, All and Abort show whatever the flag is, yet Escape still follows the flag:
        // false gives No and true gives Cancel, as in the other uses.
        QTest::newRow("import, flag false") << imp << false << "Import respondent data" << "Import?" << true << ConfirmResult::No;
        QTest::newRow("import, flag true") << imp << true << "Import respondent data" << "Import?" << true << ConfirmResult::Cancel;
    }

    void ConfirmUses()
    {
        QFETCH(int, use);
        QFETCH(bool, flag);
        QFETCH(QString, caption);
        QFETCH(QString, heading);
        QFETCH(bool, allAndAbort);
        QFETCH(int, escape);
        TConfirmForm form;
        form.Prepare(Someone(), TConfirmUse(use), flag);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.Heading(), heading);
        // Escape answers No when the flag is false and Cancel when it is true, whichever buttons
        // are shown.
        QCOMPARE(ExecWithKey(form, Qt::Key_Escape), escape);
        // Visibility checked while shown (exec hides the dialog again at the end).
        form.show();
        QVERIFY(form.YesButton()->isVisible());
        QVERIFY(form.NoButton()->isVisible());
        QCOMPARE(form.AllButton()->isVisible(), allAndAbort);
        QCOMPARE(form.AbortButton()->isVisible(), allAndAbort);
        form.hide();
    }

    void ConfirmButtonsAndCloseBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        // Export with the flag set shows all four buttons, so every mnemonic has a visible target;
        // Alt+B reaches Abort, whose result is Cancel, and Enter reaches the default Yes.
        QTest::newRow("Enter is Yes") << int(Qt::Key_Return) << 0 << ConfirmResult::Yes;
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << ConfirmResult::Yes;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << ConfirmResult::No;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << ConfirmResult::All;
        QTest::newRow("Alt+B") << int(Qt::Key_B) << int(Qt::AltModifier) << ConfirmResult::Cancel;
    }

    void ConfirmButtonsAndCloseBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        TConfirmForm form;
        form.Prepare(Someone(), TConfirmUse::Export, true);
        QCOMPARE(ExecWithKey(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers)), result);
    }

    void ConfirmCloseBoxIsCancel()
    {
        TConfirmForm form;
        form.Prepare(Someone(), TConfirmUse::Delete, false);
        // close() is queued so that it runs inside exec; the close box gives Cancel even for a
        // single-respondent delete, where Escape gives No.
        QTimer::singleShot(0, &form, [&form] { form.close(); });
        QCOMPARE(form.exec(), ConfirmResult::Cancel);
    }

    void ConfirmHiddenAllIsNotReachableByItsKey()
    {
        TConfirmForm form;
        form.Prepare(Someone(), TConfirmUse::Delete, false);
        // Alt+A: All is hidden, nothing happens; Alt+N answers.
        QCOMPARE(ExecWithKeys(form, {{Qt::Key_A, Qt::AltModifier}, {Qt::Key_N, Qt::AltModifier}}), ConfirmResult::No);
    }
};

} // namespace zeb

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(zeb::ReportDialogsTest)
#include "ReportDialogsTest.moc"
