// The edit dialog and its two editors: the working state and close questions without widgets,
// and the real dialogs under the offscreen platform (keys, clicks, the Yes button at idle, the
// backup file).

#include "windows/EditForm.h"
#include "windows/EditRecord.h"
#include "windows/ResponseChoice.h"
#include "windows/ResponseEdit.h"
#include "windows/ResponseEditForm.h"
#include "windows/ScaleEditForm.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/HelpContexts.h"
#include "platform/ZebError.h"
#include "store/Import.h"
#include "store/ImportExport.h"
#include "ui/FEdit.h"

#include "ScriptedInteraction.h"
#include "ScriptedSession.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QPushButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace zeb {

using test::ScriptedInteraction;
using test::TempDir;

namespace {

// A complete respondent with every field set, used where a test needs a loaded record to compare
// against or back up.
TRespData Smith()
{
    TRespData r;
    r.LastName = "Smith";
    r.FirstName = "John";
    r.MiddleName = "A";
    r.IDNumber = "1234";
    r.Gender = "M";
    r.Age = 7;
    return r;
}

// Shows a dialog and waits until it is the active window (the idle hooks act only then).
void ShowActive(QWidget& window)
{
    // QVERIFY inside a void helper returns only from the helper, so a failed activation is
    // recorded while the caller continues.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Runs a real event loop for a moment: it blocks, and so an idle pass runs.
void Idle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

// Backups are read back as comma-separated import files; a backup holding no respondent yields the
// last name "(no respondent)", which no expected name equals.
TRespData ReadBackup(const std::string& file)
{
    std::unique_ptr<TImport> import = NewImport(FileTypeComma);
    import->Open(file);
    TRespData r;
    if (!import->ReadRespondent(r))
        r.LastName = "(no respondent)";
    import->Close();
    return r;
}

} // namespace

class EditFormsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScriptedSession> m_session;

    ScriptedInteraction& Ui() { return m_session->Ui; }

    // Full paths of the files in the session's temporary directory.
    std::vector<std::string> Backups() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_session->Dir.Path()))
            files.push_back(entry.path().string());
        return files;
    }

