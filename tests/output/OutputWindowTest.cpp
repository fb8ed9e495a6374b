// The Output window: reports written into its document, what the document keeps, how it
// paints, and the window's File and Edit commands with their messages.

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include "output/DocumentObjects.h"
#include "output/OutputForm.h"
#include "output/OutputTextEdit.h"
#include "output/OutputUnits.h"
#include "output/Rtf.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace zeb;
using namespace zeb::output;
using zeb::test::FixtureReport;

namespace {

// Expected twip values go through the same InchesToTwips conversion as the code under test, so
// both sides round alike. One inch is 1440 twips.
int Twips(double inches)
{
    return InchesToTwips(inches);
}

// Darkest pixels in a row between two x positions.
int DarkPixels(const QImage& image, int y, int x0, int x1)
{
    // Counts pixels with gray below 64 in [x0, x1), with x clamped to the image. The caller must
    // pass a row y that lies inside the image.
    int count = 0;
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
        if (qGray(image.pixel(x, y)) < 64)
            ++count;
    return count;
}

} // namespace

// Each slot runs with a fresh temporary folder, fixed report settings and a newly written picture,
// all set in init. The previous settings are put back in cleanup.
class OutputWindowTest : public QObject {
    Q_OBJECT

private:
    // Created in init and released in cleanup, so no files carry over from one test to the next.
    std::unique_ptr<test::TempDir> m_dir;
    std::string m_picture;
    // Snapshot of the global settings taken before init changes them.
    TDefaults m_saved;

    void WriteFixture(TOutputForm& form)
    {
        // The report writes into the form itself, since the form is the ReportWriter. RunReport
        // prepares the output and steps with painting off.
        FixtureReport report(form, m_picture);
        test::RunReport(form, report);
    }

private slots:
    void init()
    {
        m_saved = Settings();
        m_dir = std::make_unique<test::TempDir>();
        Settings().OutputDir = m_dir->Path();
        // Many expected numbers rest on this 11-point font: the bar heights (11/72 inch) and the
        // 16-point title.
        Settings().OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        // With these margins on a Letter page, the text area is 8.5 − 2 = 6.5 inches wide and 11 −
        // 1.5 = 9.5 inches high, as the first test checks.
        Settings().LeftMargin = 1;
        Settings().RightMargin = 1;
        Settings().TopMargin = 0.75f;
        Settings().BottomMargin = 0.75f;
        // A 60×40 bitmap inside the temporary folder, used by step 4 of the report.
        m_picture = m_dir->File("FIGURE.BMP");
        test::WriteFixturePicture(m_picture);
    }

    void cleanup()
    {
        // Settings are restored before the folder is released.
        Settings() = m_saved;
        m_dir.reset();
    }

    void fixtureReportLandsInTheDocument()
    {
        TOutputForm form;
        WriteFixture(form);
        const QTextDocument& doc = *form.Document();

        // The boxed heading: the title written in two pieces is one centred line.
        const QTextBlock title = test::FindBlock(doc, "Quenora (ZEB)");
        QVERIFY(title.isValid());
        const ParagraphValues heading = ReadParagraphValues(title.blockFormat());
        QCOMPARE(heading.alignment, 1);
        QCOMPARE(heading.borders, 240);
        // The heading is indented one inch (1440 twips) on the left and right and on its first
        // line.
        QCOMPARE(heading.leftTwips, 1440);
        QCOMPARE(heading.rightTwips, 1440);
        QCOMPARE(heading.firstTwips, 1440);
        QCOMPARE(title.begin().fragment().charFormat().fontPointSize(), 16.0);
        // The border continues onto the second heading line and stops at the blank line after it.
        QCOMPARE(ReadParagraphValues(title.next().blockFormat()).borders, 240);
        QCOMPARE(title.next().text(), QString("Fixture Report"));
        QCOMPARE(ReadParagraphValues(title.next().next().blockFormat()).borders, 0);

        // The table's tab stops: right at 3 inches, centre at 4.5.
        const QTextBlock header = test::FindBlock(doc, "Scale\tScore\tRank");
        QVERIFY(header.isValid());
        // MarginTabs gives the stops as measured from the margin. DocumentToTwips turns them back
        // into twips for comparison.
        const QList<QTextOption::Tab> tabs = MarginTabs(header.blockFormat());
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs[0].type, QTextOption::RightTab);
        QCOMPARE(DocumentToTwips(tabs[0].position), Twips(3.0));
        QCOMPARE(tabs[1].type, QTextOption::CenterTab);
        QCOMPARE(DocumentToTwips(tabs[1].position), Twips(4.5));

