/*
 * Builds the fixture report one section per NextStep call, each step writing through the handler's
 * ReportWriter and then advancing Step and Progress. Step 0 separates the report from anything
 * already in the writer. Steps 1 to 7 write the heading, the tab table, the bars, the picture, the
 * wide word, the long paragraph and the closing notice, and step 8 repaints. NextStep returns
 * false while cases remain and true once Step has passed the last case. WideWord and LongParagraph
 * generate fixed text that the tests can compare against.
 */
#include "FixtureReport.h"

namespace zeb::test {

std::string FixtureReport::WideWord()
{
    std::string word;
    // Cycles a..z with i % 26 until the word is 150 letters: five full alphabets and then a to t,
    // with no space anywhere to break it.
    for (int i = 0; word.size() < 150; ++i)
        word += static_cast<char>('a' + i % 26);
    return word;
}

std::string FixtureReport::LongParagraph()
{
    std::string text;
    // Produces LongSentences (160) sentences, numbered from 1. Each ends in a space, so the
    // paragraph itself ends in one.
    for (int i = 1; i <= LongSentences; ++i)
        text += "Sentence " + std::to_string(i) + " of the long paragraph runs on. ";
    return text;
}

bool FixtureReport::NextStep()
{
    ReportWriter& w = Writer();
    // The switch runs on the value before the increment, so the first call writes case 0.
    const int step = Step;
    switch (step) {
    case 0:
        w.MoveToEnd();
        // Only a writer that already holds text gets the blank line and page break. A report
        // written into an empty document starts on its first line, and the second report begins on
        // a page of its own.
        if (w.CursorPosition() > 0) {
            w.BlankLine();
            w.PageBreak();
        }
        break;
    case 1:
        w.BeginHeading();
        // The title is written in two pieces. The first passes false, so the line stays open, and
        // the tests find the two pieces as the single line "Quenora (ZEB)" at 16 points over the
        // 11-point report font.
        w.WriteText("Quenora ", -5, false, StyleBold);
        w.WriteText("(ZEB)", -5, true, StyleBold);
        w.WriteText("Fixture Report", -3, true, StyleBold | StyleItalic);
        // Ending the paragraph here closes the heading box. The tests expect a border on both
        // heading lines and none on the blank line after them.
        w.EndParagraph();
        w.BlankLine();
        break;
    case 2:
        w.ResetParagraph();
        // Stops are in inches from the margin: a right stop at 3.0 and a centre stop at 4.5. The
        // tests expect exactly these two stops on the header line.
        w.SetTabStop(TabRight, true, 3.0);
        w.SetTabStop(TabCentre, false, 4.5);
        w.WriteText("Scale\tScore\tRank", 0, true, StyleBold);
        // A 0.01-inch-high rule across the whole text width, anchored at the header line.
        w.DrawBox(ColourBlack, 0.01, w.TextWidth(), 0, 0);
        // Moving to the end puts the rows after the drawing object instead of before it.
        w.MoveToEnd();
        w.WriteText("Impatience\t12\t45", 0, true, StylePlain);
        w.WriteText("Anger\t7\t9", 0, true, StylePlain);
        w.WriteText("Work Involvement\t123\t100", 0, true, StylePlain);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 3: {
        w.ResetParagraph();
        // f is the base font size in inches: 11 points gives 11/72 ≈ 0.153. g is a fifth of that,
        // so each bar is 0.8·f high and sits g below the line top.
        const double f = BaseSize() / 72.0;
        const double g = 0.2 * f;
        for (int percent : {0, 50, 100}) {
            // The position is saved before the label and restored after it, so each bar is
            // anchored at the start of its label's line. The tests check that the object position
            // equals the block position.
            w.SavePosition();
            w.WriteText("Bar " + std::to_string(percent), 0, true, StylePlain);
            w.RestorePosition();
            // 0, 50 and 100 percent of 3.0 inches give 0, 1.5 and 3.0. A zero length is drawn as
            // 0.02 so the empty bar still shows.
            const double length = percent * BarArea / 100;
            w.DrawBox(ColourBlack, f - g, length > 0 ? length : 0.02, g, BarLeft);
            w.MoveToEnd();
        }
        // The closing rule runs from the margin to the bars' far end, 2.5 + 3.0 = 5.5 inches.
        w.DrawBox(ColourBlack, 0.01, BarLeft + BarArea, 0, 0);
        w.MoveToEnd();
        w.EndParagraph();
        w.BlankLine();
        break;
    }
    case 4:
        w.ResetParagraph();
        // The picture is framed, 1.0 inch high and 1.5 inches wide, which are the values the tests
        // read back.
        w.InsertPicture(m_picture, true, 1.0, 1.5);
        w.MoveToEnd();
        w.EndParagraph();
        w.BlankLine();
        break;
    case 5:
        w.ResetParagraph();
        // No EndParagraph here. The tests look for the whole word as the text of one block.
        w.WriteText(WideWord(), 0, true, StylePlain);
        w.BlankLine();
        break;
    case 6:
        // The paragraph gets a 0.5-inch left indent and no first-line indent.
        w.SetParagraph(AlignLeft, 0, 0, 0, 0.5, 0);
        w.WriteText(LongParagraph(), 0, true, StylePlain);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 7:
        WriteClosingNotice(ReportYears);
        break;
    case 8:
        // Painting is switched on just long enough to refresh and then off again, because the
        // report run keeps it off until all steps are done.
        w.PaintOn();
        w.Refresh();
        w.PaintOff();
        break;
    default:
        // Calls past the last case still advance Step but leave Progress unchanged, and they
        // report the end.
        ++Step;
        return true;
    }
    ++Step;
    // Integer division: after step 0 it gives 1·100/9 = 11, and after step 8 it gives 9·100/9 =
    // 100.
    Progress = Step * 100 / Steps;
    return false;
}

} // namespace zeb::test
