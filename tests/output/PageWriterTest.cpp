// The page writer's layout, checked on a canvas with fixed character widths: every character
// is size/120 inch wide (0.1 inch at 12 points), a line is size/60 inch high and its ascent
// size/80 inch. Each case writes through the contract and lists what lands on the page.

#include "output/PageWriter.h"

#include "platform/Defaults.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>

namespace zeb::output {
namespace {

// Rounds to hundredths so that sums like 1.0 + 0.2 * 2 print as "1.40". Adding 0.0 turns a rounded
// -0.0 into 0.0, so a position never prints as "-0.00".
std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100 + 0.0);
    return buffer;
}

// Records each drawing call as one line of text, in call order, so a case can compare the whole
// page at once. The page is 8.5 by 11 inches, and every metric depends only on the current font's
// size.
class FixedCanvas : public PageCanvas {
public:
    std::vector<std::string> Drawn;

    double PageWidth() const override { return 8.5; }
    double PageHeight() const override { return 11; }
    void SetFont(const CanvasFont& font) override { m_font = font; }
    const CanvasFont& Font() const override { return m_font; }
    // At 12 points each character is 0.1 inch, so "Hello" is 0.5 inch. The font's name and style
    // make no difference here.
    double TextWidth(const std::string& text) override { return text.size() * m_font.size / 120.0; }
    // At 12 points a line is 0.2 inch high and its ascent is 0.15 inch.
    double LineHeight() override { return m_font.size / 60.0; }
    double Ascent() override { return m_font.size / 80.0; }
    void DrawText(double x, double top, const std::string& text) override
    {
        Drawn.push_back("Text " + Number(x) + " " + Number(top) + " " + text);
    }
    // Only the start point and the horizontal length are recorded. The end's y and the last
    // argument are dropped.
    void DrawLine(double x1, double y1, double x2, double, int32_t) override
    {
        Drawn.push_back("Line " + Number(x1) + " " + Number(y1) + " " + Number(x2 - x1));
    }
    void FillRect(double x, double y, double width, double height, int32_t) override
    {
        Drawn.push_back("Bar " + Number(x) + " " + Number(y) + " " + Number(width) + "x" + Number(height));
    }
    void OutlineRect(double x, double y, double width, double height) override
    {
        Drawn.push_back("Box " + Number(x) + " " + Number(y) + " " + Number(width) + "x" + Number(height));
    }
    void DrawPicture(const QImage& image, double x, double y, double width, double height) override
    {
        Drawn.push_back("Picture " + Number(x) + " " + Number(y) + " " + Number(width) + "x" + Number(height) + " " +
                        std::to_string(image.width()) + "px");
    }
    void NewPage() override { Drawn.push_back("NewPage"); }

private:
    CanvasFont m_font;
};

// One-inch margins on the 8.5 by 11 inch page leave a text area of 6.5 by 9 inches, with its top
// left corner at (1, 1).
class PageWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.LeftMargin = 1;
        settings.RightMargin = 1;
        settings.TopMargin = 1;
        settings.BottomMargin = 1;
        settings.OutputFont.Name = "Times New Roman";
        settings.OutputFont.Size = 12;
        // The layout test calls SetUp again for each case, so Reset clears what the writer kept
        // from the previous case before Begin starts it on the canvas.
        writer.Reset();
        writer.Begin(canvas, settings);
    }

    TDefaults settings;
    FixedCanvas canvas;
    PageWriter writer;
};

struct LayoutCase {
    const char* name;
    std::function<void(PageWriter&)> write;
    std::vector<std::string> drawn;
};

// A paragraph one inch wide: ten characters at 12 points.
void Narrow(PageWriter& w, int32_t alignment = AlignLeft)
{
    // A right indent of 5.5 moves the right edge from 7.5 to 2.0, which leaves a section from 1.0
    // to 2.0 inch.
    w.SetParagraph(alignment, 0, 0, 5.5, 0, 0);
}

