// The "Printer and Page Setup" dialog on the printers of a private print server: what it shows
// for the settings it is opened with, its change test at the idle moment, what Yes saves, and
// the margin edits' key filter. Without a print server the tests are skipped.

#include "ModalTestSupport.h"
#include "PrivateCups.h"
#include "SkippedRun.h"

#include "output/PageSetForm.h"

#include "platform/Defaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace zeb;
using namespace zeb::output;
using zeb::test::PrivateCups;
using zeb::test::RunIdlePass;
using zeb::test::RunLoopUntil;

namespace {

// The first test expects the printer list in the order Compact, then Laser, and Laser's bins as
// Automatic, Upper Tray, Lower Tray.
constexpr const char* Laser = "Halvard_Laser";     // US Letter, A4, US Legal; three bins
constexpr const char* Compact = "Halvard_Compact"; // A4 and A5; no bins

// Reads the texts in index order, so a QCOMPARE against a QStringList checks both the entries and
// their order; an empty box gives an empty list.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Settings as a user of the laser printer has them.
TDefaults LaserSettings()
{
    // Each value differs from what some change case sets: Orientation 1 shows as Landscape, Duplex
    // 3 as Horizontal (Tablet), and Collate false lets one click make it true.
    TDefaults settings;
    settings.DefaultPrinter = Laser;
    settings.PaperType = "A4";
    settings.PaperBin = "Lower Tray";
    settings.Orientation = 1;
    settings.Duplex = 3;
    settings.Copies = 2;
    settings.Collate = false;
    settings.TopMargin = 0.75f;
    settings.BottomMargin = 0.5f;
    settings.LeftMargin = 1.0f;
    settings.RightMargin = 1.25f;
    return settings;
}

// Replaces the edit's text by typing, as a user selecting it and typing over it does.
void TypeOver(QLineEdit* edit, const QString& text)
{
    // Focus and select-all come first so the typed text replaces the old text; without the
    // selection, typing "1.25" after "1.00" would give "1.001.25".
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// QtTest runs the private slots in the order they are declared, between initTestCase and
// cleanupTestCase, so the slot that removes the queues has to stay last.
class PageSetFormTest : public QObject {
    Q_OBJECT

public:
    // Why the tests on print queues could not run; empty when the print server ran.
    std::string ServerMissing() const { return m_serverMissing; }

private:
    // Owns the private print server for the whole run; cleanupTestCase resets it.
    std::unique_ptr<PrivateCups> m_cups;
    // Filled only when the server could not start, and then read through ServerMissing.
    std::string m_serverMissing;

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        // When the server is not available, the method returns with no queues added, and each
        // queue test skips itself with the same reason.
        if (!m_cups->Available()) {
            m_serverMissing = m_cups->Why();
            return;
        }
        // Laser gets PrivateCups' default setup, while Compact gets only A4 and A5, no bins and no
        // duplex.
        m_cups->AddQueue(Laser);
        PrivateCups::QueueSetup compact;
        compact.papers = {"A4", "A5"};
        compact.bins = {};
        compact.duplex = false;
        m_cups->AddQueue(Compact, compact);
        // Making Laser the server's default is what the not-installed test relies on to see Laser
        // shown.
        m_cups->SetDefault(Laser);
    }

    void cleanupTestCase() { m_cups.reset(); }

    void showsTheSettingsAndLeavesThemOnNo()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        const TDefaults settings = LaserSettings();
        // The lists are checked before show(), so they are filled when the form is constructed.
        TPageSetForm form(settings);
        QCOMPARE(form.windowTitle(), QString("Printer and Page Setup"));
        QCOMPARE(Items(form.PrinterList()), (QStringList{Compact, Laser}));
        QCOMPARE(form.PrinterList()->currentText(), QString(Laser));
        QCOMPARE(Items(form.PaperList()), (QStringList{"US Letter", "A4", "US Legal"}));
        QCOMPARE(form.PaperList()->currentText(), QString("A4"));
        QCOMPARE(Items(form.BinList()), (QStringList{"Automatic", "Upper Tray", "Lower Tray"}));
        QCOMPARE(form.BinList()->currentText(), QString("Lower Tray"));
        QCOMPARE(form.BinList()->toolTip(), QString("First page paper tray"));
        QCOMPARE(form.OrientationList()->currentText(), QString("Landscape"));
        QCOMPARE(form.DuplexList()->currentText(), QString("Horizontal (Tablet)"));
        QCOMPARE(form.CopiesEdit()->text(), QString("2"));
        QVERIFY(!form.CollateBox()->isChecked());
        QCOMPARE(form.TopMarginEdit()->text(), QString("0.75"));
        // Margins are shown with two decimals: 0.5 shows as "0.50" and 1.0 shows as "1.00".
        QCOMPARE(form.BottomMarginEdit()->text(), QString("0.50"));
        QCOMPARE(form.LeftMarginEdit()->text(), QString("1.00"));
        QCOMPARE(form.RightMarginEdit()->text(), QString("1.25"));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Changed and Yes are checked only after the window is exposed and one idle pass has run,
        // because the change test runs at the idle moment.
        QVERIFY(RunIdlePass());
        QVERIFY(!form.Changed());
        QVERIFY(!form.YesButton()->isEnabled());
        // While nothing has changed, No is the default button; after a change Yes becomes the
        // default.
        QVERIFY(form.NoButton()->isDefault());
        form.NoButton()->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // Rejecting leaves Settings equal to the settings the form was opened with.
        QVERIFY(form.Settings() == settings);
    }

