// The Format Paragraph dialog: its rules, its widgets, and its way into the Output window.

#include "ModalTestSupport.h"

#include "output/OneRowList.h"
#include "output/OutputForm.h"
#include "output/OutputTextEdit.h"
#include "output/ParagraphEdit.h"
#include "output/ParagraphForm.h"

#include "platform/StringRoutines.h"
#include "ui/ActionPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace zeb::output {

namespace {

// Runs `steps` on the paragraph dialog once the Output window has opened it and it is active.
void WhenTheDialogIsUp(const std::function<void(TParagraphForm&)>& steps)
{
    // The window opens the dialog modally and blocks until it closes. The steps are therefore
    // queued on the event loop and run from inside the dialog's own loop, once it is the active
    // modal widget.
    QTimer::singleShot(0, [steps] {
        auto* form = qobject_cast<TParagraphForm*>(QApplication::activeModalWidget());
        if (!form || !QTest::qWaitForWindowActive(form))
            return;
        // The dialog's first idle pass has set its buttons.
        if (!test::RunIdlePass())
            return;
        // If the steps leave the dialog open, it is rejected so that the window's modal call
        // returns.
        steps(*form);
        if (form->isVisible())
            form->reject();
    });
}

// The opened paragraph has alignment position 2 and shading 20, which the shading list shows at
// position 2.
ParagraphChoice Opened()
{
    ParagraphChoice choice;
    choice.alignmentIndex = 2;
    choice.left = true;
    choice.shading = 20;
    choice.firstIndent = 0.5;
    choice.leftIndent = 0.25;
    choice.rightIndent = 0.0694444444444444444; // 100 twips: more digits than the box shows
    return choice;
}

} // namespace

class ParagraphFormTest : public QObject {
    Q_OBJECT

private slots:
    void IndentsAreShownAndReadWithAPoint()
    {
        struct Case {
            double inches;
            const char* text;
        } cases[] = {{0, "0"}, {0.5, "0.5"}, {0.25, "0.25"}, {1, "1"}, {1.75, "1.75"}, {100.0 / 1440, "0.0694444444444444"}};
        // With a comma as the system's separator, indents are still written and read with a point.
        SetDecimalSeparator(',');
        for (const Case& c : cases) {
            QCOMPARE(ParagraphEdit::IndentText(c.inches), std::string(c.text));
            QCOMPARE(ParagraphEdit::ReadIndent(c.text), std::stod(c.text));
        }
        SetDecimalSeparator('.');
        QCOMPARE(ParagraphEdit::ReadIndent("abc"), 0.0);
        QCOMPARE(ParagraphEdit::ReadIndent(""), 0.0);
        // With the point separator, "1,5" is not a number and reads as 0, just like "abc" and the
        // empty text.
        QCOMPARE(ParagraphEdit::ReadIndent("1,5"), 0.0);

        // Backspace and 127 pass as editing keys. A minus, a comma, a letter, a space or an
        // accented letter is refused.
        for (char32_t key : {U'0', U'9', U'.', U'\b', char32_t(127)})
            QVERIFY(ParagraphEdit::FirstLineKeyAllowed(key));
        for (char32_t key : {U'-', U',', U'a', U' ', U'+', U'\u00e9'})
            QVERIFY(!ParagraphEdit::FirstLineKeyAllowed(key));
    }

    void ChangeTestComparesWithWhatWasShown()
    {
        ParagraphEdit edit(Opened());
        QVERIFY(!edit.Changed());
        // Changed compares each box with the value of the text it first showed. So the 15-digit
        // string equals the right indent, even though the stored double has more digits, and
        // "0.50" equals "0.5".
        edit.rightText = "0.0694444444444444";
        QVERIFY2(!edit.Changed(), "the shown text of an indent is no change");
        edit.firstText = "0.50";
        QVERIFY(!edit.Changed());
        edit.firstText = "0.6";
        QVERIFY(edit.Changed());
        edit.firstText = "0.5";
        QVERIFY2(!edit.Changed(), "unlike the settings dialogs, going back clears the change");

        ParagraphChoice odd;
        odd.shading = 35; // between two list positions
        // 35 lies between the list's 30 and 40 and is shown at position 3. It counts as a change
        // only once the position moves, and position 4 gives 40.
        ParagraphEdit between(odd);
        QCOMPARE(between.shadingPosition, 3);
        QVERIFY(!between.Changed());
        between.shadingPosition = 4;
        QVERIFY(between.Changed());
        QCOMPARE(between.Result().shading, 40);
    }

