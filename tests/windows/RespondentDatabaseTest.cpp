// The respondent database window's logic on real database files, with the dialogs that show a
// respondent answered from a script: the list and its selection, the walks, add, edit, delete
// with its backup file, find, sort, import and export, and the file commands.

#include "windows/RespondentDatabase.h"

#include "platform/FileRoutines.h"
#include "platform/HelpContexts.h"

#include "DatabaseTestSupport.h"
#include "ScriptedSession.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace zeb {

using test::LastNamesIn;
using test::MakeDatabase;
using test::People;
using test::Person;
using test::ReadFileBytes;
using test::ScriptedInteraction;
using test::ScriptedPrompts;
using test::TempDir;
using test::WriteFileBytes;

namespace {

// Collects every line's text, row 0 up to LineCount, in the order the window shows, sorted or by
// key; the const_cast lets Model() be reached through the const reference these helpers take.
std::vector<std::string> Lines(const TRespondentDatabase& database)
{
    std::vector<std::string> lines;
    for (int row = 0; row < database.LineCount(); ++row)
        lines.push_back(const_cast<TRespondentDatabase&>(database).Model().Text(row));
    return lines;
}

// Like Lines, but keeps only rows whose flag in SelectedRows is set; it indexes the flags by each
// row below LineCount, so it expects one flag per line.
std::vector<std::string> SelectedLines(const TRespondentDatabase& database)
{
    std::vector<std::string> lines;
    const std::vector<char> rows = database.SelectedRows();
    for (int row = 0; row < database.LineCount(); ++row)
        if (rows[static_cast<std::size_t>(row)])
            lines.push_back(const_cast<TRespondentDatabase&>(database).Model().Text(row));
    return lines;
}

// Data lines of a comma-delimited file (its header line left out), each cut at its first field.
std::vector<std::string> FirstFields(const std::string& path)
{
    std::vector<std::string> fields;
    const std::string content = ReadFileBytes(path);
    // The search starts at the header's line break, so the header is never returned. For
    // "H\r\n\"A\",x\r\n" the field starts at 3 and the comma is at 6, so "\"A\"" is kept. The next
    // break is at 8, and 8 + 2 equals the size, so the loop ends without an empty field after the
    // last line.
    std::size_t start = content.find("\r\n");
    while (start != std::string::npos && start + 2 < content.size()) {
        start += 2;
        const std::size_t comma = content.find(',', start);
        // On a line with no comma, find gives npos and substr takes everything to the end of the
        // file.
        fields.push_back(content.substr(start, comma - start));
        start = content.find("\r\n", start);
    }
    return fields;
}

// Keeps the paths whose file names start with prefix; rfind at position 0 is a prefix test, and an
// empty prefix matches every file. The order is that of directory iteration, which the standard
// leaves unspecified, so callers check only counts or a single file.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            files.push_back(entry.path().string());
    return files;
}

} // namespace

// QTest runs each private slot as one test, with init before it and cleanup after it. Every test
// therefore starts with a fresh temporary folder, fresh prompts and a window with no database
// open. The scripted session and prompts answer dialogs from queues that the test fills before the
// call that shows them.
class RespondentDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScriptedSession> m_session;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // It is built on the prompts object in init, so it is declared after it and reset before it.
    std::unique_ptr<TRespondentDatabase> m_db;

    // The data and import folders lie under the session's temporary folder; Import("") yields the
    // import folder with a trailing slash, which FilesIn takes as a folder.
    std::string Data(const std::string& name) const { return m_session->Dir.Path() + "/data/" + name; }
    std::string Import(const std::string& name) const { return m_session->Dir.Path() + "/import/" + name; }
    ScriptedInteraction& Ui() { return m_session->Ui; }
    ScriptedPrompts& Prompts() { return *m_prompts; }
    TRespondentDatabase& Db() { return *m_db; }

    // Opens a database holding respondents with these last names.
    void OpenWith(const std::vector<std::string>& lastNames)
    {
        // The respondents get keys in the order of the names, from 00001 upward, and each line
        // then reads "<name>, Ann : Female [1]".
        MakeDatabase(Data("R.DAT"), People(lastNames));
        Db().OpenDatabase(Data("R.DAT"));
        QVERIFY(Db().IsOpen());
    }

    void SelectRows(const std::vector<int>& rows)
    {
        std::vector<std::string> keys;
        for (int row : rows)
            keys.push_back(Db().KeyOf(row));
        // The window selects by key, so rows are turned into keys first; the rows refer to the
        // order shown at the time of the call.
        Db().SelectKeys(keys);
    }

