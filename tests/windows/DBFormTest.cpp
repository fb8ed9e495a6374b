// The database window with its real dialogs under the offscreen platform: the controls, adding
// through the edit dialog, deleting through the confirmation dialog, editing by double-click,
// the status line, sorting by the panel and finding through the Find dialog.

#include "windows/DBForm.h"
#include "windows/DBFindDialog.h"
#include "windows/EditForm.h"

#include "reports/dialogs/ConfirmForm.h"
#include "ui/ActionPanel.h"
#include "ui/FEdit.h"

#include "DatabaseTestSupport.h"
#include "ScriptedSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace zeb {

using test::MakeDatabase;
using test::People;
using test::ScriptedInteraction;
using test::TempDir;

namespace {

// Runs `act` on the first modal dialog of type T that opens (once).
template <typename T>
void WhenModalOpens(std::function<void(T*)> act)
{
    // The dialog is shown by a modal exec that blocks the caller, so a 20 ms timer polls from
    // inside that nested loop until a visible dialog of type T is the active modal widget. The
    // timer is heap-allocated because it must outlive this function.
    auto* timer = new QTimer;
    // act is captured by value so it stays valid after WhenModalOpens returns.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before act runs means act fires at most once, even when act itself opens
        // another modal loop.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(20);
}

// Runs a nested event loop for 30 ms so queued events and idle work are handled before the next
// check.
void Idle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

// Collects the column-0 display text of every row in the list box's model, in model row order.
QStringList Texts(const TDBForm& form)
{
    QStringList texts;
    for (int row = 0; row < form.RespListBox()->model()->rowCount(); ++row)
        texts << form.RespListBox()->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

class DBFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScriptedSession> m_session;

    // Paths of test databases inside the session's temporary directory.
    std::string Data(const std::string& name) const { return m_session->Dir.Path() + "/" + name; }
    ScriptedInteraction& Ui() { return m_session->Ui; }

private slots:
    // Each test gets a fresh ScriptedSession with its own directory and scripted interaction,
    // released again in cleanup.
    void init()
    {
        m_session = std::make_unique<test::ScriptedSession>();
        Settings().BackupEnabled = false;
    }

    void cleanup()
    {
        m_session.reset();
    }

    // The empty form is destroyed in its own scope before the database is written and set as the
    // most recent file, so only the second form opens it at construction.
    void ControlsAndTheMostRecentDatabase()
    {
        {
            TDBForm empty;
            QCOMPARE(empty.windowTitle(), QString("Respondent Database"));
            QCOMPARE(empty.property("helpContext").toInt(), 3021);
            QCOMPARE(empty.minimumSize(), QSize(360, 340));
            QCOMPARE(empty.RespFileLabel()->text(), QString("You must open a respondent database file first."));
            QVERIFY(!empty.AddButton()->isEnabled() && !empty.RespListBox()->isEnabled());
            QCOMPARE(empty.StatusPanel()->text(), QString("Record 0 of 0, 0 selected"));
            QCOMPARE(empty.ActionPanel()->Heading(), QString("Action"));
            QCOMPARE(empty.AddButton()->text(), QString("&Add"));
            QCOMPARE(empty.ReportButton()->toolTip(), QString("Generate reports for selected respondents"));
            QCOMPARE(empty.SortPanel()->toolTip(), QString("List respondents in alphabetic order"));
            QCOMPARE(empty.StatusPanel()->toolTip(), QString("Database statistics"));
            QCOMPARE(empty.RespListBox()->toolTip(), QString("Select respondents"));
            QVERIFY(empty.RespListBox()->uniformItemSizes());
        }
        MakeDatabase(Data("R&D.DAT"), People({"B", "A"}));
        Settings().DataFiles[0] = Data("R&D.DAT");
        TDBForm form;
        QVERIFY(form.IsOpen());
        // The label shows "&&" for the "&" in the file name, since a single ampersand in a Qt
        // label marks a mnemonic.
        QCOMPARE(form.RespFileLabel()->text(), "&File: " + QString::fromStdString(Data("R&&D.DAT")));
        // Rows keep the order in which the respondents were added, B before A, until sorting is
        // turned on.
        QCOMPARE(Texts(form), (QStringList{"B, Ann : Female [1]", "A, Ann : Female [1]"}));
        QVERIFY(form.AddButton()->isEnabled());
        QVERIFY(!form.EditButton()->isEnabled() && !form.DeleteButton()->isEnabled());
        QCOMPARE(form.DefaultButton(), form.AddButton());
        // With every row selected, IdleUpdate enables Edit and Report and moves the default button
        // from Add to Edit; the status counts the current record as 1 of 2 with both selected.
        form.SelectAll();
        form.IdleUpdate();
        QVERIFY(form.EditButton()->isEnabled() && form.ReportButton()->isEnabled());
        QCOMPARE(form.DefaultButton(), form.EditButton());
        QCOMPARE(form.StatusPanel()->text(), QString("Record 1 of 2, 2 selected"));

        // A click on the sort panel sorts.
        QTest::mouseClick(form.SortPanel(), Qt::LeftButton);
        // Clicking the panel ticks the checkbox, reorders A first and leaves both rows selected.
        QVERIFY(form.SortCheckBox()->isChecked());
        QCOMPARE(Texts(form).front(), QString("A, Ann : Female [1]"));
        QCOMPARE(form.SelectedCount(), 2);
    }

    // Sorting is on before adding, so the new respondent "Abel" lands first; afterwards only the
    // new row is selected and one message is recorded.
    void AddThroughTheEditDialog()
    {
        MakeDatabase(Data("R.DAT"), People({"Zed", "Moe"}));
        TDBForm form;
        form.OpenDatabase(Data("R.DAT"));
        form.SelectAll();
        form.SortCheckBox()->click();
        // WhenModalOpens is armed before the click because click runs the dialog's modal loop
        // synchronously and returns only after the polling timer has answered it.
        WhenModalOpens<TEditForm>([](TEditForm* dialog) {
            QVERIFY(!dialog->AbortButton()->isVisible());
            dialog->LastNameEdit()->setText("Abel");
            dialog->FirstNameEdit()->setText("Cy");
            dialog->MiddleNameEdit()->setText("D");
            dialog->IDNumberEdit()->setText("77");
            dialog->GenderEdit()->setText("M");
            dialog->AgeEdit()->setText("41");
            // Yes is enabled directly rather than waiting for the idle pass that enables it once a
            // field differs.
            dialog->YesButton()->setEnabled(true);
            dialog->YesButton()->click();
        });
        form.AddButton()->click();
        QCOMPARE(Texts(form), (QStringList{"Abel, Cy D : Male [77]", "Moe, Ann : Female [1]", "Zed, Ann : Female [1]"}));
        QCOMPARE(form.SelectedCount(), 1);
        QVERIFY(form.RespListBox()->selectionModel()->isSelected(form.RespListBox()->model()->index(0, 0)));
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"1 respondent added."});
        QCOMPARE(form.StatusPanel()->text(), QString("Record 1 of 3, 1 selected"));
    }

    // One confirmation covers all five: the dialog opens once, showing the first respondent, A,
    // and All answers for every selected one.
    void DeleteAllThroughTheConfirmationDialog()
    {
        MakeDatabase(Data("R.DAT"), People({"A", "B", "C", "D", "E"}));
        TDBForm form;
        form.OpenDatabase(Data("R.DAT"));
        form.SelectAll();
        int asked = 0;
        // The answer is held in a std::function so WhenModalOpens can deduce T from it; the other
        // calls pass lambdas and name T explicitly.
        std::function<void(TConfirmForm*)> answer = [&asked](TConfirmForm* dialog) {
            ++asked;
            QCOMPARE(dialog->windowTitle(), QString("Delete respondent data"));
            QCOMPARE(dialog->LastNameEdit()->text(), QString("A"));
            QVERIFY(dialog->AllButton()->isVisible());
            dialog->AllButton()->click();
        };
        WhenModalOpens(answer);
        form.DeleteButton()->click();
        QCOMPARE(asked, 1);
        QVERIFY(Texts(form).isEmpty());
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"5 respondents deleted."});
        // With the list empty, IdleUpdate disables Edit and the sort checkbox and resets the
        // status to 0 of 0.
        form.IdleUpdate();
        QCOMPARE(form.StatusPanel()->text(), QString("Record 0 of 0, 0 selected"));
        QVERIFY(!form.EditButton()->isEnabled());
        QVERIFY(!form.SortCheckBox()->isEnabled());
    }

    // The form is shown and exposed first so visualRect gives real coordinates for the second row;
    // a click there selects it and a double-click at the same point opens the edit dialog for that
    // respondent.
    void DoubleClickEditsTheRespondent()
    {
        MakeDatabase(Data("R.DAT"), People({"A", "B"}));
        TDBForm form;
        form.OpenDatabase(Data("R.DAT"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QListView* list = form.RespListBox();
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QCOMPARE(form.SelectedCount(), 1);
        QString caption;
        WhenModalOpens<TEditForm>([&caption](TEditForm* dialog) {
            caption = QString::fromStdString(dialog->CaptionText());
            dialog->LastNameEdit()->setText("Bee");
            dialog->YesButton()->setEnabled(true);
            dialog->YesButton()->click();
        });
        // The generated respondents have no middle name, so saving with Yes raises that warning;
        // its answer is queued before the dialog runs.
        Ui().Answer(MessageResult::Ok); // "No middle name specified."
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QCOMPARE(caption, QString("B, Ann, #1"));
        QCOMPARE(Texts(form), (QStringList{"A, Ann : Female [1]", "Bee, Ann : Female [1]"}));
        QCOMPARE(Ui().Texts().back(), std::string("1 respondent edited."));
    }

    // FindRespondent shows the Find dialog and returns, so its controls are driven directly
    // without WhenModalOpens. Searching down, "char" reaches Charlie at index 2, a second search
    // finds nothing further, and Up with "alp" goes back to index 0.
    void FindThroughTheFindDialog()
    {
        MakeDatabase(Data("R.DAT"), People({"Alpha", "Bravo", "Charlie"}));
        TDBForm form;
        form.OpenDatabase(Data("R.DAT"));
        form.show();
        form.FindRespondent();
        TDBFindDialog* find = form.FindDialog();
        QVERIFY(find->isVisible());
        QVERIFY(find->SearchDown());
        QTest::keyClicks(find->TextEdit(), "char");
        QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
        QCOMPARE(form.Database().CurrentIndex(), 2);
        QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"char not found."});
        find->UpButton()->click();
        find->TextEdit()->setText("alp");
        QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
        QCOMPARE(form.Database().CurrentIndex(), 0);
        // CurrentIndex counts from 0 while the status line counts from 1, so index 0 reads as
        // Record 1 of 3 once the idle loop has refreshed it.
        Idle();
        QCOMPARE(form.StatusPanel()->text(), QString("Record 1 of 3, 1 selected"));
    }
};

} // namespace zeb

QTEST_MAIN(zeb::DBFormTest)
#include "DBFormTest.moc"