    void DialogShowsTheParagraphAndEnablesYesOnAChange()
    {
        TParagraphForm form(Opened());
        QCOMPARE(form.windowTitle(), QString("Format Paragraph"));
        QCOMPARE(form.property("helpContext").toInt(), 1290);
        QCOMPARE(form.findChild<TActionPanel*>()->Heading(), QString("Action"));
        QCOMPARE(form.FirstLineBox()->text(), QString("0.5"));
        QCOMPARE(form.LeftBox()->text(), QString("0.25"));
        QCOMPARE(form.AlignmentList()->count(), 4);
        QCOMPARE(form.AlignmentList()->item(3)->text(), QString("Justify"));
        QCOMPARE(form.ShadingList()->count(), 11);
        QCOMPARE(form.ShadingList()->item(10)->text(), QString("100 percent"));
        QVERIFY(form.BorderBox(2)->isChecked());
        QCOMPARE(form.BorderBox(1)->text(), QString("&Bottom"));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // One item high, and the item in view is the value.
        for (TOneRowList* list : {form.AlignmentList(), form.ShadingList()}) {
            // Each list is one row tall plus 2, and the row at (2, 2) is the one in view. For
            // alignment here, that row is 2.
            QCOMPARE(list->height(), list->sizeHintForRow(0) + 2);
            QVERIFY(list->y() >= 0);
        }
        QCOMPARE(form.AlignmentList()->Value(), 2);
        QCOMPARE(form.AlignmentList()->indexAt(QPoint(2, 2)).row(), 2);
        QCOMPARE(form.ShadingList()->Value(), 2);

        form.UpdateControls();
        // Nothing differs yet from the opened paragraph, so Yes is off and No is the default.
        QVERIFY(!form.YesButton()->isEnabled());
        QVERIFY(form.NoButton()->isDefault());
        // The first-line box discards what is not a digit or a point; the others take anything.
        form.FirstLineBox()->setFocus();
        form.FirstLineBox()->end(false);
        QTest::keyClicks(form.FirstLineBox(), "x-,");
        QCOMPARE(form.FirstLineBox()->text(), QString("0.5"));
        QTest::keyClicks(form.LeftBox(), "x");
        QCOMPARE(form.LeftBox()->text(), QString("0.25x"));
        form.UpdateControls();
        // "0.25x" reads as 0, which differs from 0.25, so Yes turns on and the result's left
        // indent is 0.
        QVERIFY2(form.YesButton()->isEnabled(), "0.25x is not a number: it reads as 0");
        QCOMPARE(form.Result().leftIndent, 0.0);
        form.hide();
    }

    void JustifyAndThirtyPercentReachTheOutputWindow()
    {
        TOutputForm window;
        // The window opens the dialog through this chooser, with itself as the dialog's parent.
        window.SetParagraphChooser([&window](const ParagraphChoice& current) { return ChooseParagraph(current, &window); });
        window.show();
        // First line 0.25 beyond a left indent of 0.25: 0.5 from the margin.
        window.SetParagraph(1024, 0, 0, 0, 0.25, 0.5);
        window.WriteText("A paragraph to format.", 0, false, 0);

        QString shownFirst;
        bool yesAtFirst = true;
        WhenTheDialogIsUp([&](TParagraphForm& form) {
            shownFirst = form.FirstLineBox()->text();
            yesAtFirst = form.YesButton()->isEnabled();
            // The user scrolls the lists: Justify with the arrow keys, 30 percent with the bar.
            form.AlignmentList()->setFocus();
            QTest::keyClick(form.AlignmentList(), Qt::Key_Down);
            QTest::keyClick(form.AlignmentList(), Qt::Key_Down);
            QTest::keyClick(form.AlignmentList(), Qt::Key_Down);
            form.ShadingList()->verticalScrollBar()->setValue(3);
            // The buttons are set on the dialog's idle passes, so the loop runs until Yes turns on
            // before it is clicked.
            QVERIFY(test::RunLoopUntil([&] { return form.YesButton()->isEnabled(); }));
            form.YesButton()->click();
        });
        window.FormatParagraph();
        QCOMPARE(shownFirst, QString("0.5"));
        QVERIFY(!yesAtFirst);
        // There are 1440 twips to the inch: the first line at 0.5 inch is 720, and the left indent
        // of 0.25 is 360. Justify comes back as 2048, and shading position 3 comes back as 30.
        const ParagraphValues values = ReadParagraphValues(window.Editor()->textCursor().blockFormat());
        QCOMPARE(values.alignment, 2048);
        QCOMPARE(values.shading, 30);
        QCOMPARE(values.firstTwips, 720);
        QCOMPARE(values.leftTwips, 360);
        QVERIFY(window.ReportChanged());

        // No leaves the paragraph as it is.
        window.SetReportChanged(false);
        // Ticking a border and then choosing No leaves the block format as it was and the report
        // marked unchanged.
        WhenTheDialogIsUp([](TParagraphForm& form) {
            form.BorderBox(0)->click();
            form.NoButton()->click();
        });
        window.FormatParagraph();
        QCOMPARE(ReadParagraphValues(window.Editor()->textCursor().blockFormat()), values);
        QVERIFY(!window.ReportChanged());
    }
};

} // namespace zeb::output

QTEST_MAIN(zeb::output::ParagraphFormTest)
#include "ParagraphFormTest.moc"