private slots:
    // Each test gets a fresh session whose scripted interaction queues answers and records
    // messages; cleanup drops it so nothing carries over.
    void init()
    {
        m_session = std::make_unique<test::ScriptedSession>();
    }

    void cleanup()
    {
        m_session.reset();
    }

    // ---- TResponseChoice

    void ResponseChoiceParts_data()
    {
        // Per the rows, index 1 of the standard text is the blank choice " : " with a space as key
        // and label, index n above 1 is answer n - 1 (n 4 gives "3:3"), 0 is treated as 1, and an
        // index past the count gives an empty entry and label with a space key.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        const QString standard = TResponseChoice::Standard;
        QTest::newRow("blank choice") << standard << 1 << 6 << " : " << " " << " ";
        QTest::newRow("answer 3") << standard << 4 << 6 << "3:3" << "3" << "3";
        QTest::newRow("last") << standard << 6 << 6 << "5:5" << "5" << "5";
        QTest::newRow("beyond the last") << standard << 7 << 6 << "" << " " << "";
        QTest::newRow("zero is the first") << standard << 0 << 6 << " : " << " " << " ";
        // A custom text of '|'-separated key:label entries, so entry 2 of 2 is "b:banana" with key
        // b.
        QTest::newRow("long labels") << "a:apple|b:banana" << 2 << 2 << "b:banana" << "b" << "banana";
        QTest::newRow("empty text") << "" << 1 << 0 << "" << " " << "";
    }

    void ResponseChoiceParts()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(int, count);
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(QString, label);
        // Key returns a single character, wrapped in QChar so it compares as a string.
        const TResponseChoice choice(text.toStdString());
        QCOMPARE(choice.Count(), count);
        QCOMPARE(QString::fromStdString(choice.Entry(n)), entry);
        QCOMPARE(QString(QChar(choice.Key(n))), key);
        QCOMPARE(QString::fromStdString(choice.Label(n)), label);
    }

    // ---- TEditRecord

    void CaptionText_data()
    {
        // Per the rows, CaptionText puts the last name, then a comma and the first and middle
        // names, then ", #" and the ID, leaving out separators around empty parts; with no last
        // name the names lead, and an ID alone appears bare.
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("everything") << "Smith" << "John" << "A" << "1234" << "Smith, John A, #1234";
        QTest::newRow("no middle name") << "Smith" << "John" << "" << "1234" << "Smith, John, #1234";
        QTest::newRow("no first name") << "Smith" << "" << "A" << "" << "Smith, A";
        QTest::newRow("no last name") << "" << "John" << "A" << "9" << "John A, #9";
        QTest::newRow("only the ID") << "" << "" << "" << "9" << "9";
        QTest::newRow("nothing") << "" << "" << "" << "" << "";
    }

    void CaptionText()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, id);
        QFETCH(QString, caption);
        TEditRecord work;
        // Fields take six values in order last, first, middle, ID, gender and age; gender and age
        // stay empty here.
        work.Fields = {last.toStdString(), first.toStdString(), middle.toStdString(), id.toStdString(), "", ""};
        QCOMPARE(QString::fromStdString(work.CaptionText()), caption);
    }

    // IsModified compares the working text with the loaded record, so an Age of "07" differs from
    // the "7" that was loaded even though the number is the same.
    void ChangesAgainstTheLoadedRecord()
    {
        TEditRecord work;
        work.LoadRecord(Smith());
        QVERIFY(!work.IsModified());
        QCOMPARE(work.Fields.Age, std::string("7"));
        work.Fields.Age = "07";
        QVERIFY(work.IsModified());
        work.Fields.Age = "7";
        work.Responses[0] = '7'; // one non-answer for another: no change
        QVERIFY(!work.IsModified());
        work.ScaleScores[2] = 5;
        QVERIFY(work.IsModified());

        // StoreRecord cuts fields to their stored widths, 30 letters to 25 and 20 digits to 15,
        // turns the unparsable age "x" into 0, clears Reserved and copies the scale scores.
        work.Fields.LastName = std::string(30, 'L');
        work.Fields.IDNumber = std::string(20, '9');
        work.Fields.Age = "x";
        TRespData stored = Smith();
        stored.Reserved[1] = 77;
        work.StoreRecord(stored);
        QCOMPARE(stored.LastName.Str(), std::string(25, 'L'));
        QCOMPARE(stored.IDNumber.Str(), std::string(15, '9'));
        QCOMPARE(static_cast<int>(stored.Age), 0);
        QCOMPARE(static_cast<int>(stored.Reserved[1]), 0);
        QCOMPARE(stored.ScaleScores[2], 5);
    }

    void CloseWithYesStepByStep_data()
    {
        // Each row expects the warnings shown, their help contexts, whether closing is allowed and
        // which field gets focus when it is not.
        QTest::addColumn<QStringList>("fields"); // last, first, middle, id, gender, age
        QTest::addColumn<QString>("responses");  // one character repeated, or a whole text
        QTest::addColumn<QList<int>>("answers"); // Ok 0 / Cancel 1, in order
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("helps");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("focus");

        const QStringList full = {"Smith", "John", "A", "12", "M", "30"};
        // Copies the complete set and replaces one field by index, age being index 5.
        const auto without = [&full](int field, const QString& value) {
            QStringList f = full;
            f[field] = value;
            return f;
        };
        QTest::newRow("complete") << full << "3" << QList<int>{} << QStringList{} << QList<int>{} << true
                                  << int(EditFocus::None);
        // Each missing field warns in turn and every Ok moves on to the next, so all five warnings
        // appear and closing is allowed.
        QTest::newRow("only the age typed, every warning accepted")
            << QStringList{"", "", "", "", "", "30"} << "*" << QList<int>{0, 0, 0, 0, 0}
            << QStringList{"No last name specified.", "No first name specified.", "No middle name specified.",
                           "No ID number specified.", "No gender specified. Male norms will be used."}
            << QList<int>{3032, 3032, 3032, 3032, 3032} << true << int(EditFocus::None);
        // A Cancel stops at the warning it answers and puts focus on that field; the fields after
        // it are never checked.
        QTest::newRow("cancel at the first name") << QStringList{"", "", "", "", "", "30"} << "*" << QList<int>{0, 1}
                                                  << QStringList{"No last name specified.", "No first name specified."}
                                                  << QList<int>{3032, 3032} << false << int(EditFocus::FirstName);
        // Ages 12 and 0 are refused on Cancel while 13 and 99 pass without a warning; an empty age
        // warns like 0, and answered Ok it is allowed.
        QTest::newRow("age 12") << without(5, "12") << "3" << QList<int>{1} << QStringList{"Unlikely age specified."}
                                << QList<int>{3033} << false << int(EditFocus::Age);
        QTest::newRow("age 13") << without(5, "13") << "3" << QList<int>{} << QStringList{} << QList<int>{} << true
                                << int(EditFocus::None);
        QTest::newRow("age 99") << without(5, "99") << "3" << QList<int>{} << QStringList{} << QList<int>{} << true
                                << int(EditFocus::None);
        QTest::newRow("age 0") << without(5, "0") << "3" << QList<int>{1} << QStringList{"No age specified."}
                               << QList<int>{3032} << false << int(EditFocus::Age);
        QTest::newRow("no age") << without(5, "") << "3" << QList<int>{0} << QStringList{"No age specified."}
                                << QList<int>{3032} << true << int(EditFocus::None);
        // 95 answers of 3 and one 7: the 7 makes the set invalid, while a trailing blank is
        // accepted like an answer.
        QTest::newRow("one invalid response") << full << QString(95, '3') + "7" << QList<int>{1}
                                              << QStringList{"Invalid responses."} << QList<int>{3033} << false
                                              << int(EditFocus::Responses);
        QTest::newRow("blanks are valid") << full << QString(95, '3') + " " << QList<int>{} << QStringList{}
                                          << QList<int>{} << true << int(EditFocus::None);
        QTest::newRow("no answers at all") << full << "*" << QList<int>{} << QStringList{} << QList<int>{} << true
                                           << int(EditFocus::None);
    }

    void CloseWithYesStepByStep()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, responses);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, helps);
        QFETCH(bool, allowed);
        QFETCH(int, focus);
        TEditRecord work;
        work.Fields = {fields[0].toStdString(), fields[1].toStdString(), fields[2].toStdString(),
                       fields[3].toStdString(), fields[4].toStdString(), fields[5].toStdString()};
        // A single character is repeated to fill all 96 responses; a longer text is used as it is.
        work.Responses = responses.size() == 1 ? std::string(96, responses[0].toLatin1()) : responses.toStdString();
        // Answers are queued before CloseQueryYes because the interaction takes them in order as
        // each warning is shown.
        for (int answer : answers)
            Ui().Answer(answer == 0 ? MessageResult::Ok : MessageResult::Cancel);
        const TEditRecord::CloseCheck check = work.CloseQueryYes();
        QStringList shown;
        QList<int> shownHelps;
        // Every warning must be of type Warning with Ok, Cancel and Help buttons.
        for (const MessageRequest& message : Ui().Messages()) {
            shown << QString::fromStdString(message.text);
            shownHelps << message.helpContext;
            QCOMPARE(message.type, MessageType::Warning);
            QCOMPARE(message.buttons, unsigned(ButtonOk | ButtonCancel | ButtonHelp));
        }
        QCOMPARE(shown, messages);
        QCOMPARE(shownHelps, helps);
        QCOMPARE(check.allowed, allowed);
        QCOMPARE(int(check.focus), focus);
        // 0 means no warning appeared without a queued answer.
        QCOMPARE(Ui().Unscripted(), 0);
    }

    // Valid responses with a nonzero scale score disagree; each CloseQueryYes asks about erasing,
    // Cancel blocks closing and Yes allows it and sets the score back to 0.
    void CloseWithYesSettlesDisagreeingScaleScores()
    {
        TEditRecord work;
        work.Fields = {"Smith", "John", "A", "12", "M", "30"};
        work.Responses = std::string(96, '3');
        work.ScaleScores[1] = 1;
        Ui().Answer(MessageResult::Cancel); // "... Erase scale scores?"
        QVERIFY(!work.CloseQueryYes().allowed);
        Ui().Answer(MessageResult::Yes);
        QVERIFY(work.CloseQueryYes().allowed);
        QCOMPARE(work.ScaleScores[1], 0);
    }

    // ---- TEditForm

    void YesOnlyWhileSomethingDiffers()
    {
        // With an empty record loaded nothing differs, so after the idle pass Yes is disabled and
        // No is the default button.
        TEditForm form;
        form.LoadRecord(TRespData());
        ShowActive(form);
        Idle();
        QVERIFY(!form.YesButton()->isEnabled());
        QVERIFY(form.NoButton()->isDefault());
        QVERIFY(!form.AbortButton()->isVisible());
        form.AgeEdit()->setFocus();
        Idle();
        // The age edit refuses the a and keeps "30"; the next idle pass sees the change, enables
        // Yes and makes it the default.
        QTest::keyClicks(form.AgeEdit(), "3a0");
        QCOMPARE(form.AgeEdit()->text(), QString("30"));
        Idle();
        QVERIFY(form.YesButton()->isEnabled());
        QVERIFY(form.YesButton()->isDefault());
        // The gender edit refuses x and upper-cases f; the caption stays empty since no name or ID
        // field was filled.
        QTest::keyClicks(form.GenderEdit(), "x");
        QTest::keyClicks(form.GenderEdit(), "f");
        QCOMPARE(form.GenderEdit()->text(), QString("F"));
        QCOMPARE(form.CaptionText(), std::string());
    }

    void NoKeepsTheAbandonedChangesInTheBackup()
    {
        // With backups on, LoadRecord creates the backup file at once; after No the dialog is done
        // but the file stays and holds the abandoned "Smyth" with the rest of the record.
        Settings().BackupEnabled = true;
        std::string backup;
        {
            TEditForm form;
            form.LoadRecord(Smith());
            backup = form.BackupFileName();
            QVERIFY(QString::fromStdString(backup).contains("/BK"));
            QVERIFY(FileExists(backup));
            form.LastNameEdit()->setText("Smyth");
            // Queued before the click, since No asks its question while the click runs.
            Ui().Answer(MessageResult::Ok); // "Changes will not be saved"
            form.NoButton()->click();
            QCOMPARE(form.result(), TEditForm::ResultNo);
            QCOMPARE(Ui().Texts(), std::vector<std::string>{"Changes will not be saved"});
        }
        QVERIFY(FileExists(backup));
        QCOMPARE(ReadBackup(backup).LastName.Str(), std::string("Smyth"));
        QCOMPARE(ReadBackup(backup).FirstName.Str(), std::string("John"));
    }

    // Escape goes through the close question: Cancel keeps the dialog open, and Ok closes it with
    // ResultNo.
    void CancelAtTheWarningKeepsTheDialog()
    {
        TEditForm form;
        form.LoadRecord(Smith());
        ShowActive(form);
        form.FirstNameEdit()->setText("Jon");
        Ui().Answer(MessageResult::Cancel);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        Ui().Answer(MessageResult::Ok);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), TEditForm::ResultNo);

        // Several respondents: Escape answers Abort.
        TEditForm several;
        several.LoadRecord(Smith());
        // SetSeveral makes Abort visible, and Escape then ends the dialog with ResultAbort.
        several.SetSeveral(true);
        ShowActive(several);
        QVERIFY(several.AbortButton()->isVisible());
        QTest::keyClick(&several, Qt::Key_Escape);
        QCOMPARE(several.result(), TEditForm::ResultAbort);
    }

    void BackupFiles_data()
    {
        // Per the rows, the backup is deleted when nothing changed, whatever the result, and kept
        // when a change was saved with Yes or left with Abort.
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no change, No") << false << int(TEditForm::ResultNo) << false;
        QTest::newRow("no change, Yes") << false << int(TEditForm::ResultYes) << false;
        QTest::newRow("change saved with Yes") << true << int(TEditForm::ResultYes) << true;
        QTest::newRow("change left with Abort") << true << int(TEditForm::ResultAbort) << true;
    }

    void BackupFiles()
    {
        QFETCH(bool, change);
        QFETCH(int, result);
        QFETCH(bool, kept);
        Settings().BackupEnabled = true;
        std::string backup;
        {
            TEditForm form;
            form.LoadRecord(Smith());
            form.SetSeveral(true);
            backup = form.BackupFileName();
            if (change)
                form.MiddleNameEdit()->setText("B");
            // An Ok is queued for a close question that may come; the row does not check whether
            // it was used.
            Ui().Answer(MessageResult::Ok);
            // Abort goes through its button; the other results go through done directly.
            if (result == TEditForm::ResultAbort)
                form.AbortButton()->click();
            else
                form.done(result);
            QCOMPARE(form.result(), result);
        }
        QCOMPARE(FileExists(backup), kept);
        if (kept)
            QCOMPARE(ReadBackup(backup).MiddleName.Str(), std::string("B"));
    }

    // The counter is reset so the count starts from a known value; after ten focus switches the
    // backup file still has zero size, and further moves write it with the changed age 44.
    void FocusChangesBackUpEveryEleventhTime()
    {
        Settings().BackupEnabled = true;
        TEditForm form;
        form.LoadRecord(Smith());
        ShowActive(form);
        form.AgeEdit()->setText("44");
        TEditForm::AutosaveCounter() = 0;
        for (int i = 0; i < 10; ++i)
            (i % 2 ? form.LastNameEdit() : form.FirstNameEdit())->setFocus();
        QCOMPARE(std::filesystem::file_size(form.BackupFileName()), std::uintmax_t(0));
        form.LastNameEdit()->setFocus();
        form.AgeEdit()->setFocus();
        QCOMPARE(static_cast<int>(ReadBackup(form.BackupFileName()).Age), 44);
        // Closing asks about the unsaved change, so its answer is queued first.
        Ui().Answer(MessageResult::Ok);
        form.done(TEditForm::ResultNo);
    }

    void AdministrationNotAvailableChangesNothing()
    {
        TEditForm form;
        form.LoadRecord(Smith());
        // The administer click throws ZebError, and the responses and the button's enabled state
        // stay as loaded; Smith sets no responses, which load as 96 '*'.
        QVERIFY_THROWS_EXCEPTION(ZebError, form.AdministerButtonClick());
        QCOMPARE(form.Work().Responses, std::string(96, '*'));
        QVERIFY(form.AdministerButton()->isEnabled());
    }

    // ---- TResponseEdit and TResponseEditForm

    void ResponseCellsTakeKeysAndClicks()
    {
        // Cells are numbered 1 to 96. A key matching the cell's current choice changes nothing, a
        // key matching no choice steps to the next, and stepping past 5 wraps to value 1, the
        // blank choice, whose response character is a space.
        TResponseEditForm editor;
        editor.LoadResponses("3" + std::string(95, '*'));
        ShowActive(editor);
        TResponseEdit* cell = editor.Cell(1);
        cell->setFocus();
        QTest::keyClick(cell, Qt::Key_3);
        QVERIFY(!cell->Modified()); // the choice it has already
        QVERIFY(!editor.IsModified());
        QTest::keyClick(cell, Qt::Key_X);
        QVERIFY(cell->Modified()); // no key: the next choice
        QCOMPARE(cell->Text(), QString("4"));
        QTest::keyClick(cell, Qt::Key_5);
        QTest::keyClick(cell, Qt::Key_X); // past the last: the blank choice, never none
        QCOMPARE(cell->Value(), 1);
        // Item 1 is now the blank choice and item 2 is still '*'.
        QCOMPARE(editor.GetResponses().substr(0, 2), std::string(" *"));
        QTest::keyClick(cell, Qt::Key_2);
        QCOMPARE(editor.GetResponses()[0], '2');

        // A click on a cell without the focus only focuses it; the next click steps.
        TResponseEdit* other = editor.Cell(2);
        // Space is the key of the blank choice, so after the click has stepped cell 2 to value 1
        // it leaves it there.
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(other->hasFocus());
        QCOMPARE(other->Value(), 0);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(other->Value(), 1);
        QTest::keyClick(other, Qt::Key_Space);
        QCOMPARE(other->Value(), 1);
        // The idle pass enables Yes because the responses now differ from those loaded.
        Idle();
        QVERIFY(editor.YesButton()->isEnabled());
    }

    // The paper sheet is typed from its first answer on: the first key typed is item 1's.
    void EditorOpensReadyForTheFirstAnswer()
    {
        // After showing, focus is on a cell, and the 4 typed there lands in item 1 while item 2
        // stays '*'.
        TResponseEditForm editor;
        editor.LoadResponses(std::string(96, '*'));
        ShowActive(editor);
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
        QCOMPARE(editor.GetResponses().substr(0, 2), std::string("4*"));
    }

    void ResponsesLoadAndComeBack()
    {
        TResponseEditForm editor;
        // Items 1 to 8 hold 1 to 5, a blank, a '*' and a 9; reloading what GetResponses returned
        // makes loaded and current text agree, so IsModified turns false.
        const std::string loaded = "12345 *9" + std::string(88, '*');
        editor.LoadResponses(loaded);
        QCOMPARE(editor.Cell(6)->Value(), 1);  // a blank: the blank choice
        QCOMPARE(editor.Cell(7)->Value(), 0);  // none: red and empty
        QCOMPARE(editor.Cell(8)->Value(), 0);  // no key
        QCOMPARE(editor.GetResponses(), "12345 **" + std::string(88, '*'));
        QVERIFY(editor.IsModified()); // "9" comes back as "*"
        QCOMPARE(editor.Cell(5)->Text(), QString("5"));
        editor.LoadResponses(editor.GetResponses());
        QVERIFY(!editor.IsModified());
    }

    void PageKeysJumpWithinAColumn_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Per the rows, cells stand in columns of 20: PageUp on 40 goes to 21, the top of its
        // column, PageDown on 85 goes to 96, the last item, and on 60, already a column's last, it
        // stays.
        QTest::newRow("page up on 40") << 40 << int(Qt::Key_PageUp) << 21;
        QTest::newRow("page down on 85") << 85 << int(Qt::Key_PageDown) << 96;
        QTest::newRow("page down on the last of a column") << 60 << int(Qt::Key_PageDown) << 60;
        QTest::newRow("home") << 50 << int(Qt::Key_Home) << 1;
        QTest::newRow("end") << 50 << int(Qt::Key_End) << 96;
    }

    void PageKeysJumpWithinAColumn()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        TResponseEditForm editor;
        editor.LoadResponses(std::string(96, '*'));
        ShowActive(editor);
        editor.Cell(from)->setFocus();
        // The key is stored as int in the data column and cast back to Qt::Key here.
        QTest::keyClick(editor.Cell(from), Qt::Key(key));
        QVERIFY(editor.Cell(to)->hasFocus());
    }

    void ErrorsOnly()
    {
        TResponseEditForm editor;
        // Items 1 to 10 answer 2, items 11 and 96 are '*' and the rest 4, so ticking the errors
        // box disables the answered cells, leaves 11 and 96 enabled and focuses 11, the first of
        // them.
        editor.LoadResponses(std::string(10, '2') + "*" + std::string(84, '4') + "*");
        ShowActive(editor);
        QTest::mouseClick(editor.ErrorCheckBox(), Qt::LeftButton);
        QVERIFY(!editor.Cell(1)->isEnabled());
        QVERIFY(editor.Cell(11)->isEnabled() && editor.Cell(96)->isEnabled());
        QVERIFY(editor.Cell(11)->hasFocus());
        QTest::keyClick(editor.Cell(11), Qt::Key_End);
        QVERIFY(editor.Cell(96)->hasFocus());
        QTest::keyClick(editor.Cell(96), Qt::Key_PageUp); // item 81 is disabled: no move
        QVERIFY(editor.Cell(96)->hasFocus());

        // Everything answered: nothing to show.
        QTest::keyClick(editor.Cell(96), Qt::Key_1);
        // With both answered, the error check finds nothing, shows one message and disables every
        // cell.
        editor.Cell(11)->setFocus();
        QTest::keyClick(editor.Cell(11), Qt::Key_1);
        editor.ErrorCheckBoxClick();
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"No errors detected"});
        for (int item = 1; item <= 96; ++item)
            QVERIFY(!editor.Cell(item)->isEnabled());
        editor.ErrorPanelClick(); // unchecked: all enabled again
        QVERIFY(editor.Cell(50)->isEnabled());
    }

    void ResponseEditorCloseQuestions()
    {
        TResponseEditForm editor;
        // Item 96 is '*', so Yes warns about invalid responses; Cancel keeps the editor, ticks the
        // errors box and focuses 96, while Ok closes and keeps the '*'.
        editor.LoadResponses(std::string(95, '3') + "*");
        ShowActive(editor);
        Ui().Answer(MessageResult::Cancel);
        editor.done(TResponseEditForm::ResultYes);
        QCOMPARE(Ui().Texts().back(), std::string("Not all responses are valid."));
        QVERIFY(editor.isVisible());
        QVERIFY(editor.ErrorCheckBox()->isChecked());
        QVERIFY(editor.Cell(96)->hasFocus());
        Ui().Answer(MessageResult::Ok);
        editor.done(TResponseEditForm::ResultYes);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.GetResponses().back(), '*');

        // Changing a cell and then rejecting warns that changes are lost; the test expects result
        // 0 after Cancel.
        TResponseEditForm changed;
        changed.LoadResponses(std::string(96, '3'));
        changed.Cell(4)->SetValue(2);
        Ui().Answer(MessageResult::Cancel);
        changed.reject();
        QCOMPARE(Ui().Texts().back(), std::string("Changes will not be saved."));
        QCOMPARE(changed.result(), 0);
    }

    // ---- TScaleEditForm

    void ScaleScoreRanges_data()
    {
        // Per the rows, indexes 1 to 6 accept 0 to 80, index 7 accepts 0 to 175, and an empty edit
        // counts as 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("81 in Impatience") << 1 << "81" << "Error 3541: Value must fall between 0 and 80";
        QTest::newRow("80 in Competitiveness") << 6 << "80" << "";
        QTest::newRow("175 in Scale A") << 7 << "175" << "";
        QTest::newRow("176 in Scale A") << 7 << "176" << "Error 3541: Value must fall between 0 and 175";
        QTest::newRow("empty counts as 0") << 3 << "" << "";
    }

    void ScaleScoreRanges()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        TScaleEditForm editor;
        // GetScores keeps index 8 equal to the sum of indexes 1 to 6 after any edit, as the last
        // check confirms; 30 is that sum at load.
        TScaleValues scores;
        scores[1] = 10;
        scores[2] = 20;
        scores[8] = 30;
        editor.LoadScores(scores);
        ShowActive(editor);
        QCOMPARE(editor.ScaleEdit(3)->text(), QString("0"));
        // Entering the edit selects what it shows, so typing replaces it.
        editor.ScaleEdit(index)->setFocus();
        Idle();
        // An empty row clears the edit, since typing nothing would leave the selected value in
        // place.
        if (typed.isEmpty())
            editor.ScaleEdit(index)->clear();
        QTest::keyClicks(editor.ScaleEdit(index), typed);
        QCOMPARE(editor.ScaleEdit(index)->text(), typed);
        // done with ResultYes checks ranges: an out-of-range value keeps the editor open with a
        // message and focus on the offending edit.
        editor.done(TScaleEditForm::ResultYes);
        if (error.isEmpty()) {
            QVERIFY(!editor.isVisible());
            QVERIFY(Ui().Texts().empty());
        } else {
            QVERIFY(editor.isVisible());
            QCOMPARE(QString::fromStdString(Ui().Texts().back()), error);
            QVERIFY(editor.ScaleEdit(index)->hasFocus());
        }
        const TScaleValues got = editor.GetScores();
        QCOMPARE(got[8], got[1] + got[2] + got[3] + got[4] + got[5] + got[6]);
    }

    // Loading 10 at index 1 without a matching total makes the editor differ from what was loaded,
    // so reject asks, and Cancel keeps it open.
    void ScaleEditorCountsAWrongTotalAsAChange()
    {
        TScaleEditForm editor;
        TScaleValues scores;
        scores[1] = 10;
        editor.LoadScores(scores); // total 0, not 10
        QVERIFY(editor.IsModified());
        Ui().Answer(MessageResult::Cancel);
        ShowActive(editor);
        editor.reject();
        QCOMPARE(Ui().Texts().back(), std::string("Your changes will not be saved"));
        QVERIFY(editor.isVisible());
        QTest::keyClicks(editor.ScaleEdit(7), "x");
        // The cast relies on index 7's edit being a TFEdit, which refuses the letter and counts
        // it.
        QCOMPARE(static_cast<TFEdit*>(editor.ScaleEdit(7))->RefusedKeys(), 1);
    }
};

} // namespace zeb

QTEST_MAIN(zeb::EditFormsTest)
#include "EditFormsTest.moc"