TEST_F(PageWriterTest, LaysTextOutLikeTheReportsExpect)
{
    const LayoutCase cases[] = {
        {"plain line", [](PageWriter& w) { w.WriteText("Hello", 0, true, StylePlain); }, {"Text 1.00 1.00 Hello"}},
        {"relative sizes",
         [](PageWriter& w) {
             w.WriteText("big", -12, true, StylePlain); // 24 points
             // The 24-point line is 24/60 = 0.4 inch high, so the next line's top is 1.00 + 0.40 =
             // 1.40.
             w.WriteText("next", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 big", "Text 1.00 1.40 next"}},
        {"wrap at spaces",
         [](PageWriter& w) {
             Narrow(w);
             // Ten characters fit in the section, and "aaaa bbbb cccc" is 14, so the line breaks
             // at the space after bbbb and that space is not printed.
             w.WriteText("aaaa bbbb cccc dd", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 aaaa bbbb", "Text 1.00 1.20 cccc dd"}},
        {"word wider than the section is cut at length / 2 + 1",
         [](PageWriter& w) {
             Narrow(w);
             // The 26 letters give 26 / 2 + 1 = 14, so the first piece is 1.4 inches and overruns
             // the section. The 12 letters left give 7 ("opqrstu"), and "vwxyz" then fits.
             w.WriteText("abcdefghijklmnopqrstuvwxyz", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 abcdefghijklmn", "Text 1.00 1.20 opqrstu", "Text 1.00 1.40 vwxyz"}},
        {"a wide word with text after it is cut at half the word",
         [](PageWriter& w) {
             Narrow(w);
             // After the same cuts, "vwxyz end" is 9 characters and still fits, so the text after
             // the word fills the last piece before wrapping at a space.
             w.WriteText("abcdefghijklmnopqrstuvwxyz end of it", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 abcdefghijklmn", "Text 1.00 1.20 opqrstu", "Text 1.00 1.40 vwxyz end", "Text 1.00 1.60 of it"}},
        {"a word that fits the section goes whole to the next line",
         [](PageWriter& w) {
             Narrow(w);
             w.WriteText("abcdef ", 0, false, StylePlain);
             // "abcdef " and "ghijklmn" together are 15 characters, but the 8-letter word fits on
             // a line by itself, so it moves whole and is not cut.
             w.WriteText("ghijklmn", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 abcdef ", "Text 1.00 1.20 ghijklmn"}},
        {"CR LF breaks the line and is not printed",
         [](PageWriter& w) {
             w.WriteText("abc\r\ndef", 0, true, StylePlain);
             // The newline flag is false, yet the trailing CR LF still ends the line, so "jkl"
             // starts at 1.60.
             w.WriteText("ghi\r\n", 0, false, StylePlain);
             w.WriteText("jkl", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 abc", "Text 1.00 1.20 def", "Text 1.00 1.40 ghi", "Text 1.00 1.60 jkl"}},
        {"centred title in two pieces is printed once as a whole",
         [](PageWriter& w) {
             w.SetParagraph(AlignCentre, 0, 0, 0, 0, 0);
             // "Quenora (ZEB)" is 1.3 inches. Centred on the section from 1.0 to 7.5 (centre
             // 4.25), it starts at 4.25 - 0.65 = 3.60.
             w.WriteText("Quenora ", 0, false, StyleBold);
             w.WriteText("(ZEB)", 0, true, StyleBold);
         },
         {"Text 3.60 1.00 Quenora (ZEB)"}},
        {"centred line wider than the section is split and both parts centred",
         [](PageWriter& w) {
             Narrow(w, AlignCentre);
             // "aaaa bbbb" is centred without its trailing space: 0.9 inch about 1.5 starts at
             // 1.05. "cc" starts at 1.5 - 0.1 = 1.40.
             w.WriteText("aaaa bbbb ", 0, false, StylePlain);
             w.WriteText("cc", 0, true, StylePlain);
         },
         {"Text 1.05 1.00 aaaa bbbb", "Text 1.40 1.20 cc"}},
        {"right alignment ends at the section's right edge",
         [](PageWriter& w) {
             w.SetParagraph(AlignRight, 0, 0, 0.5, 0, 0);
             // The right edge is 7.5 - 0.5 = 7.0, so the 0.3-inch "abc" starts at 6.70.
             w.WriteText("abc", 0, true, StylePlain);
         },
         {"Text 6.70 1.00 abc"}},
        {"tab stops are taken in order: right, centre, then the next half inch",
         [](PageWriter& w) {
             w.SetTabStop(TabRight, true, 3);
             w.SetTabStop(TabCentre, false, 4);
             // Stops count from the section's left edge. "bb" ends at 1 + 3 = 4.0, so it starts at
             // 3.80. "cccc" centres on 5.0, so it starts at 4.80. It ends at 5.20, and the next
             // half-inch position after that is 5.50.
             w.WriteText("a\tbb\tcccc\tz", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 a", "Text 3.80 1.00 bb", "Text 4.80 1.00 cccc", "Text 5.50 1.00 z"}},
        {"a row on tab stops is placed by its stops, not wrapped for the width of its tabs",
         [](PageWriter& w) {
             Narrow(w);
             for (int i = 1; i <= 7; ++i)
                 w.SetTabStop(TabLeft, i == 1, i / 10.0);
             // The raw text is 14 characters (1.4 inches), which is wider than the section. Even
             // so, each dot lands on its stop from 1.1 to 1.7, nothing wraps, and no tab is drawn.
             w.WriteText("\t.\t.\t.\t.\t.\t.\t.", 0, true, StylePlain);
         },
         {"Text 1.10 1.00 .", "Text 1.20 1.00 .", "Text 1.30 1.00 .", "Text 1.40 1.00 .", "Text 1.50 1.00 .",
          "Text 1.60 1.00 .", "Text 1.70 1.00 ."}},
        {"a lone tab then a label lands on the next stop",
         [](PageWriter& w) {
             w.SetTabStop(TabRight, true, 3);
             w.SetTabStop(TabLeft, false, 3.5);
             // "Item Number" is 1.1 inches and ends on the right stop at 4.0, so it starts at
             // 2.90. The next tab puts "Responses" on the left stop at 1 + 3.5.
             w.WriteText("\t", 0, false, StylePlain);
             w.WriteText("Item Number", 0, false, StyleBold | StyleUnderline);
             w.WriteText("\t", 0, false, StylePlain);
             w.WriteText("Responses", 0, true, StyleBold | StyleUnderline);
         },
         {"Text 2.90 1.00 Item Number", "Text 4.50 1.00 Responses"}},
        {"hanging paragraph: continuation lines at the left indent",
         [](PageWriter& w) {
             w.SetParagraph(AlignLeft, 0, 0, 4.5, 1, 0); // section 1.0 .. 3.0, text hangs at 2.0
             w.SetTabStop(TabLeft, true, 1);
             w.WriteText("Name\t", 0, false, StyleBold);
             // After the tab to 2.0, only 1 inch is left before the right edge at 3.0. "aaaa bbbb"
             // fits, and "cccc" wraps back to 2.0 rather than to 1.0.
             w.WriteText("aaaa bbbb cccc", 0, true, StylePlain);
             w.WriteText("Next\t", 0, false, StyleBold);
             w.WriteText("x", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 Name", "Text 2.00 1.00 aaaa bbbb", "Text 2.00 1.20 cccc", "Text 1.00 1.40 Next",
          "Text 2.00 1.40 x"}},
        {"heading box stands 0.02 inch outside the section",
         [](PageWriter& w) {
             // The expected box spans 1.98 to 6.52, so the heading's section runs from 2.0 to 6.5.
             // The title still centres on 4.25. The box runs from 0.98 down to 1.20, the bottom of
             // the title's line, and is recorded after the title.
             w.BeginHeading();
             w.WriteText("Title", 0, true, StyleBold);
             w.EndParagraph();
             w.WriteText("after", 0, true, StylePlain);
         },
         {"Text 4.00 1.00 Title", "Box 1.98 0.98 4.54x0.22", "Text 1.00 1.20 after"}},
        {"bar over the line just written, rule, and MoveToEnd below the last line",
         [](PageWriter& w) {
             // SavePosition keeps the top of the "Bar" line (1.00), so RestorePosition can return
             // there and the bar lands 0.03 below it, over the written line.
             w.SavePosition();
             w.WriteText("Bar", 0, true, StylePlain);
             w.RestorePosition();
             w.DrawBox(0, 0.15, 2, 0.03, 1);
             w.MoveToEnd();
             w.DrawBox(0, 0.01, 9, 0, 0);
             w.MoveToEnd();
             w.WriteText("below", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 Bar", "Bar 2.00 1.03 2.00x0.15", "Line 1.00 1.20 6.50", "Text 1.00 1.20 below"}},
        {"justified text is set flush left and continues at the pen",
         [](PageWriter& w) {
             w.SetParagraph(AlignJustify, 0, 0, 0, 0, 0);
             w.WriteText("one ", 0, false, StylePlain);
             // "two" follows the 0.4-inch "one " at 1.40. No space is added to reach the right
             // edge.
             w.WriteText("two", 0, true, StylePlain);
         },
         {"Text 1.00 1.00 one ", "Text 1.40 1.00 two"}},
        {"blank lines are 8 points high",
         [](PageWriter& w) {
             // An 8-point line on this canvas is 8/60 = 0.133 inch, so the next top is 1.13.
             w.BlankLine();
             w.WriteText("x", 0, true, StylePlain);
         },
         {"Text 1.00 1.13 x"}},
    };
    // Running SetUp for each case gives each one a fresh writer. Drawn is cleared separately
    // because SetUp leaves it alone.
    for (const LayoutCase& c : cases) {
        SetUp();
        canvas.Drawn.clear();
        c.write(writer);
        EXPECT_EQ(canvas.Drawn, c.drawn) << c.name;
    }
}

TEST_F(PageWriterTest, TextBelowTheBottomMarginContinuesOnANewPage)
{
    // 12-point lines are 0.2 inch: the page has room for lines with tops 1.00 .. 9.80.
    for (int i = 0; i < 46; ++i)
        writer.WriteText("line " + std::to_string(i), 0, true, StylePlain);
    ASSERT_EQ(canvas.Drawn.size(), 47u);
    EXPECT_EQ(canvas.Drawn[44], "Text 1.00 9.80 line 44");
    EXPECT_EQ(canvas.Drawn[45], "NewPage");
    EXPECT_EQ(canvas.Drawn[46], "Text 1.00 1.00 line 45");
    EXPECT_DOUBLE_EQ(writer.LastY(), 1.2);
}

TEST_F(PageWriterTest, SectionsAndTextSizeFollowTheParagraph)
{
    EXPECT_DOUBLE_EQ(writer.TextWidth(), 6.5);
    EXPECT_DOUBLE_EQ(writer.TextHeight(), 9);
    // The left indent of 0.25 moves the section's left edge to 1.25, and the right indent of 0.5
    // puts its right edge at 7.0, giving a width of 5.75. The fifth argument leaves the section as
    // it is.
    writer.SetParagraph(AlignLeft, 0, 0, 0.5, 1, 0.25);
    EXPECT_DOUBLE_EQ(writer.SectionLeft(), 1.25);
    EXPECT_DOUBLE_EQ(writer.SectionRight(), 7);
    EXPECT_DOUBLE_EQ(writer.TextWidth(), 5.75);
    // An indent past the right edge leaves half an inch.
    writer.SetParagraph(AlignLeft, 0, 0, 7, 0, 0);
    EXPECT_DOUBLE_EQ(writer.SectionRight() - writer.SectionLeft(), 0.5);
    EXPECT_EQ(writer.CursorPosition(), 0);
}

TEST_F(PageWriterTest, PicturesAreScaledFramedAndMissingOnesReported)
{
    test::TempDir dir;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File("FIGURE.BMP")), "BMP"));
    // The 40 by 20 pixel picture comes out 2 by 1 inches at the pen (1, 1), and a frame of the
    // same size is recorded after it.
    writer.InsertPicture(dir.File("FIGURE.BMP"), true, 1, 2);
    // MoveToEnd puts the pen below the picture, so "after" starts at 1 + 1 = 2.00.
    writer.MoveToEnd();
    writer.WriteText("after", 0, true, StylePlain);
    const std::vector<std::string> expected = {"Picture 1.00 1.00 2.00x1.00 40px", "Box 1.00 1.00 2.00x1.00",
                                               "Text 1.00 2.00 after"};
    EXPECT_EQ(canvas.Drawn, expected);

    test::ScriptedInteraction interaction;
    ScopedInteraction scope(interaction);
    canvas.Drawn.clear();
    // Nothing is drawn for a file that cannot be opened. The one message, with help context 2042,
    // reaches interaction while scope is alive.
    writer.InsertPicture(dir.File("MISSING.BMP"), true, 1, 2);
    EXPECT_TRUE(canvas.Drawn.empty());
    ASSERT_EQ(interaction.Messages().size(), 1u);
    EXPECT_EQ(interaction.Messages()[0].text, "Unable to open " + dir.File("MISSING.BMP") + ".");
    EXPECT_EQ(interaction.Messages()[0].helpContext, 2042);
}

} // namespace
} // namespace zeb::output