    void namesWrittenOnWindowsAreFound()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        TDefaults settings = LaserSettings();
        settings.PaperType = "LEGAL";
        settings.PaperBin = "UPPER";
        TPageSetForm form(settings);
        QCOMPARE(form.PaperList()->currentText(), QString("US Legal"));
        QCOMPARE(form.BinList()->currentText(), QString("Upper Tray"));
        // Changed stays false even though the shown names differ from the stored "LEGAL" and
        // "UPPER".
        QVERIFY(!form.Changed());
        // A paper by its name in the Windows table is the printer's paper of that size.
        settings.PaperType = "Letter, 8 1/2- by 11-inches";
        TPageSetForm letter(settings);
        QCOMPARE(letter.PaperList()->currentText(), QString("US Letter"));
    }

    void eachChangeEnablesYesAndIsSaved()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        // what labels the QVERIFY2 failures, change acts on the open form, and expected edits a
        // copy of LaserSettings into what Yes should save.
        struct Case {
            const char* what;
            std::function<void(TPageSetForm&)> change;
            std::function<void(TDefaults&)> expected; // applied to the settings opened with
        };
        const std::vector<Case> cases = {
            {"left margin 1.25", [](TPageSetForm& f) { TypeOver(f.LeftMarginEdit(), "1.25"); },
             [](TDefaults& s) { s.LeftMargin = 1.25f; }},
            {"top margin emptied with Delete",
             [](TPageSetForm& f) {
                 f.TopMarginEdit()->setFocus();
                 f.TopMarginEdit()->selectAll();
                 // Selecting the whole text and pressing Delete leaves the edit empty, and an
                 // empty margin saves as 0.
                 QTest::keyClick(f.TopMarginEdit(), Qt::Key_Delete);
             },
             [](TDefaults& s) { s.TopMargin = 0; }},
            {"bottom margin not a number", [](TPageSetForm& f) { TypeOver(f.BottomMarginEdit(), "1..5"); },
             [](TDefaults& s) { s.BottomMargin = 0; }},
            {"copies 3", [](TPageSetForm& f) { TypeOver(f.CopiesEdit(), "3"); }, [](TDefaults& s) { s.Copies = 3; }},
            {"copies not a number", [](TPageSetForm& f) { TypeOver(f.CopiesEdit(), "two"); },
             [](TDefaults& s) { s.Copies = 1; }},
            {"no copies", [](TPageSetForm& f) { TypeOver(f.CopiesEdit(), "0"); }, [](TDefaults& s) { s.Copies = 1; }},
            {"collate", [](TPageSetForm& f) { f.CollateBox()->click(); }, [](TDefaults& s) { s.Collate = true; }},
            {"portrait", [](TPageSetForm& f) { f.OrientationList()->setCurrentIndex(0); },
             [](TDefaults& s) { s.Orientation = 0; }},
            {"no duplex", [](TPageSetForm& f) { f.DuplexList()->setCurrentIndex(0); },
             [](TDefaults& s) { s.Duplex = 1; }},
            {"paper", [](TPageSetForm& f) { f.PaperList()->setCurrentIndex(2); },
             [](TDefaults& s) { s.PaperType = "US Legal"; }},
            {"bin", [](TPageSetForm& f) { f.BinList()->setCurrentIndex(0); },
             [](TDefaults& s) { s.PaperBin = "Automatic"; }},
            // Another printer brings its own lists: the paper it also has stays, the bin goes.
            {"printer", [](TPageSetForm& f) { f.PrinterList()->setCurrentText(Compact); },
             [](TDefaults& s) {
                 s.DefaultPrinter = Compact;
                 s.PaperBin.clear();
             }},
        };
        for (const Case& c : cases) {
            // Each case gets fresh settings and a fresh form, so no change carries over into the
            // next case.
            const TDefaults settings = LaserSettings();
            TPageSetForm form(settings);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            c.change(form);
            // The idle moment runs the change test.
            QVERIFY2(!form.YesButton()->isEnabled(), c.what);
            // Fails the case if the event loop never brings Yes to enabled.
            QVERIFY2(RunLoopUntil([&] { return form.YesButton()->isEnabled(); }), c.what);
            QVERIFY2(form.YesButton()->isDefault(), c.what);
            form.YesButton()->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            TDefaults expected = settings;
            c.expected(expected);
            QVERIFY2(form.Settings() == expected, c.what);
        }
    }

    // The stored paper is not one Compact has, so the paper list falls back to its first entry,
    // A4.
    void printerWithoutTheStoredPaperShowsItsFirst()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        TDefaults settings = LaserSettings();
        settings.DefaultPrinter = Compact;
        settings.PaperType = "US Letter";
        settings.PaperBin = "Upper Tray";
        TPageSetForm form(settings);
        QCOMPARE(Items(form.PaperList()), (QStringList{"A4", "A5"}));
        QCOMPARE(form.PaperList()->currentText(), QString("A4"));
        // Compact has no bins, so the bin list is empty.
        QCOMPARE(form.BinList()->count(), 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(RunIdlePass());
        // Yes stays disabled even though the shown paper A4 and the empty bin differ from the
        // stored US Letter and Upper Tray.
        QVERIFY(!form.YesButton()->isEnabled());

        // A later Yes stores what the lists show.
        TypeOver(form.CopiesEdit(), "4");
        QVERIFY(RunLoopUntil([&] { return form.YesButton()->isEnabled(); }));
        form.YesButton()->click();
        // Yes saves what the lists show: A4 and an empty bin, not the stored values.
        QCOMPARE(form.Settings().PaperType, std::string("A4"));
        QCOMPARE(form.Settings().PaperBin, std::string());
        QCOMPARE(form.Settings().Copies, 4u);
    }

    // A paper stored as the printer's own shows the printer's default paper, not its first.
    void storedDefaultPaperShowsThePrintersDefault()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        TDefaults settings = LaserSettings();
        settings.PaperType = "Default";
        TPageSetForm form(settings);
        // US Letter is first, but the selection is A4, the printer's default paper, because the
        // stored paper is "Default".
        QCOMPARE(form.PaperList()->itemText(0), QString("US Letter"));
        QCOMPARE(form.PaperList()->currentText(), QString("A4"));
    }

    void printerNotInstalledShowsTheCurrentOne()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        TDefaults settings = LaserSettings();
        // This queue is not on the server, so the form falls back to Laser, the server's default.
        settings.DefaultPrinter = "Printer Gone Away";
        TPageSetForm form(settings);
        QCOMPARE(form.PrinterList()->currentText(), QString(Laser));
        // The printer shown is not the one stored: saving would change it.
        QVERIFY(form.Changed());
    }

    // Last: it removes every queue.
    void withoutPrintersTheStoredPrinterStays()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        // Removing the queues outlasts this test, which is why it runs last.
        m_cups->RemoveQueue(Laser);
        m_cups->RemoveQueue(Compact);
        const TDefaults settings = LaserSettings();
        TPageSetForm form(settings);
        // With no queues, all three lists are empty.
        QCOMPARE(form.PrinterList()->count(), 0);
        QCOMPARE(form.PaperList()->count(), 0);
        QCOMPARE(form.BinList()->count(), 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(RunIdlePass());
        QVERIFY(!form.YesButton()->isEnabled());
        // The margins can still be set; the printer, paper and bin are not emptied by it.
        TypeOver(form.LeftMarginEdit(), "1.5");
        QVERIFY(RunLoopUntil([&] { return form.YesButton()->isEnabled(); }));
        form.YesButton()->click();
        TDefaults expected = settings;
        expected.LeftMargin = 1.5f;
        // Only the margin differs from the settings opened with; the printer, paper and bin keep
        // their stored values.
        QVERIFY(form.Settings() == expected);
    }

    void marginEditsTakeOnlyDigitsAndThePoint()
    {
        // No server check here: this test also runs without print queues.
        TDefaults settings;
        settings.LeftMargin = 1.0f;
        TPageSetForm form(settings);
        MarginEdit* edit = form.LeftMarginEdit();
        edit->setFocus();
        // With the cursor at the end of "1.00", typing "a-,x 5" lets only the 5 through, and the
        // text is still "1.005" after the Backspace and the Ctrl+V.
        edit->setCursorPosition(edit->text().size());
        QTest::keyClicks(edit, "a-,x 5");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("1.005"));
        QTest::keyClick(edit, Qt::Key_Home);
        // Home moves to the start and Delete removes the 1, leaving ".005".
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "2.");
        // The filter does not count points, so a second point is accepted; that is how "1..5" can
        // reach the form, where it saves as 0.
        QCOMPARE(edit->text(), QString("2..005"));
    }
};

ZEB_QTEST_MAIN_NEEDING_SERVER(PageSetFormTest)
#include "PageSetFormTest.moc"
