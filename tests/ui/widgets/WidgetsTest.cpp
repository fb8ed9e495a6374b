/*
 * Drives the shared widgets through QTest: TFEdit filtering typed keys by a format string,
 * TActionPanel laying out its heading, bevel, shape and buttons, the idle driver's pass-and-sleep
 * cycle with nested handlers, and single-instance detection by caption. Each slot builds its own
 * widget or handler and checks results through public accessors. Data-driven slots pair an _data
 * method that adds columns and rows with a body that fetches them by the same names and types. The
 * idle slots share the IdleDriver singleton, and a ScopedIdleHandler replaces the current handler
 * while it lives and puts the previous one back when its scope ends.
 */
#include "ui/ActionPanel.h"
#include "ui/FEdit.h"
#include "ui/Idle.h"
#include "ui/SingleInstance.h"

#include "ModalTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace zeb {

using test::RunLoop;

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the format and maximum length, the keys typed, the text expected afterwards
    // and how many keys were refused; for example format "99" with length 2 typing "1a" keeps "1"
    // and counts the "a" as one refusal.
    void FEditTypesThroughItsFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::newRow("gender upper-cases") << "G" << 0 << "m" << "M" << 0;
        QTest::newRow("gender refuses x") << "G" << 0 << "x" << "" << 1;
        QTest::newRow("age refuses a letter") << "99" << 2 << "1a" << "1" << 1;
        // The third digit is dropped without counting as refused, so reaching the maximum length
        // is not a refusal.
        QTest::newRow("age stops at two") << "99" << 2 << "123" << "12" << 0;
        QTest::newRow("five takes five") << "5" << 0 << "5" << "5" << 0;
        QTest::newRow("five refuses six") << "5" << 0 << "6" << "" << 1;
        // Format "9" with length 15 expects the digit rule to apply to every position, so "12x34"
        // keeps four digits and refuses only the x.
        QTest::newRow("id stretched") << "9" << 15 << "12x34" << "1234" << 1;
        QTest::newRow("names take anything") << "X" << 0 << "O'Neil-Smith" << "O'Neil-Smith" << 0;
    }

    // The length and format are set before showing and typing, and keyClicks sends each character
    // as its own key event so every one passes through the filter.
    void FEditTypesThroughItsFormat()
    {
        QFETCH(QString, format);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, refused);
        TFEdit edit;
        edit.SetMaxLength(maxLength);
        edit.SetFormat(format);
        edit.show();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.RefusedKeys(), refused);
    }

    // After "b7" and Backspace only "b" remains, so Backspace passes the filter; Home then moves
    // the caret to position 0, where the typed key is checked against the format's first character
    // rather than the end of the text.
    void FEditPassesControlKeysAndTypesAtTheCaret()
    {
        TFEdit edit;
        edit.SetFormat("A9");
        edit.show();
        QTest::keyClicks(&edit, "b7");
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("b"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, "1");  // position 0 wants a letter
        QCOMPARE(edit.text(), QString("b"));
        QCOMPARE(edit.RefusedKeys(), 1);
    }

    // The expected geometry follows from a 200 by 120 panel with 10 pixel margins: the heading is
    // 200 - 2*10 = 180 wide at (10,10), the bevel ends at 120 - 10 = 110, and the shape sits 1
    // pixel inside the bevel, 180 - 2 = 178 wide.
    void ActionPanelLaysOutItsParts()
    {
        TActionPanel panel;
        QCOMPARE(panel.Heading(), QString("Action"));
        panel.resize(200, 120);
        panel.SetHeading("Save changes?");
        QCOMPARE(panel.HeadingLabel()->geometry().left(), 10);
        QCOMPARE(panel.HeadingLabel()->geometry().top(), 10);
        QCOMPARE(panel.HeadingLabel()->width(), 180);
        const QRect bevel = panel.Bevel()->geometry();
        QCOMPARE(bevel.left(), 10);
        QCOMPARE(bevel.width(), 180);
        // QRect::bottom() is top + height - 1, hence the +1 before adding the 10 pixel gap below
        // the heading.
        QCOMPARE(bevel.top(), panel.HeadingLabel()->geometry().bottom() + 1 + 10);
        QCOMPARE(bevel.bottom() + 1, 110);
        QCOMPARE(panel.Shape()->geometry(), QRect(1, 1, 178, bevel.height() - 2));
        QCOMPARE(panel.Shape()->palette().color(QPalette::Window), QColor(255, 255, 204));

        // Buttons stand centred under the heading, in the order they were added, and the panel
        // grows to hold them.
        QPushButton* yes = panel.AddButton("&Yes");
        QPushButton* no = panel.AddButton("&No");
        QVERIFY(!yes->autoDefault());
        // Centred within one pixel, allowing for the integer division of the panel width.
        QVERIFY(std::abs(yes->geometry().center().x() - panel.width() / 2) <= 1);
        QVERIFY(yes->geometry().top() > panel.Bevel()->geometry().top());
        QVERIFY(no->geometry().top() > yes->geometry().bottom());
        QVERIFY(panel.sizeHint().height() > no->geometry().bottom());
        QVERIFY(panel.sizeHint().width() >= panel.HeadingLabel()->sizeHint().width() + 20);
    }

    // The handler's first three calls return false (wantMore 3, 2 and 1 are not <= 0) and the
    // fourth returns true, so at least four passes run before the driver stops asking.
    void IdlePassesRunWhenTheQueueEmptiesAndThenSleep()
    {
        IdleDriver& idle = IdleDriver::Instance();
        int passes = 0;
        int wantMore = 3;
        ScopedIdleHandler scope([&] {
            ++passes;
            return wantMore-- <= 0;
        });
        RunLoop(100);
        // Three passes asked for one more each; then the program sleeps.
        QVERIFY(passes >= 4);
        // The pass counter is read around a second of plain event loop; more than 30 passes or 0.2
        // s of process CPU time means it kept running passes instead of sleeping. std::clock
        // measures CPU time, not wall time.
        const long before = idle.Passes();
        const std::clock_t cpuBefore = std::clock();
        RunLoop(1000);
        const long idlePasses = idle.Passes() - before;
        QVERIFY2(idlePasses <= 30, qPrintable(QString("%1 passes in a second of idleness").arg(idlePasses)));
        const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        QVERIFY2(cpuSeconds < 0.2, qPrintable(QString("%1 s of CPU while idle").arg(cpuSeconds)));

        // Something happening brings a pass.
        const int seen = passes;
        // An empty single-shot timer is enough: handling its timeout leaves the queue empty again,
        // and that brings a pass.
        QTimer::singleShot(10, [] {});
        RunLoop(100);
        QVERIFY(passes > seen);
    }

    // The inner scope replaces the outer handler while it lives; after it closes, RequestPass
    // forces a pass that only the outer handler can count.
    void ScopedIdleHandlerPutsThePreviousBack()
    {
        IdleDriver& idle = IdleDriver::Instance();
        int outer = 0, inner = 0;
        ScopedIdleHandler outerScope([&] { ++outer; return true; });
        {
            ScopedIdleHandler innerScope([&] { ++inner; return true; });
            RunLoop(50);
        }
        const int outerBefore = outer;
        idle.RequestPass();
        RunLoop(50);
        QVERIFY(inner > 0);
        QVERIFY(outer > outerBefore);
    }

    // A second listener on the same caption fails while FindRunningInstance finds the first; the
    // raised callback arrives through the event loop, so QTRY keeps processing events for up to
    // 2000 ms while it waits.
    void SecondCopyFindsTheFirst()
    {
        SingleInstance first;
        bool raised = false;
        QVERIFY(first.Listen("Caption A", [&] { raised = true; }));
        SingleInstance same;
        QVERIFY(!same.Listen("Caption A", [] {}));
        QVERIFY(SingleInstance::FindRunningInstance("Caption A"));
        QTRY_VERIFY_WITH_TIMEOUT(raised, 2000);
        QVERIFY(!SingleInstance::FindRunningInstance("Caption B"));
    }
};

} // namespace zeb

// QTEST_MAIN supplies main, creates the application object the widgets need and runs every private
// slot; the .moc include provides the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(zeb::WidgetsTest)
#include "WidgetsTest.moc"