        // Drawing objects sit at the start of the line they are drawn over.
        const std::vector<test::ObjectAt> objects = test::Objects(doc);
        std::vector<ShapeValues> bars;
        for (const auto& object : objects)
            if (IsShape(object.format) && ReadShape(object.format).kind == ShapeKind::Bar) {
                bars.push_back(ReadShape(object.format));
                QVERIFY(object.block.text().contains("Bar "));
                QCOMPARE(object.position, object.block.position());
            }
        QCOMPARE(bars.size(), size_t(3));
        // With 11 points, 0.2·11/72 inch is 0.2·220 = 44 twips for the top, and 0.8·220 = 176
        // twips for the height.
        const int top = Twips(0.2 * 11 / 72);
        const int height = Twips(0.8 * 11 / 72);
        // The bar widths are the 0.02-inch minimum, then 1.5 inches (2160 twips), then 3.0 inches
        // (4320 twips).
        const int widths[] = {Twips(0.02), Twips(1.5), Twips(3.0)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bars[i].leftTwips, Twips(FixtureReport::BarLeft));
            QCOMPARE(bars[i].topTwips, top);
            QCOMPARE(bars[i].heightTwips, height);
            QCOMPARE(bars[i].widthTwips, widths[i]);
        }
        // The two rules are the table's underline and the bar chart's closing rule. The one
        // picture must keep its 1.5×1.0 inch size, its frame and the 60×40 image data.
        int rules = 0, pictures = 0;
        for (const auto& object : objects) {
            if (IsShape(object.format) && ReadShape(object.format).kind == ShapeKind::Rule)
                ++rules;
            if (IsPicture(object.format)) {
                ++pictures;
                const PictureValues picture = ReadPicture(object.format);
                QCOMPARE(picture.widthTwips, Twips(1.5));
                QCOMPARE(picture.heightTwips, Twips(1.0));
                QVERIFY(picture.framed);
                QCOMPARE(QImage::fromData(picture.data).size(), QSize(60, 40));
            }
        }
        QCOMPARE(rules, 2);
        QCOMPARE(pictures, 1);

        // Blank lines are 8 points high; the wide word stays one paragraph.
        QVERIFY(test::FindBlock(doc, QString::fromStdString(FixtureReport::WideWord())).isValid());
        // The block after "Fixture Report" is the blank line written in step 1.
        const QTextBlock blank = test::FindBlock(doc, "Fixture Report").next();
        QCOMPARE(blank.text(), QString());
        QCOMPARE(blank.charFormat().fontPointSize(), 8.0);

        // The closing notice ends on a right tab at the text width.
        const QTextBlock notice = test::FindBlock(doc, "\tCopyright \u00A9 1991-2007, Halvard Assessment Press, Inc.");
        QVERIFY(notice.isValid());
        // The notice's first stop must equal the 6.5-inch text width.
        QCOMPARE(DocumentToTwips(notice.blockFormat().tabPositions().value(0).position), Twips(6.5));
        QVERIFY(notice.begin().fragment().charFormat().fontItalic());

        // A report leaves the window changed but still unnamed.
        QVERIFY(form.ReportChanged());
        QCOMPARE(form.FileName(), std::string("Untitled"));
        QCOMPARE(form.windowTitle(), QString("Output - Untitled"));
        QCOMPARE(form.TextWidth(), 6.5);
        QCOMPARE(form.TextHeight(), 9.5);
    }

    void secondReportStartsOnANewPage()
    {
        TOutputForm form;
        WriteFixture(form);
        // Length of one report, used to check that the second report is added rather than
        // replacing the first.
        const int firstLength = form.Document()->characterCount();
        WriteFixture(form);
        int breaks = 0;
        QTextBlock breakBlock;
        for (QTextBlock block = form.Document()->begin(); block.isValid(); block = block.next())
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
                ++breaks;
                breakBlock = block;
            }
        QCOMPARE(breaks, 1);
        QCOMPARE(breakBlock.text(), QString("Quenora (ZEB)"));
        // Each report fills two Letter pages (its long paragraph spills over), the second
        // report starting on a page of its own.
        QCOMPARE(form.PageCount(), 4);
        QVERIFY(breakBlock.previous().text().isEmpty()); // the blank line before the break
        // A slack of 10 characters on top of twice the first length.
        QVERIFY(form.Document()->characterCount() > 2 * firstLength - 10);
    }

    // A report run writes each step in a batch: the document, its layout and the caret come out
    // as written edit by edit; undo still takes back what the user typed alone, and the report's
    // text in the pieces it was shown in, not all at once.
    void batchedStepsWriteWhatSingleEditsWrite()
    {
        TOutputForm single;
        WriteFixture(single);
        TOutputForm batched;
        // Shown, so the batched window has a real layout and caret to compare.
        batched.show();
        {
            FixtureReport report(batched, m_picture);
            batched.PrepareOutput(&report);
            batched.PaintOff();
            bool done = false;
            while (!done) {
                // Each step runs inside its own DocumentBatch, which ends before the next step
                // begins.
                DocumentBatch batch(batched.WindowWriter());
                done = report.NextStep();
            }
            batched.PaintOn();
        }
        QTextDocument& doc = *batched.Document();
        // HTML, layout size, report cursor, caret and page count must all equal those of the
        // window written without batches.
        QCOMPARE(doc.toHtml(), single.Document()->toHtml());
        QCOMPARE(doc.documentLayout()->documentSize(), single.Document()->documentLayout()->documentSize());
        QCOMPARE(batched.CursorPosition(), single.CursorPosition());
        // characterCount() − 1 is the last caret position, just before the document's final
        // paragraph separator.
        QCOMPARE(batched.Editor()->textCursor().position(), doc.characterCount() - 1);
        QCOMPARE(batched.PageCount(), single.PageCount());

        const QString report = doc.toPlainText();
        QTest::keyClicks(batched.Editor(), "typed");
        QCOMPARE(doc.toPlainText(), report + "typed");
        // The first undo removes only the typed text. The second removes only the last piece of
        // report text, so what remains is shorter but still starts with the title. Redo brings
        // that piece back.
        batched.Editor()->undo();
        QCOMPARE(doc.toPlainText(), report);
        batched.Editor()->undo();
        const QString undone = doc.toPlainText();
        QVERIFY(undone.size() < report.size());
        QVERIFY(undone.startsWith("Quenora (ZEB)"));
        batched.Editor()->redo();
        QCOMPARE(doc.toPlainText(), report);

        // Writing outside a batch goes on edit by edit, the caret following each one.
        batched.WriteText("after", 0, false, 0);
        QCOMPARE(batched.Editor()->textCursor().position(), doc.characterCount() - 1);
        QVERIFY(doc.toPlainText().endsWith("after"));
    }

    // Paragraphs run left to right whatever script they start with, in the window's first
    // document and after the window is cleared.
    void paragraphsRunLeftToRight()
    {
        TOutputForm form;
        for (int round = 0; round < 2; ++round) {
            // The text is inserted straight through a QTextCursor, bypassing WriteText. The
            // direction is checked on the window's first document and again after Clear.
            QTextCursor cursor(form.Document());
            cursor.insertText(QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"));
            QCOMPARE(cursor.block().textDirection(), Qt::LeftToRight);
            form.Clear();
        }
    }

    void barsArePaintedOverTheirLineEvenInPartialRepaints()
    {
        TOutputForm form;
        // The window is tall enough to show the bar lines. SetActive gives it focus for the cursor
        // calls below.
        form.resize(900, 1400);
        form.show();
        form.SetActive(true);
        WriteFixture(form);
        OutputTextEdit* edit = form.Editor();
        // The caret goes on the 100-percent bar's line and is scrolled into view, so cursorRect
        // gives that line's place on screen.
        QTextCursor cursor(test::FindBlock(*form.Document(), "Bar 100"));
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        QApplication::processEvents();

        const QRect line = edit->cursorRect(cursor);
        const double dpi = DocumentDpi();
        // Viewport x of the bar's start is the 1-inch page margin plus BarLeft, in document
        // pixels. At 96 dpi it would be 3.5·96 = 336, with a length of 3.0·96 = 288.
        const int barStart = static_cast<int>((1 + FixtureReport::BarLeft) * dpi);
        const int barLength = static_cast<int>(FixtureReport::BarArea * dpi);
        const int y = line.top() + line.height() / 2;

        // Only a strip in the middle of the bar is repainted: the object's own place (at
        // the start of the line) lies outside it, the bar must still be drawn there.
        const QRect strip(barStart + barLength / 3, line.top(), barLength / 3, line.height());
        QImage image(edit->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Only the strip's region is rendered, into the image at the strip's own coordinates. At
        // most 2 pixels in the row may be light.
        edit->viewport()->render(&image, strip.topLeft(), QRegion(strip));
        QVERIFY(DarkPixels(image, y, strip.left(), strip.right()) >= strip.width() - 2);

        const QImage whole = edit->viewport()->grab().toImage();
        // A full grab must show the bar's length to within 3 pixels. The range is widened a little
        // on each side.
        const int full = DarkPixels(whole, y, barStart - 2, barStart + barLength + 4);
        QVERIFY2(std::abs(full - barLength) <= 3, qPrintable(QString::number(full)));

        // At 50 percent the whole page, bar included, is drawn at half size.
        form.ZoomOut();
        form.ZoomOut();
        form.ZoomOut();
        form.ZoomOut();
        form.ZoomOut();
        QCOMPARE(form.Zoom(), 50);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        QApplication::processEvents();
        const QRect halfLine = edit->cursorRect(cursor);
        const QImage half = edit->viewport()->grab().toImage();
        const int halfY = halfLine.top() + halfLine.height() / 2;
        // At half size the bar's start and end x positions are halved too.
        const int halfBar = DarkPixels(half, halfY, barStart / 2 - 2, (barStart + barLength) / 2 + 4);
        QVERIFY2(std::abs(halfBar - barLength / 2) <= 3, qPrintable(QString::number(halfBar)));
    }

    // A tab stop stands where the report put it, measured from the margin, also in a paragraph
    // whose lines are indented and after its indents change (Qt measures from the line start).
    void tabStopsStandFromTheMargin()
    {
        TOutputForm form;
        // The "x" line at the margin gives the reference x for measuring the tabs.
        form.WriteText("x", 0, true, StylePlain);
        const struct {
            double left;
            double first;
            double tab;
        } cases[] = {{0.5, 0.5, 2.0}, {1.3, 0.0, 1.3}, {0.25, 0.75, 3.0}};
        for (const auto& c : cases) {
            form.SetParagraph(AlignLeft, 0, 0, 0, c.left, c.first);
            form.SetTabStop(TabLeft, true, c.tab);
            form.WriteText("a\tb", 0, true, StylePlain);
        }
        // The second case's indents change after its tab stop was set: the stop stays put.
        QTextCursor changed(test::FindBlock(*form.Document(), "a\tb").next());
        form.Editor()->setTextCursor(changed);
        form.SetParagraph(AlignLeft, 0, 0, 0, 0.5, 0.2);

        QTextDocument& document = *form.Document();
        // Asking for the document size forces a layout, so every block has a laid-out first line
        // to measure.
        document.documentLayout()->documentSize();
        const auto xOf = [](const QTextBlock& block, int position) {
            return block.layout()->position().x() + block.layout()->lineAt(0).cursorToX(position);
        };
        const double margin = xOf(document.begin(), 0);
        QTextBlock block = document.begin().next();
        for (const auto& c : cases) {
            QCOMPARE(block.text(), QString("a\tb"));
            // Position 2 is just after the tab, where "b" begins. It must lie within 0.02 inch of
            // the stop.
            const double inches = (xOf(block, 2) - margin) / DocumentDpi();
            QVERIFY2(std::abs(inches - c.tab) < 0.02, qPrintable(QString("%1 for %2").arg(inches).arg(c.tab)));
            block = block.next();
        }

        // RTF keeps them from the margin too.
        const QByteArray rtf = WriteRtf(document);
        // RTF first-line indents are relative to the left indent. Case 1 gives \li720 and no \fi.
        // Case 2 gives 0.2 − 0.5 = −0.3 inch = \fi-432. Case 3 gives 0.75 − 0.25 = 0.5 inch =
        // \fi720. The stops are 2880, 1872 and 4320 twips from the margin.
        for (const char* paragraph : {"\\li720\\tx2880\\", "\\li720\\fi-432\\tx1872\\", "\\li360\\fi720\\tx4320\\"})
            QVERIFY2(rtf.contains(paragraph), paragraph);
    }

    // A rule alone in its paragraph takes no room across, but its line is as high as the size
    // the line was ended in, as on paper (a chart's closing rule keeps its distance from the
    // text after it).
    void aRuleAloneInItsLineKeepsTheLinesHeight()
    {
        TOutputForm form;
        form.WriteText("above", 0, true, StylePlain);
        form.DrawBox(ColourBlack, 0.01, 2.0, 0, 0);
        form.MoveToEnd();
        form.BlankLine();
        form.WriteText("below", 0, true, StylePlain);

        QTextDocument& document = *form.Document();
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        layout->documentSize();
        const QTextBlock rule = test::FindBlock(document, "above").next();
        // Length 2 is the rule's object character plus the block separator.
        QCOMPARE(rule.length(), 2);
        QFont eightPoints = rule.charFormat().font();
        QCOMPARE(eightPoints.pointSizeF(), 8.0);
        const double height = layout->blockBoundingRect(rule).height();
        // The line's height must match an 8-point font line, the size BlankLine ended it in, to
        // within 1.5 pixels.
        QVERIFY2(std::abs(height - QFontMetricsF(eightPoints).height()) < 1.5, qPrintable(QString::number(height)));
    }

    // Text typed into a new document takes the report font, whatever font the window itself
    // shows its controls in (the main window gives every child the screen font, in pixels).
    void typedTextTakesTheReportFont()
    {
        // The scripted interaction answers the form's message boxes and dialogs for as long as the
        // scope lives.
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        // A 15-pixel window font that must not reach the typed text.
        QFont screen("MS Sans Serif");
        screen.setPixelSize(15);
        form.setFont(screen);
        const auto typedFont = [&form] {
            QTest::keyClicks(form.Editor(), "typed");
            QTextCursor cursor(form.Document());
            cursor.setPosition(2);
            // Unset properties are filled from the document's default font before comparing.
            return cursor.charFormat().font().resolve(form.Document()->defaultFont());
        };
        // The document the window starts with, and one made with New.
        for (int round = 0; round < 2; ++round) {
            const QFont font = typedFont();
            QCOMPARE(font.family(), QString("Times New Roman"));
            QCOMPARE(font.pointSizeF(), 11.0);
            // The typed text changed the document, so New asks to save it, and No discards it.
            interaction.Answer(MessageResult::No);
            form.New("");
        }
    }

    void zoomScalesTheTextAndLeavesTheDocumentAlone()
    {
        TOutputForm form;
        QFont screen("MS Sans Serif");
        screen.setPixelSize(15);
        form.setFont(screen);
        form.resize(1100, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SetActive(true);
        QTest::keyClicks(form.Editor(), "MMMMMMMMMMMMMMMMMMMMMMMMM");
        // The changed flag is cleared after typing, so the check at the end shows that zooming did
        // not set it.
        form.SetReportChanged(false);
        const QByteArray stored = WriteRtf(*form.Document());
        OutputTextEdit* edit = form.Editor();
        // The width of the ink of the first line, as the window shows it.
        const auto inkWidth = [&] {
            QApplication::processEvents();
            const QRect line = edit->cursorRect(QTextCursor(form.Document()));
            const QImage image = edit->viewport()->grab().toImage();
            // Leftmost and rightmost pixels darker than 128 across the first line's rows. Their
            // difference is the ink width.
            int left = image.width(), right = -1;
            for (int y = std::max(0, line.top()); y <= line.bottom() && y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left;
        };
        const double natural = inkWidth();
        QVERIFY(natural > 100);
        // Five steps of 10 go from 100 to 150. Ten steps back go from 150 to 50.
        for (int i = 0; i < 5; ++i)
            form.ZoomIn();
        QCOMPARE(form.Zoom(), 150);
        QVERIFY2(std::abs(inkWidth() / natural - 1.5) < 0.08, qPrintable(QString::number(inkWidth() / natural)));
        for (int i = 0; i < 10; ++i)
            form.ZoomOut();
        QCOMPARE(form.Zoom(), 50);
        QVERIFY2(std::abs(inkWidth() / natural - 0.5) < 0.08, qPrintable(QString::number(inkWidth() / natural)));
        // The view changed, not the document: the same text, fonts and sizes, nothing to save.
        QCOMPARE(WriteRtf(*form.Document()), stored);
        QVERIFY(!form.ReportChanged());
    }

    // Lengths in document units and Qt's point sizes agree: a 72-point font is one inch of them.
    void documentUnitsAreThoseOfQtsTextLayout()
    {
        QFont font("Liberation Serif");
        font.setPointSizeF(72);
        // A 72-point font must be exactly DocumentDpi pixels, rounded.
        QCOMPARE(QFontInfo(font).pixelSize(), qRound(DocumentDpi()));
        QTextDocument document;
        document.setDefaultFont(font);
        document.setPlainText("x");
        const double lineHeight = document.documentLayout()->blockBoundingRect(document.begin()).height();
        // A line of that font must be taller than one inch of units but less than 1.4 inches.
        QVERIFY2(lineHeight > DocumentDpi() && lineHeight < 1.4 * DocumentDpi(), qPrintable(QString::number(lineHeight)));
    }

    void zoomStaysWithinItsBounds()
    {
        TOutputForm form;
        QCOMPARE(form.Zoom(), 100);
        // Eight steps in are more than the five needed, so the zoom clamps at 150. Twelve steps
        // out clamp at 50.
        for (int i = 0; i < 8; ++i)
            form.ZoomIn();
        QCOMPARE(form.Zoom(), 150);
        QVERIFY(!form.CanZoomIn());
        for (int i = 0; i < 12; ++i)
            form.ZoomOut();
        QCOMPARE(form.Zoom(), 50);
        QVERIFY(!form.CanZoomOut());
        form.ZoomIn();
        QCOMPARE(form.Zoom(), 60);
        QVERIFY(!form.ReportChanged()); // zooming is not an edit
    }

    void saveOfUntitledAsksForANameAndCompletesIt()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("Some report text", 0, true, 0);
        QVERIFY(form.ReportChanged());

        // The scripted answer for the file dialog. The name gets ".RTF" appended and is placed in
        // OutputDir.
        interaction.Choose("report");
        QVERIFY(form.Save(false, false, false));
        QCOMPARE(interaction.FileRequests().size(), size_t(1));
        QCOMPARE(interaction.FileRequests()[0].title, std::string("Save output"));
        QCOMPARE(interaction.FileRequests()[0].folder, m_dir->Path());
        QCOMPARE(interaction.FileRequests()[0].filter,
                 std::string("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
        const std::string saved = m_dir->File("report.RTF");
        QCOMPARE(form.FileName(), saved);
        QCOMPARE(form.windowTitle(), QString::fromStdString("Output - " + saved));
        QVERIFY(LooksLikeRtf(QByteArray::fromStdString(test::ReadFileBytes(saved))));
        QVERIFY(!form.ReportChanged());

        // Unchanged: nothing asked, nothing written; forced Save as asks with its own title.
        QVERIFY(form.Save(false, false, false));
        interaction.Choose(std::nullopt);
        QVERIFY(!form.Save(false, true, true));
        QCOMPARE(interaction.FileRequests().back().title, std::string("Save output as"));
        // The saved file has become the first entry of OutputFiles.
        QCOMPARE(Settings().OutputFiles[0], saved);
    }

    void unsavedTextStaysUnsavedThroughLaterReports()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        QVERIFY(!form.ReportChanged());

        // A report written into the window, then one sent to a PDF file: the window's text is
        // still unsaved, so leaving the program must offer to save it.
        form.WriteText("Report text", 0, true, 0);
        // After a report goes to a destination other than the window, PrepareOutput must leave the
        // window's unsaved text marked changed.
        form.SetDestination(2);
        form.PrepareOutput(nullptr);
        QVERIFY(form.ReportChanged());
        interaction.Answer(MessageResult::Cancel);
        // Cancel on the save question keeps the window open.
        QVERIFY(!form.CloseQuery());
        QCOMPARE(interaction.Texts().back(), std::string("Output window has been modified. Do you wish to save Untitled?"));

        // Text typed by the user survives the window being prepared again (as saving the
        // report settings does).
        form.SetDestination(0);
        interaction.Answer(MessageResult::No);
        form.New("");
        QVERIFY(!form.ReportChanged());
        QTest::keyClicks(form.Editor(), "typed");
        form.PrepareOutput(nullptr);
        QVERIFY(form.ReportChanged());
        // Every question asked had a scripted answer.
        QCOMPARE(interaction.Unscripted(), 0);
    }

    void saveAsTextWritesPlainTextAndKeepsRtfAfterwards()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("First line", 0, true, StyleBold);
        form.WriteText("Second\tline", 0, true, 0);
        interaction.Choose(m_dir->File("notes.txt"));
        QVERIFY(form.Save(false, true, true));
        // Plain text drops the bold, keeps the tab and ends each paragraph with "\n".
        QCOMPARE(test::ReadFileBytes(m_dir->File("notes.txt")), std::string("First line\nSecond\tline\n"));
        form.WriteText("Third", 0, true, 0);
        // Without an extension the name gets ".RTF" again, so choosing TXT earlier did not carry
        // over.
        interaction.Choose(m_dir->File("again"));
        QVERIFY(form.Save(false, true, true));
        QVERIFY(LooksLikeRtf(QByteArray::fromStdString(test::ReadFileBytes(m_dir->File("again.RTF")))));
    }

    void invalidTypesAreRefused()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("text", 0, true, 0);
        interaction.Choose(m_dir->File("x.doc"));
        QVERIFY(!form.Save(false, true, true));
        // The file is not created, and the name and changed flag stay as they were.
        QCOMPARE(interaction.Texts().back(),
                 m_dir->File("x.doc") + " is an invalid file type. Only RTF and TXT files are supported.");
        QCOMPARE(interaction.Messages().back().helpContext, 1125);
        QVERIFY(!FileExists(m_dir->File("x.doc")));
        QCOMPARE(form.FileName(), std::string("Untitled"));
        QVERIFY(form.ReportChanged());

        // Cleared so that Open goes straight to the type check without asking to save.
        form.SetReportChanged(false);
        form.Open("letter.doc");
        QCOMPARE(interaction.Texts().back(), std::string("letter.doc is an invalid file type. Only TXT and RTF files are supported."));

        interaction.Choose(m_dir->File("notes.TXT"));
        // Insert File takes only RTF, with its own help context. The document is left as it was.
        form.InsertFile();
        QCOMPARE(interaction.Texts().back(),
                 m_dir->File("notes.TXT") + " is an invalid file type. Only RTF files are supported.");
        QCOMPARE(interaction.Messages().back().helpContext, 1140);
        QCOMPARE(form.Document()->toPlainText(), QString("text\n"));
    }

    void openOfAMissingFileKeepsTheContent()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("kept", 0, true, 0);
        form.SetReportChanged(false);
        form.Open("absent");
        // The bare name is completed with ".RTF" in OutputDir. Exactly one message is shown.
        QCOMPARE(interaction.Texts(), std::vector<std::string>{m_dir->File("absent.RTF") + " does not exist."});
        QCOMPARE(interaction.Messages()[0].helpContext, 1115);
        QCOMPARE(form.Document()->toPlainText(), QString("kept\n"));
    }

    void openAsksToSaveAChangedDocumentFirst()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        test::WriteFileBytes(m_dir->File("Other.rtf"), "{\\rtf1\\ansi {\\b Other} text\\par}");
        form.WriteText("changed", 0, true, 0);

        interaction.Answer(MessageResult::Cancel);
        // Cancel on the save question leaves the document untouched.
        form.Open("Other");
        QCOMPARE(interaction.Texts().back(), std::string("Output window has been modified. Do you wish to save Untitled?"));
        QCOMPARE(form.Document()->toPlainText(), QString("changed\n"));

        // No: the document is dropped; the extension matches in any letter case.
        interaction.Answer(MessageResult::No);
        form.Open("Other");
        // The file on disk ends in ".rtf", yet "Other" was found by the ".RTF" completion. The
        // bold run reads back as plain text.
        QCOMPARE(form.Document()->toPlainText(), QString("Other text"));
        QCOMPARE(form.FileName(), m_dir->File("Other.rtf"));
        QVERIFY(!form.ReportChanged());
        // Both scripted answers have been consumed.
        QVERIFY(interaction.ScriptUsedUp());

        // The menu's Open asks for the file; an unchanged document is not offered for saving.
        interaction.Choose(m_dir->File("Other.rtf"));
        form.OpenDocument();
        QCOMPARE(interaction.FileRequests().back().title, std::string("Open existing output file"));
        QCOMPARE(interaction.FileRequests().back().filter, std::string("RTF Files|*.RTF|Text Files|*.TXT"));
        QCOMPARE(interaction.FileRequests().back().folder, m_dir->Path());
        QVERIFY(interaction.FileRequests().back().mustExist);
        // The count is still two, the two earlier save questions, so the unchanged document was
        // not offered for saving.
        QCOMPARE(interaction.Messages().size(), size_t(2));
    }

    void textFilesAreReadInBlocks()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        std::string text;
        // 600 lines, each with a UTF-8 é and CRLF, then a form feed and a last line. CRLF becomes
        // one block break, giving 601 blocks.
        for (int i = 0; i < 600; ++i)
            text += "Line " + std::to_string(i) + " caf\xC3\xA9\r\n";
        text += "\fAfter the break";
        test::WriteFileBytes(m_dir->File("LONG.TXT"), text);
        TOutputForm form;
        form.Open("LONG.TXT");
        QCOMPARE(form.Document()->blockCount(), 601);
        QCOMPARE(form.Document()->findBlockByNumber(599).text(), QString("Line 599 caf\u00E9"));
        const QTextBlock last = form.Document()->lastBlock();
        QCOMPARE(last.text(), QString("After the break"));
        // The form feed becomes a break-before on the last block.
        QVERIFY(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(form.Editor()->textCursor().position(), 0);
        QVERIFY(!form.ReportChanged());

        // Windows-1252 text is taken as such.
        test::WriteFileBytes(m_dir->File("OLD.TXT"), "caf\xE9\r\n");
        form.Open("OLD.TXT");
        QCOMPARE(form.Document()->firstBlock().text(), QString("caf\u00E9"));

        // Its first accented letter as the very last byte of the file or of a block.
        test::WriteFileBytes(m_dir->File("END.TXT"), "caf\xE9");
        form.Open("END.TXT");
        QCOMPARE(form.Document()->toPlainText(), QString("caf\u00E9"));
        // The accented byte is the file's 3072nd byte, followed by more Windows-1252 text.
        test::WriteFileBytes(m_dir->File("EDGE.TXT"), std::string(3071, 'a') + "\xE9\r\nnext \xE8");
        form.Open("EDGE.TXT");
        QCOMPARE(form.Document()->firstBlock().text(), QString(3071, 'a') + QString("\u00E9"));
        QCOMPARE(form.Document()->lastBlock().text(), QString("next \u00E8"));
        // UTF-8 letters cut by a block boundary are whole.
        test::WriteFileBytes(m_dir->File("CUT.TXT"), std::string(3071, 'a') + "\xC3\xA9 and \xE2\x82\xAC");
        form.Open("CUT.TXT");
        QCOMPARE(form.Document()->toPlainText(), QString(3071, 'a') + QString("\u00E9 and \u20AC"));
    }

    void saveFailuresAreReportedWithTheirNumbers()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("text", 0, true, 0);
        // The folder does not exist, so the save fails.
        const std::string target = m_dir->File("missing folder/out.RTF");
        interaction.Choose(target);
        QVERIFY(!form.Save(false, true, true));
        QCOMPARE(interaction.Messages().size(), size_t(1));
        // The message begins with the number and the path and goes on with the system's reason.
        // The name and changed flag are kept.
        QVERIFY(interaction.Texts()[0].rfind("Error 2512: Error saving to " + target + ": ", 0) == 0);
        QCOMPARE(interaction.Messages()[0].helpContext, 500);
        QCOMPARE(form.FileName(), std::string("Untitled"));
        QVERIFY(form.ReportChanged());

        // ResourceError maps to 2511, with "Disk full" in place of the system text. WriteError
        // maps to 2512.
        const ZebError full = SaveError("/x/out.RTF", QFileDevice::ResourceError, "No space left on device");
        QCOMPARE(full.Number(), 2511);
        QCOMPARE(full.Text(), std::string("Error saving to /x/out.RTF: Disk full"));
        QCOMPARE(SaveError("/x/out.RTF", QFileDevice::WriteError, "Input/output error").Number(), 2512);
    }

    void newWithANameCompletesIt()
    {
        TOutputForm form;
        // A name given to New is completed with OutputDir and ".RTF", and the new document is
        // unchanged.
        form.New("letters");
        QCOMPARE(form.FileName(), m_dir->File("letters.RTF"));
        QVERIFY(!form.ReportChanged());
        form.New("");
        QCOMPARE(form.FileName(), std::string("Untitled"));
    }

    void insertFileAddsAtTheCaret()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        test::WriteFileBytes(m_dir->File("part.RTF"), "{\\rtf1\\ansi middle\\par}");
        TOutputForm form;
        form.WriteText("before ", 0, false, 0);
        form.WriteText("after", 0, false, 0);
        QTextCursor cursor = form.Editor()->textCursor();
        // Position 7 is between "before " and "after".
        cursor.setPosition(7);
        form.Editor()->setTextCursor(cursor);
        form.SetReportChanged(false);
        interaction.Choose(m_dir->File("part.RTF"));
        form.InsertFile();
        // The inserted paragraph's end splits the line at the caret. The file name becomes the
        // inserted file's name.
        QCOMPARE(form.Document()->toPlainText(), QString("before middle\nafter"));
        QCOMPARE(form.FileName(), m_dir->File("part.RTF"));
        QVERIFY(form.ReportChanged());
    }

    void clipboardCommandsNeedASelection()
    {
        TOutputForm form;
        form.WriteText("Copy me", 0, true, 0);
        form.SetReportChanged(false);
        QApplication::clipboard()->clear();
        // With no selection, Copy leaves the flag and the clipboard as they were.
        form.Copy();
        QVERIFY(!form.ReportChanged());
        QVERIFY(!form.HasSelection());

        form.SelectAll();
        QVERIFY(form.HasSelection());
        form.Copy();
        QVERIFY(form.ReportChanged());
        QCOMPARE(QApplication::clipboard()->text().trimmed(), QString("Copy me"));
        form.DeselectAll();
        QVERIFY(!form.HasSelection());
    }

    void cuttingEverythingResetsTheWindow()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        // \margl2880 is a 2-inch left margin.
        test::WriteFileBytes(m_dir->File("doc.RTF"), "{\\rtf1\\ansi\\margl2880 text\\par}");
        TOutputForm form;
        form.Open("doc");
        QCOMPARE(GetPageMargins(form.Document()).leftTwips, 2880);
        form.SelectAll();
        form.Cut();
        QVERIFY(form.Document()->isEmpty());
        QCOMPARE(form.FileName(), std::string("Untitled"));
        // After everything is cut, the window is back to Untitled, the 1-inch margin from settings
        // and the report font.
        QCOMPARE(GetPageMargins(form.Document()).leftTwips, 1440);
        QCOMPARE(form.Document()->defaultFont().family(), QString("Times New Roman"));
    }

    void clipboardKeepsDrawingObjects()
    {
        TOutputForm form;
        FixtureReport report(form, m_picture);
        test::RunReport(form, report);
        form.SelectAll();
        form.Copy();
        // The copy carries RTF, and pasting it into another window keeps every drawing object and
        // picture.
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
        TOutputForm other;
        other.Paste();
        QCOMPARE(test::Objects(*other.Document()).size(), test::Objects(*form.Document()).size());
    }

    void findIgnoresCaseUnlessAsked()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("Anger and anger management", 0, true, 0);
        form.SetCursorPosition(0);
        // Case-insensitive from 0, the matches are at 0 and 10. A third search finds nothing and
        // says so.
        QVERIFY(form.FindNext("anger", false));
        QCOMPARE(form.Editor()->textCursor().selectionStart(), 0);
        QVERIFY(form.FindNext("anger", false));
        QCOMPARE(form.Editor()->textCursor().selectionStart(), 10);
        QVERIFY(!form.FindNext("anger", false));
        QCOMPARE(interaction.Texts().back(), std::string("\"anger\" not found."));
        form.SetCursorPosition(0);
        // With case matched, the capitalised word at 0 is skipped and the match is at 10.
        QVERIFY(form.FindNext("anger", true));
        QCOMPARE(form.Editor()->textCursor().selectionStart(), 10);
    }

    void replaceAllCountsWhatWasReplaced()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("cat dog cat bird cat", 0, false, 0);
        form.SetReportChanged(false);
        form.SetCursorPosition(0);
        // One answer per occurrence, at 0, 8 and 17. Yes, No, Yes gives 2 replacements, then the
        // summary message.
        interaction.Answer(MessageResult::Yes);
        interaction.Answer(MessageResult::No);
        interaction.Answer(MessageResult::Yes);
        QCOMPARE(form.ReplaceText("cat", "cow", false, true), 2);
        QCOMPARE(form.Document()->toPlainText(), QString("cow dog cat bird cow"));
        const std::vector<std::string> expected = {
            "Replace this occurence of \"cat\"?", "Replace this occurence of \"cat\"?",
            "Replace this occurence of \"cat\"?", "2 occurences of \"cat\" replaced."};
        QCOMPARE(interaction.Texts(), expected);
        QCOMPARE(interaction.Messages().back().type, MessageType::Information);
        QVERIFY(form.ReportChanged());
    }

    void replaceAnswersAllAndCancel()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.WriteText("a-a-a-a", 0, false, 0);
        form.SetCursorPosition(0);
        // No for the first "a", then All replaces the remaining three without asking again. The
        // inserted "aa" are not searched again.
        interaction.Answer(MessageResult::No);
        interaction.Answer(MessageResult::All);
        QCOMPARE(form.ReplaceText("a", "aa", false, true), 3);
        QCOMPARE(form.Document()->toPlainText(), QString("a-aa-aa-aa"));
        QCOMPARE(interaction.Texts().back(), std::string("3 occurences of \"a\" replaced."));

        // A single Replace replaces one occurrence and reports nothing; Cancel ends Replace All.
        form.SetCursorPosition(0);
        interaction.Answer(MessageResult::Yes);
        // Last argument false: only the first "aa", at 2, is replaced, and no summary is shown.
        QCOMPARE(form.ReplaceText("aa", "b", false, false), 1);
        interaction.Answer(MessageResult::Cancel);
        const size_t asked = interaction.Texts().size();
        // Cancel on the first question ends Replace All with nothing replaced and no summary.
        QCOMPARE(form.ReplaceText("aa", "b", false, true), 0);
        QCOMPARE(interaction.Texts().size(), asked + 1);
        QCOMPARE(form.Document()->toPlainText(), QString("a-b-aa-aa"));

        form.SetCursorPosition(0);
        interaction.Answer(MessageResult::Yes);
        QCOMPARE(form.ReplaceText("b", "c", false, true), 1);
        // With one replacement the summary uses the singular.
        QCOMPARE(interaction.Texts().back(), std::string("1 occurence of \"b\" replaced."));
    }

    void characterAndParagraphCommands()
    {
        TOutputForm form;
        form.WriteText("styled", 0, false, StyleBold);
        QCOMPARE(form.CurrentStyle(), int(StyleBold));
        form.ToggleItalic();
        QCOMPARE(form.CurrentStyle(), int(StyleBold | StyleItalic));
        form.ToggleBold();
        form.ToggleUnderline();
        QCOMPARE(form.CurrentStyle(), int(StyleItalic | StyleUnderline));

        CharacterValues offered;
        // The chooser stands in for the dialog. It sees the current values and returns the new
        // ones.
        form.SetCharacterChooser([&](const CharacterValues& current) {
            offered = current;
            CharacterValues chosen = current;
            chosen.face = "Arial";
            chosen.points = 14;
            chosen.colour = 0x0000FF;
            return std::optional<CharacterValues>(chosen);
        });
        form.FormatCharacter();
        QCOMPARE(offered.face, std::string("Times New Roman"));
        QCOMPARE(offered.points, 11.0);
        const CharacterValues now = ReadCharacter(form.Editor()->currentCharFormat(), form.Document());
        QCOMPARE(now.face, std::string("Arial"));
        QCOMPARE(now.points, 14.0);
        // Here the colour integer holds blue in its high byte; the later dialog test reads
        // QColor(0, 0, 255) back as 0xFF0000.
        QCOMPARE(now.colour, 0x0000FF);

        // The paragraph dialog sees the first-line indent from the margin and its choices
        // reach the paragraph as SetParagraph would give them.
        form.SetParagraph(AlignLeft, 0, 0, 0, 0.25, 0.5);
        ParagraphChoice seen;
        form.SetParagraphChooser([&](const ParagraphChoice& current) {
            seen = current;
            ParagraphChoice chosen = current;
            chosen.alignmentIndex = 3;
            chosen.shading = 30;
            chosen.top = true;
            return std::optional<ParagraphChoice>(chosen);
        });
        form.FormatParagraph();
        // The dialog sees the first-line indent from the margin, not relative to the left indent.
        QCOMPARE(seen.firstIndent, 0.5);
        QCOMPARE(seen.leftIndent, 0.25);
        QCOMPARE(seen.alignmentIndex, 0);
        const ParagraphValues values = ReadParagraphValues(form.Editor()->textCursor().blockFormat());
        QCOMPARE(values.alignment, 2048);
        QCOMPARE(values.shading, 30);
        QCOMPARE(values.borders, 16);
        // 720 twips keeps the 0.5-inch first-line indent through the dialog.
        QCOMPARE(values.firstTwips, 720);
    }

    // Format Character opens the standard font dialog itself, with its controls in view, and
    // what is chosen there (face, size, style and the colour of its extra button) reaches the
    // selected text.
    void formatCharacterUsesTheStandardFontDialog()
    {
        // Any Qt warning matching "Point size" fails the test, which catches a font handed over
        // without a valid point size.
        QTest::failOnWarning(QRegularExpression("Point size"));
        TOutputForm form;
        form.show();
        QTest::keyClicks(form.Editor(), "styled text");
        form.SelectAll();
        bool controlsShown = false;
        QString family;
        const QFont wanted("Liberation Sans", 14);
        // Polls every 20 ms for the active modal widget and moves through the steps: read the font
        // dialog and set a font, open the colour dialog, pick blue, then accept the font dialog.
        // The timer is on the heap and deleted once FormatCharacter returns, because its lambda
        // captures locals.
        auto* script = new QTimer;
        int step = 0;
        QObject::connect(script, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* fonts = qobject_cast<QFontDialog*>(modal);
            if (step == 0 && fonts) {
                const QList<QListView*> lists = fonts->findChildren<QListView*>();
                controlsShown = fonts->isWindow() && fonts->isVisible() && lists.size() >= 3 &&
                                std::all_of(lists.begin(), lists.end(), [](QListView* l) { return l->isVisible(); });
                family = fonts->currentFont().family();
                QFont chosen = wanted;
                chosen.setBold(true);
                chosen.setUnderline(true);
                fonts->setCurrentFont(chosen);
                // Clicked from the event loop: its colour dialog runs a loop of its own.
                QTimer::singleShot(0, fonts->findChild<QPushButton*>("ColourButton"), &QPushButton::click);
                step = 1;
            } else if (step == 1 && qobject_cast<QColorDialog*>(modal)) {
                auto* colours = qobject_cast<QColorDialog*>(modal);
                colours->setCurrentColor(QColor(0, 0, 255));
                colours->accept();
                step = 2;
            } else if (step == 2 && fonts) {
                fonts->accept();
                step = 3;
            }
        });
        script->start(20);
        // A failing step must not leave the dialog waiting for ever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        watchdog.start(10000);
        form.FormatCharacter();
        delete script;
        QVERIFY(controlsShown);
        QCOMPARE(step, 3);
        // QFontInfo resolves the report font as it is actually installed, which is the family the
        // dialog opens with.
        QCOMPARE(family, QFontInfo(QFont("Times New Roman")).family());
        const CharacterValues now = ReadCharacter(form.Editor()->currentCharFormat(), form.Document());
        QCOMPARE(QString::fromStdString(now.face), wanted.family());
        QCOMPARE(now.points, 14.0);
        QVERIFY(now.bold && now.underline && !now.italic);
        // Blue reads back as 0xFF0000.
        QCOMPARE(now.colour, 0xFF0000);
    }

    void pageBreakCommandSplitsTheParagraph()
    {
        TOutputForm form;
        form.WriteText("onetwo", 0, false, 0);
        form.SetCursorPosition(3);
        // Splitting at 3 gives "one" and "two", with the break-before on "two".
        form.InsertPageBreak();
        QCOMPARE(form.Document()->blockCount(), 2);
        QCOMPARE(form.Document()->lastBlock().text(), QString("two"));
        QVERIFY(form.Document()->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        // Enter at the start of the page's paragraph does not carry the break along.
        form.SetCursorPosition(form.Document()->lastBlock().position() + 3);
        QTest::keyClick(form.Editor(), Qt::Key_Return);
        QCOMPARE(form.Document()->blockCount(), 3);
        QVERIFY(!(form.Document()->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    }

    void missingPictureIsReportedAndTheReportGoesOn()
    {
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        form.InsertPicture(m_dir->File("NONE.BMP"), true, 1, 1);
        form.WriteText("goes on", 0, true, 0);
        // One message names the missing file. Nothing is inserted, and the text written next
        // becomes the first block.
        QCOMPARE(interaction.Texts(), std::vector<std::string>{"Unable to open " + m_dir->File("NONE.BMP") + "."});
        QCOMPARE(interaction.Messages()[0].helpContext, 2042);
        QCOMPARE(form.Document()->firstBlock().text(), QString("goes on"));
    }
};

// The test class is declared in this .cpp, so the moc output is included here.
QTEST_MAIN(OutputWindowTest)
#include "OutputWindowTest.moc"