private slots:
    void init()
    {
        m_session = std::make_unique<test::ScriptedSession>();
        std::filesystem::create_directories(m_session->Dir.Path() + "/data");
        std::filesystem::create_directories(m_session->Dir.Path() + "/import");
        // The folders and the backup switch are set again before each test, so a test that changes
        // them, as the backup test below does, leaves the next test starting from these values.
        Settings().DataDir = m_session->Dir.Path() + "/data";
        Settings().ImportDir = m_session->Dir.Path() + "/import";
        Settings().BackupEnabled = true;
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_db = std::make_unique<TRespondentDatabase>(*m_prompts);
    }

    void cleanup()
    {
        // The window goes first, while the prompts it was built on still exist; the session goes
        // last, as it holds the temporary folder.
        m_db.reset();
        m_prompts.reset();
        m_session.reset();
    }

    void ListInKeyOrderOrSortedWithoutLetterCase()
    {
        // Unsorted, the lines follow the keys: Zeta (00001), alpha, Mid, Alpha. Sorted, alpha
        // (00002) and Alpha (00004) fold to the same text, and row 0 becomes 00002.
        OpenWith({"Zeta", "alpha", "Mid", "Alpha"});
        QCOMPARE(Db().LineCount(), 4);
        QCOMPARE(Lines(Db()), (std::vector<std::string>{"Zeta, Ann : Female [1]", "alpha, Ann : Female [1]",
                                                        "Mid, Ann : Female [1]", "Alpha, Ann : Female [1]"}));
        QCOMPARE(Db().KeyOf(0), std::string("00001"));
        // The status counts the current line from one, so row 0 reads "Record 1".
        QCOMPARE(Db().StatusText(), std::string("Record 1 of 4, 0 selected"));
        Db().SetSorted(true);
        // Equal texts keep the order of entry.
        QCOMPARE(Lines(Db()), (std::vector<std::string>{"alpha, Ann : Female [1]", "Alpha, Ann : Female [1]",
                                                        "Mid, Ann : Female [1]", "Zeta, Ann : Female [1]"}));
        QCOMPARE(Db().KeyOf(0), std::string("00002"));
    }

    void SortOnAndOffKeepsTheSelection()
    {
        // Rows 0 and 3 hold Delta (00001) and Bravo (00004), and row 3 is current. Sorted, Bravo
        // moves to row 1, and both lines stay selected with Bravo current. Back in key order the
        // status reads record 4, because Bravo is on row 3 again.
        OpenWith({"Delta", "Alpha", "Charlie", "Bravo"});
        SelectRows({0, 3}); // Delta, Bravo
        Db().SetCurrentIndex(3);
        Db().SetSorted(true);
        QCOMPARE(SelectedLines(Db()),
                 (std::vector<std::string>{"Bravo, Ann : Female [1]", "Delta, Ann : Female [1]"}));
        QCOMPARE(Db().Model().Text(Db().CurrentIndex()), std::string("Bravo, Ann : Female [1]"));
        Db().SetSorted(false);
        QCOMPARE(Db().SelectedKeys(), (std::vector<std::string>{"00001", "00004"}));
        QCOMPARE(Db().StatusText(), std::string("Record 4 of 4, 2 selected"));
    }

    void AddSelectsExactlyTheNewRespondent_data()
    {
        QTest::addColumn<bool>("sorted");
        // The add runs once in key order and once sorted, to check where the new line lands in
        // each.
        QTest::newRow("key order") << false;
        QTest::newRow("sorted") << true;
    }

    void AddSelectsExactlyTheNewRespondent()
    {
        QFETCH(bool, sorted);
        OpenWith({"Delta", "Alpha", "Charlie"});
        Db().SetSorted(sorted);
        Db().SelectAll();
        // several starts true, so the check below passes only if the dialog was told it edits one
        // respondent.
        bool several = true;
        Prompts().edits.push_back([&several](TRespData& r, bool many) {
            several = many;
            r.LastName = "Bravo";
            return EditResult::Yes;
        });
        // Only the last name is set, so the line reads "Bravo, ". It gets key 00004, and the
        // select-all before is replaced by this line alone. Sorted, it stands at row 1, between
        // Alpha and Charlie; in key order, it is last at row 3.
        Db().AddRespondent();
        QVERIFY(!several);
        QCOMPARE(Db().LineCount(), 4);
        QCOMPARE(SelectedLines(Db()), std::vector<std::string>{"Bravo, "});
        QCOMPARE(Db().SelectedKeys(), std::vector<std::string>{"00004"});
        QCOMPARE(Db().Model().Text(Db().CurrentIndex()), std::string("Bravo, "));
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"1 respondent added."});
        QCOMPARE(Db().Model().Text(sorted ? 1 : 3), std::string("Bravo, "));
    }

    void AddThatIsNotSavedChangesNothing()
    {
        OpenWith({"Alpha"});
        // An edit answered No leaves the file holding only Alpha and shows no message.
        Prompts().edits.push_back(test::Answer(EditResult::No));
        Db().AddRespondent();
        QCOMPARE(LastNamesIn(Data("R.DAT")), std::vector<std::string>{"Alpha"});
        QVERIFY(Ui().Texts().empty());
    }

    void DeleteAllAtTheFirstOfFiveAsksOnceAndBacksUpInDeleteOrder()
    {
        // Sorted, the rows read A to E although the keys went E, C, A, D, B. Only A is asked
        // about, with the flag true because several are selected, and All deletes the rest
        // unasked. The single DL backup lists A to E, the order of deletion.
        OpenWith({"E", "C", "A", "D", "B"});
        Db().SetSorted(true);
        Db().SelectAll();
        Prompts().confirmAnswers = {ConfirmResult::All};
        Db().DeleteSelected();
        QCOMPARE(Prompts().confirmed, std::vector<std::string>{"A"});
        QCOMPARE(Prompts().confirmFlags, std::vector<bool>{true});
        QCOMPARE(Db().LineCount(), 0);
        QCOMPARE(Db().StatusText(), std::string("Record 0 of 0, 0 selected"));
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"5 respondents deleted."});
        QVERIFY(LastNamesIn(Data("R.DAT")).empty());
        const std::vector<std::string> backups = FilesIn(Import(""), "DL");
        QCOMPARE(backups.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(backups[0]).endsWith(".CSV"));
        QCOMPARE(FirstFields(backups[0]),
                 (std::vector<std::string>{"\"A\"", "\"B\"", "\"C\"", "\"D\"", "\"E\""}));
    }

    void DeleteAsksPerRespondent()
    {
        OpenWith({"A", "B", "C", "D"});
        SelectRows({0, 1, 2, 3});
        // Yes deletes, No skips, Abort stops: D is never asked about.
        Prompts().confirmAnswers = {ConfirmResult::Yes, ConfirmResult::No, ConfirmResult::Cancel};
        Db().DeleteSelected();
        QCOMPARE(Prompts().confirmed, (std::vector<std::string>{"A", "B", "C"}));
        QCOMPARE(LastNamesIn(Data("R.DAT")), (std::vector<std::string>{"B", "C", "D"}));
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"1 respondent deleted."});

        // One respondent: the dialog is told that only one is selected; No deletes nothing,
        // and the empty backup file does not stay behind.
        for (const std::string& file : FilesIn(Import(""), "DL"))
            std::filesystem::remove(file);
        // After the first round only B, C and D remain, so row 0 is B. The earlier backups were
        // removed, so the emptiness check sees only what this delete leaves.
        SelectRows({0});
        Prompts().confirmAnswers = {ConfirmResult::No};
        Db().DeleteSelected();
        QCOMPARE(Prompts().confirmFlags.back(), false);
        QCOMPARE(LastNamesIn(Data("R.DAT")).size(), std::size_t(3));
        QVERIFY(FilesIn(Import(""), "DL").empty());
    }

    void DeleteWithoutAPlaceForTheBackupDeletesNothing()
    {
        OpenWith({"A", "B"});
        // A folder that does not exist leaves no place for the backup: the delete throws before
        // anyone is asked, and both respondents stay.
        Settings().ImportDir = m_session->Dir.Path() + "/no such folder";
        Db().SelectAll();
        QVERIFY_THROWS_EXCEPTION(ZebError, Db().DeleteSelected());
        QVERIFY(Prompts().confirmed.empty());
        QCOMPARE(LastNamesIn(Data("R.DAT")).size(), std::size_t(2));

        // With backups off the same delete goes through.
        Settings().BackupEnabled = false;
        Prompts().confirmAnswers = {ConfirmResult::All};
        Db().DeleteSelected();
        QVERIFY(LastNamesIn(Data("R.DAT")).empty());
    }

    void EditOfThreeWithAbortOnTheSecond()
    {
        OpenWith({"A", "B", "C"});
        Db().SelectAll();
        // A is renamed A2, and Abort is answered for B, so C is never shown. onMark sees each
        // line, with ">> " in front, while its respondent is in the dialog. Only A's change is
        // saved and counted, and all three lines stay selected.
        Prompts().edits = {test::Rename("A2"), test::Answer(EditResult::Abort)};
        std::vector<std::string> marked;
        Prompts().onMark = [&](int row) { marked.push_back(Db().Model().Text(row)); };
        Db().EditSelected();
        QCOMPARE(Prompts().edited, (std::vector<std::string>{"A", "B"}));
        QCOMPARE(marked, (std::vector<std::string>{">> A, Ann : Female [1]", ">> B, Ann : Female [1]"}));
        QCOMPARE(LastNamesIn(Data("R.DAT")), (std::vector<std::string>{"A2", "B", "C"}));
        QCOMPARE(Ui().Texts(), std::vector<std::string>{"1 respondent edited."});
        // The marks are gone and the list shows the change.
        QCOMPARE(Lines(Db()).front(), std::string("A2, Ann : Female [1]"));
        QCOMPARE(Db().SelectedCount(), 3);
    }

    void EditAnsweredNoEverywhereSaysNothing()
    {
        OpenWith({"A", "B"});
        Db().SelectAll();
        // Both respondents are shown and both are answered No, so nothing is saved and no message
        // appears.
        Prompts().edits = {test::Answer(EditResult::No), test::Answer(EditResult::No)};
        Db().EditSelected();
        QCOMPARE(Prompts().edited.size(), std::size_t(2));
        QVERIFY(Ui().Texts().empty());

        // Nothing selected: nothing at all.
        Db().DeselectAll();
        // With nothing selected no dialog opens, and the count of shown respondents stays at 2.
        Db().EditSelected();
        QCOMPARE(Prompts().edited.size(), std::size_t(2));
    }

    void WalkGoesOnPastARespondentLockedElsewhere()
    {
        OpenWith({"A", "B", "C"});
        Db().SelectAll();
        // Another workstation (a store of its own) holds B's record.
        TZEBStore other;
        // A second TZEBStore on the same file locks B's record. The queued No declines to try
        // again, so B is skipped and the two renames go to A and C. The lock is freed and the
        // store closed before the file is read back.
        other.OpenDatabase(Data("R.DAT"));
        const int32_t b = other.Find("00002");
        other.LockRec(b);
        Ui().Answer(MessageResult::No); // "This record is in use ... Try again?"
        Prompts().edits = {test::Rename("A2"), test::Rename("C2")};
        Db().EditSelected();
        other.UnlockRec(b);
        other.Close();
        QCOMPARE(Prompts().edited, (std::vector<std::string>{"A", "C"}));
        QVERIFY(Prompts().errors.empty()); // declining to try again shows nothing more
        QCOMPARE(Ui().Texts().front(), std::string("This record is in use by another work station. Try again?"));
        QCOMPARE(Ui().Texts().back(), std::string("2 respondents edited."));
        QCOMPARE(LastNamesIn(Data("R.DAT")), (std::vector<std::string>{"A2", "B", "C2"}));
    }

    void FindSearchesOneWayAndSaysWhenNothingIsLeft_data()
    {
        // current is the row made current before the search, with -1 standing for Deselect All;
        // found is the row expected to match.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("found"); // -1: not found
        // Every line holds "ann : f", yet from row 0 downward the match is row 1, since the
        // current line is not searched. By the same rule "bravo" from row 1 finds nothing.
        QTest::newRow("down from the first") << 0 << "ann : f" << true << 1;
        QTest::newRow("letter case ignored") << 0 << "BRAVO" << true << 1;
        QTest::newRow("up from the last") << 3 << "alpha" << false << 0;
        QTest::newRow("the current line is not searched") << 1 << "bravo" << true << -1;
        QTest::newRow("down from the last line") << 3 << "a" << true << -1;
        QTest::newRow("up from the first line") << 0 << "a" << false << -1;
        QTest::newRow("down after Deselect All: from the top") << -1 << "alpha" << true << 0;
    }

    void FindSearchesOneWayAndSaysWhenNothingIsLeft()
    {
        QFETCH(int, current);
        QFETCH(QString, text);
        QFETCH(bool, down);
        QFETCH(int, found);
        OpenWith({"Alpha", "Bravo", "Charlie", "Delta"});
        Db().SelectAll();
        // When Deselect All follows, the downward search starts at the top, so "alpha" is found on
        // row 0.
        Db().SetCurrentIndex(current);
        if (current < 0)
            Db().DeselectAll();
        QCOMPARE(Db().FindRespondent(text.toStdString(), down), found >= 0);
        // The line the search started from is deselected; the match is selected and current.
        if (current >= 0)
            QVERIFY(!Db().IsSelected(current));
        if (found >= 0) {
            QCOMPARE(Db().CurrentIndex(), found);
            QVERIFY(Db().IsSelected(found));
            QVERIFY(Ui().Texts().empty());
        } else {
            // A failed search shows one error whose text is the search text, as typed, followed by
            // " not found.".
            QCOMPARE(Ui().Texts(), std::vector<std::string>{text.toStdString() + " not found."});
            QCOMPARE(Ui().Messages().front().type, MessageType::Error);
        }
    }

    void ExportCompletesTheNameAndFollowsTheExtension()
    {
        OpenWith({"A", "B"});
        Db().SelectAll();
        // A bare name goes to the import folder with .CSV added. true exports every selected
        // respondent unasked; the asking test below passes false.
        Db().ExportSelected("out", true);
        QCOMPARE(FirstFields(Import("out.CSV")), (std::vector<std::string>{"\"A\"", "\"B\""}));
        QCOMPARE(Ui().Texts().back(), "2 respondents exported to " + Import("out.CSV"));

        const std::string tab = m_session->Dir.Path() + "/out.TAB";
        Db().ExportSelected(tab, true);
        // A full path keeps its folder, and .TAB gives tab-delimited fields, as the tab after the
        // quoted "A" shows.
        QVERIFY(ReadFileBytes(tab).find("\"A\"\t") != std::string::npos);

        // .DAT is no export format: it gives an error with its own help context and writes no
        // file.
        Db().ExportSelected("out.DAT", true);
        QCOMPARE(Ui().Messages().back().text, std::string("Unknown export file format"));
        QCOMPARE(Ui().Messages().back().helpContext, help::UnknownExportFormat);
        QVERIFY(!FileExists(Import("out.DAT")));
    }

    void ExportAsksPerRespondent()
    {
        OpenWith({"A", "B", "C"});
        Db().SelectAll();
        // No skips A, then All takes B and C without asking again, so only A and B reach the
        // dialog, and the file holds B and C.
        Prompts().confirmAnswers = {ConfirmResult::No, ConfirmResult::All};
        Db().ExportSelected("some.csv", false);
        QCOMPARE(Prompts().confirmed, (std::vector<std::string>{"A", "B"}));
        QCOMPARE(FirstFields(Import("some.csv")), (std::vector<std::string>{"\"B\"", "\"C\""}));

        // Every one skipped: no file and no message.
        const std::size_t shown = Ui().Texts().size();
        Prompts().confirmAnswers = {ConfirmResult::No, ConfirmResult::No, ConfirmResult::No};
        Db().ExportSelected("none.csv", false);
        QVERIFY(!FileExists(Import("none.csv")));
        QCOMPARE(Ui().Texts().size(), shown);
    }

    void ImportAddsAndSelectsWhatItRead()
    {
        OpenWith({"Old"});
        Db().SelectAll();
        MakeDatabase(Data("S.DAT"), People({"X", "Y", "Z"}));
        {
            // The source window exports S.DAT's three respondents to three.CSV in the import
            // folder. It is destroyed at the end of this block, before the import begins.
            TRespondentDatabase source(Prompts());
            source.OpenDatabase(Data("S.DAT"));
            source.SelectAll();
            source.ExportSelected("three", true);
        }
        // "three" is completed as the export completed it. The three come in after Old, and the
        // earlier selection is replaced by exactly the imported lines.
        Db().ImportFile("three", true);
        QCOMPARE(Lines(Db()).size(), std::size_t(4));
        QCOMPARE(SelectedLines(Db()), (std::vector<std::string>{"X, Ann : Female [1]", "Y, Ann : Female [1]",
                                                                "Z, Ann : Female [1]"}));
        QCOMPARE(Ui().Texts().back(), "3 respondents imported from " + Import("three.CSV"));

        // Asked: No skips, Abort ends the import; the dialog always offers All and Abort.
        Prompts().confirmAnswers = {ConfirmResult::No, ConfirmResult::Yes, ConfirmResult::Cancel};
        // X is skipped, Y is added, and Z is answered Cancel, so Z is asked about but not added.
        // Only Y ends up selected and counted; the dialog is told this is an import, with the flag
        // false.
        Db().ImportFile(Import("three.CSV"), false);
        QCOMPARE(Prompts().confirmed, (std::vector<std::string>{"X", "Y", "Z"}));
        QCOMPARE(Prompts().confirmUses.back(), TConfirmUse::Import);
        QCOMPARE(Prompts().confirmFlags.back(), false);
        QCOMPARE(SelectedLines(Db()), std::vector<std::string>{"Y, Ann : Female [1]"});
        QCOMPARE(Ui().Texts().back(), "1 respondent imported from " + Import("three.CSV"));
    }

    void LongImportStopsWhenTheUserCancels()
    {
        OpenWith({"A"});
        // A header line and 300 data rows, whose quoted last names run from P0 to P299.
        std::string file = "Last Name\r\n";
        for (int i = 0; i < 300; ++i)
            file += "\"P" + std::to_string(i) + "\",\"Ann\",\"\",\"1\",40,F,\r\n";
        WriteFileBytes(Import("many.csv"), file);
        std::uint64_t lastDone = 0;
        // The callback records how far the import got. It answers false once done reaches half the
        // total, which stops the import; until then it lets the import go on.
        Prompts().progress = [&](std::uint64_t done, std::uint64_t total) {
            lastDone = done;
            return done < total / 2;
        };
        Db().ImportFile("many.csv", true);
        // Stopped about half-way; what came in before is kept, shown and counted.
        QVERIFY(Prompts().progressCalls >= 2);
        QVERIFY(lastDone > 0);
        // One is taken off for A, already in the file. The bounds ask only that a part came in and
        // that the import stopped before the last row.
        const int added = Db().LineCount() - 1;
        QVERIFY(added > 64 && added < 300);
        QCOMPARE(Db().SelectedCount(), added);
        QCOMPARE(Ui().Texts().back(), std::to_string(added) + " respondents imported from " + Import("many.csv"));
    }

    void ImportOfNothing()
    {
        OpenWith({"A"});
        // A file that does not exist ends the import with no message at all.
        Db().ImportFile("missing.csv", true);
        QVERIFY(Ui().Texts().empty());

        WriteFileBytes(Import("x.DAT"), "whatever");
        Db().ImportFile("x.DAT", true);
        QCOMPARE(Ui().Messages().back().text, std::string("Unknown import file format"));
        QCOMPARE(Ui().Messages().back().helpContext, help::UnknownImportFormat);

        // A header with no data rows gives a warning with its own help context and adds nothing,
        // so only A stays listed.
        WriteFileBytes(Import("empty.csv"), "Last Name,First Name\r\n");
        Db().ImportFile("empty.csv", true);
        QCOMPARE(Ui().Messages().back().text, "No respondent information was found in " + Import("empty.csv"));
        QCOMPARE(Ui().Messages().back().type, MessageType::Warning);
        QCOMPARE(Ui().Messages().back().helpContext, help::NothingImported);
        QCOMPARE(Db().LineCount(), 1);
    }

    void FileCommandsCompleteNamesAndKeepTheRecentList()
    {
        // A bare name is completed to the data folder and .DAT, then the file is created and
        // opened; FileLabel puts the & accelerator before the path.
        Db().NewDatabase("first");
        QVERIFY(Db().IsOpen());
        QCOMPARE(Db().FileName(), Data("first.DAT"));
        QCOMPARE(Db().FileLabel(), "&File: " + Data("first.DAT"));

        // The .txt is replaced by .DAT; since that file does not exist, a message says so and
        // first.DAT stays open.
        Db().OpenDatabase("nothing.txt");
        QCOMPARE(Ui().Texts().back(), Data("nothing.DAT") + " does not exist.");
        QCOMPARE(Db().FileName(), Data("first.DAT"));

        // Asked with the dialog: the Part's titles, filter, folder and extension.
        MakeDatabase(Data("second.DAT"), People({"Two"}));
        Ui().Choose(Data("second.DAT"));
        // An empty name opens the file dialog with the answer queued just before. second.DAT
        // opens, and first.DAT, the file left behind, heads the recent list.
        Db().OpenDatabase("");
        const FileRequest& request = Ui().FileRequests().back();
        QCOMPARE(request.title, std::string("Open existing respondent database"));
        QCOMPARE(request.filter, std::string("Database Files|*.DAT"));
        QCOMPARE(request.folder, Settings().DataDir);
        QCOMPARE(request.defaultExtension, std::string("DAT"));
        QVERIFY(request.mustExist);
        QCOMPARE(Db().LineCount(), 1);
        QCOMPARE(Settings().DataFiles[0], Data("first.DAT"));

        // Cancelled: nothing changes.
        Ui().Choose(std::nullopt);
        // The new-database dialog asks to confirm overwriting; cancelling it leaves second.DAT
        // open.
        Db().NewDatabase("");
        QCOMPARE(Ui().FileRequests().back().title, std::string("Create new respondent database"));
        QVERIFY(Ui().FileRequests().back().promptOverwrite);
        QCOMPARE(Db().FileName(), Data("second.DAT"));

        // A name given for a database that exists is replaced only when the user agrees.
        Ui().Answer(MessageResult::Cancel);
        // The name completes to the existing second.DAT, and the question is answered Cancel, so
        // the file keeps Two.
        Db().NewDatabase("second");
        QCOMPARE(Ui().Texts().back(), "Replace " + Data("second.DAT") + "?");
        QCOMPARE(LastNamesIn(Data("second.DAT")), std::vector<std::string>{"Two"});
    }

    void OpenOfAFileThatHoldsNoRespondents()
    {
        // Opening 4096 bytes of 'x' reports one error through the prompts, leaves nothing open and
        // lists nothing.
        WriteFileBytes(Data("junk.DAT"), std::string(4096, 'x'));
        Db().OpenDatabase("junk");
        QVERIFY(!Db().IsOpen());
        QCOMPARE(Prompts().errors.size(), std::size_t(1));
        QCOMPARE(Db().LineCount(), 0);
    }

    void SaveAsCopiesAndOpensTheCopy()
    {
        OpenWith({"A", "B"});
        // copy.DAT is made in the data folder and opened in place of R.DAT, which then heads the
        // recent list.
        Db().SaveDatabaseAs("copy");
        QCOMPARE(Db().FileName(), Data("copy.DAT"));
        QCOMPARE(Db().LineCount(), 2);
        QCOMPARE(Settings().DataFiles[0], Data("R.DAT"));
        QCOMPARE(LastNamesIn(Data("copy.DAT")), (std::vector<std::string>{"A", "B"}));

        // Onto a database that exists: asked first; Cancel leaves everything.
        Ui().Answer(MessageResult::Cancel);
        // R.DAT exists, so the user is asked first; Cancel keeps copy.DAT open.
        Db().SaveDatabaseAs(Data("R.DAT"));
        QCOMPARE(Db().FileName(), Data("copy.DAT"));

        // Under its own name: nothing happens.
        Ui().Answer(MessageResult::Ok);
        // Saving copy.DAT onto itself does nothing, even with Ok queued.
        Db().SaveDatabaseAs("copy");
        QCOMPARE(Db().FileName(), Data("copy.DAT"));
    }

    void RebuildAsksForTheFileAndReopensIt()
    {
        OpenWith({"A", "B", "C"});
        Db().SelectAll();
        // Row by row: No keeps A, Yes deletes B and No keeps C, so the file holds keys 00001 and
        // 00003 before the rebuild.
        Prompts().confirmAnswers = {ConfirmResult::No, ConfirmResult::Yes, ConfirmResult::No};
        Db().DeleteSelected();
        Ui().Choose(Data("R.DAT"));
        // After the rebuild the keys are numbered without the gap, so C, on row 1, has 00002.
        Db().RebuildAndReopen();
        QCOMPARE(Ui().Texts().back(), "Rebuild of " + Data("R.DAT") + " successful.");
        QVERIFY(Db().IsOpen());
        QCOMPARE(Db().KeyOf(1), std::string("00002")); // renumbered
        QCOMPARE(Db().Model().Text(1), std::string("C, Ann : Female [1]"));

        Ui().Choose(std::nullopt);
        std::string name;
        // With the dialog cancelled, RebuildDatabase returns false and the database stays open.
        QVERIFY(!Db().RebuildDatabase(name));
        QVERIFY(Db().IsOpen());
    }

    void AdministerAsksPerRespondent()
    {
        OpenWith({"A", "B"});
        Db().SelectAll();
        // Each administration writes 96 threes. A's question is answered No and B's Yes, so only
        // B's record changes, while A's stays as it was.
        Prompts().administer = [](TRespData& r) {
            r.Responses = std::string(96, '3');
            return true;
        };
        Ui().Answer(MessageResult::No);
        Ui().Answer(MessageResult::Yes);
        QVERIFY(Db().AdministerSelected());
        QCOMPARE(Ui().Texts(), (std::vector<std::string>{"Administer ZEB to Ann A?", "Administer ZEB to Ann B?"}));
        TZEBStore store;
        store.OpenDatabase(Data("R.DAT"));
        TRespData a, b;
        store.Read(a, store.Find("00001"));
        store.Read(b, store.Find("00002"));
        QCOMPARE(a.Responses.Str(), std::string(96, '*'));
        QCOMPARE(b.Responses.Str(), std::string(96, '3'));
        store.Close();

        // An administration that could not start is not done.
        Prompts().administer = [](TRespData&) { return false; };
        // An administration that does not start makes AdministerSelected return false, even though
        // both questions are answered Yes.
        Ui().Answer(MessageResult::Yes);
        Ui().Answer(MessageResult::Yes);
        QVERIFY(!Db().AdministerSelected());
    }

    void ReportRunWalksTheSelection()
    {
        OpenWith({"A", "B", "C", "D"});
        SelectRows({1, 2, 3});
        // With no report run set yet, RunReports throws.
        QVERIFY_THROWS_EXCEPTION(ZebError, Db().RunReports(2, false, 0));

        std::vector<std::string> seen;
        std::vector<std::string> marked;
        ReportRunRequest asked;
        int selected = 0;
        // The callback gets a walk over B, C and D and the request built from RunReports'
        // arguments. While it works on a respondent, that line is current and marked.
        Db().SetReportRun([&](RespondentWalk& walk, const ReportRunRequest& request) {
            asked = request;
            selected = walk.SelectedCount();
            walk.WalkSelected([&](TRespData& respondent) {
                seen.push_back(respondent.LastName.Str());
                // The line is marked while its respondent is worked on.
                marked.push_back(Db().Model().Text(Db().CurrentIndex()).substr(0, 6));
                // The error thrown for B reaches the prompts as "9999|B failed", and the walk goes
                // on to C; C answers Stop, so D is never reached.
                if (respondent.LastName == "B")
                    throw ZebError(9999, "B failed");
                return respondent.LastName == "C" ? WalkStep::Stop : WalkStep::Next;
            });
            return true;
        });
        QVERIFY(Db().RunReports(3, true, 2, "Out.PDF"));
        QCOMPARE(selected, 3);
        QCOMPARE(marked, (std::vector<std::string>{">> B, ", ">> C, "}));
        QCOMPARE(asked.type, 3);
        QVERIFY(asked.runAll);
        QCOMPARE(asked.destination, 2);
        QCOMPARE(asked.pdfName, std::string("Out.PDF"));
        QCOMPARE(seen, (std::vector<std::string>{"B", "C"}));
        QCOMPARE(Prompts().errors, std::vector<std::string>{"9999|B failed"});
        // After the run, the marks are gone from the lines.
        QCOMPARE(Db().Model().Text(1).substr(0, 3), std::string("B, "));
    }

    void AnotherWorkstationsAddIsShown()
    {
        OpenWith({"A", "B"});
        SelectRows({1});
        // Nothing has changed yet, so nothing is reloaded.
        QVERIFY(!Db().ReloadIfChangedElsewhere());
        {
            TZEBStore other;
            other.OpenDatabase(Data("R.DAT"));
            std::string id;
            // A second store adds C and closes, as another workstation would.
            other.Add(Person("C"), id);
            other.Close();
        }
        // The list reloads with three lines, and B stays selected by its key; a second check right
        // after finds nothing new.
        QVERIFY(Db().ReloadIfChangedElsewhere());
        QCOMPARE(Db().LineCount(), 3);
        QCOMPARE(Db().SelectedKeys(), std::vector<std::string>{"00002"});
        QVERIFY(!Db().ReloadIfChangedElsewhere());
    }
};

} // namespace zeb

// QTEST_MAIN builds main to run every private slot; the moc include supplies the meta-object code
// that the Q_OBJECT class defined in this .cpp needs.
QTEST_MAIN(zeb::RespondentDatabaseTest)
#include "RespondentDatabaseTest.moc"
