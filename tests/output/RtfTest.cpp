// The Output window's RTF: what it writes reads back to the same document and writes again to
// the same bytes; RTF made by LibreOffice and ordinary RTF constructs from other word
// processors load with their text, paragraphs, tabs and styles.

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "TempDir.h"

#include "output/OutputForm.h"
#include "output/OutputTextEdit.h"
#include "output/OutputUnits.h"
#include "output/Rtf.h"

#include "platform/Defaults.h"

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace zeb;
using namespace zeb::output;

namespace {

// Pairs a read's document with what ReadRtf reported; the QTextDocument sits behind a unique_ptr
// because a QObject cannot be copied, which is what lets Load return the pair by value.
struct Loaded {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    RtfReadResult result;
};

// Reads the bytes into a fresh empty document through a cursor at its start, the same path every
// test below uses.
Loaded Load(const QByteArray& rtf)
{
    Loaded loaded;
    QTextCursor cursor(loaded.document.get());
    loaded.result = ReadRtf(rtf, cursor);
    // Margins are applied only when the RTF carried them; the round-trip test compares page
    // margins, so this step is what carries them across.
    if (loaded.result.margins)
        SetPageMargins(loaded.document.get(), *loaded.result.margins);
    return loaded;
}

QByteArray FixtureFile(const char* name)
{
    // Fixture files are found under the source tree named by the ZEB_SOURCE_DIR environment
    // variable; qFatal ends the whole run when one cannot be opened, rather than letting later
    // comparisons fail on empty bytes.
    QFile file(QString::fromUtf8(qgetenv("ZEB_SOURCE_DIR")) + "/tests/output/fixtures/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// Text runs of a block as "[b][i][u]<face> <points>:text" pieces.
QStringList Runs(const QTextBlock& block, const QTextDocument* document)
{
    QStringList runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Shapes and pictures are skipped, so the lists compare text runs alone and a block
        // holding only an object yields none.
        if (IsShape(fragment.charFormat()) || IsPicture(fragment.charFormat()))
            continue;
        const CharacterValues values = ReadCharacter(fragment.charFormat(), document);
        // Empty flags leave no letter, so a plain 12-point Liberation Serif run reads "Liberation
        // Serif 12:text" and a bold one "bLiberation Serif 12:text".
        runs << QString("%1%2%3%4 %5:%6")
                    .arg(values.bold ? "b" : "")
                    .arg(values.italic ? "i" : "")
                    .arg(values.underline ? "u" : "")
                    .arg(QString::fromStdString(values.face))
                    .arg(values.points)
                    .arg(fragment.text());
    }
    return runs;
}

} // namespace

class RtfTest : public QObject {
    Q_OBJECT

private slots:
    // Writes the window's document, reads the bytes back and writes again: the second bytes must
    // equal the first, and the read document must match block by block, object by object and in
    // margins.
    void writtenDocumentsReadBackIdentically()
    {
        test::TempDir dir;
        test::WriteFixturePicture(dir.File("FIGURE.BMP"));
        // The output font is set to the values TDefaults is built with, so the written bytes do
        // not depend on what the global Settings() held before.
        Settings().OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        TOutputForm form;
        test::FixtureReport report(form, dir.File("FIGURE.BMP"));
        test::RunReport(form, report);
        // A bit of everything else the writer can hold.
        form.SetParagraph(AlignJustify, BorderTop | BorderBottom, 30, 0.5, 0.25, 0.75);
        form.SetTabStop(TabDecimal, true, 2.0);
        // The text carries the characters RTF must escape or encode: braces, a backslash, a tab
        // and bytes above 127.
        form.WriteText("Shaded {braces} \\ back\tslash caf\xE9 \x80", 0, true, StyleUnderline);
        QTextCursor cursor = form.Editor()->textCursor();
        // Inserted through the cursor rather than WriteText, so a character outside Latin-1, a
        // non-breaking space and a line separator reach the writer as they stand.
        cursor.insertText(QString::fromUtf8("\u0142\u00A0line\u2028break"));
        form.PageBreak();
        form.WriteText("last", -2, false, StyleItalic);

        const QTextDocument& original = *form.Document();
        const QByteArray first = WriteRtf(original);
        const Loaded loaded = Load(first);
        // The reader's paragraph count must equal the block count, so no block is dropped or added
        // at either end.
        QCOMPARE(loaded.result.paragraphs, original.blockCount());
        const QByteArray second = WriteRtf(*loaded.document);
        // Byte equality makes read-then-write a fixed point: any attribute the reader drops or
        // alters shows up here as a difference.
        QCOMPARE(second, first);

        // And the document itself is the same, block by block.
        QCOMPARE(loaded.document->blockCount(), original.blockCount());
        QTextBlock a = original.begin();
        QTextBlock b = loaded.document->begin();
        // b advances with a; the block-count comparison above keeps b valid as long as a is.
        for (; a.isValid(); a = a.next(), b = b.next()) {
            QCOMPARE(b.text(), a.text());
            QVERIFY(ReadParagraphValues(b.blockFormat()) == ReadParagraphValues(a.blockFormat()));
            QCOMPARE(b.blockFormat().pageBreakPolicy(), a.blockFormat().pageBreakPolicy());
            // Only the number of tab stops is compared here; their positions are covered by the
            // byte comparison above.
            QCOMPARE(b.blockFormat().tabPositions().size(), a.blockFormat().tabPositions().size());
            QCOMPARE(Runs(b, loaded.document.get()), Runs(a, &original));
            QVERIFY(ReadCharacter(b.charFormat()) == ReadCharacter(a.charFormat()));
        }
        const auto objectsBefore = test::Objects(original);
        const auto objectsAfter = test::Objects(*loaded.document);
        QCOMPARE(objectsAfter.size(), objectsBefore.size());
        // Objects are paired by index and must sit at the same positions; shapes compare all their
        // read values, pictures their bytes, size in twips and frame flag.
        for (size_t i = 0; i < objectsBefore.size(); ++i) {
            QCOMPARE(objectsAfter[i].position, objectsBefore[i].position);
            if (IsShape(objectsBefore[i].format)) {
                QVERIFY(ReadShape(objectsAfter[i].format) == ReadShape(objectsBefore[i].format));
            } else {
                const PictureValues before = ReadPicture(objectsBefore[i].format);
                const PictureValues after = ReadPicture(objectsAfter[i].format);
                QCOMPARE(after.data, before.data);
                QCOMPARE(after.widthTwips, before.widthTwips);
                QCOMPARE(after.heightTwips, before.heightTwips);
                QCOMPARE(after.framed, before.framed);
            }
        }
        QVERIFY(GetPageMargins(loaded.document.get()) == GetPageMargins(&original));
    }

    // Saves the report as saved.RTF in the output folder and reopens it in a new window given only
    // the bare name, so Open must find the file in Settings().OutputDir with its RTF extension.
    void savedAndReopenedThroughTheWindow()
    {
        test::TempDir dir;
        Settings().OutputDir = dir.Path();
        test::WriteFixturePicture(dir.File("FIGURE.BMP"));
        TOutputForm form;
        test::FixtureReport report(form, dir.File("FIGURE.BMP"));
        test::RunReport(form, report);
        QFile file(QString::fromStdString(dir.File("saved.RTF")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteRtf(*form.Document()));
        file.close();

        TOutputForm reopened;
        reopened.Open("saved");
        // The reopened window must write the same bytes and hold the same plain text as the one
        // that saved.
        QCOMPARE(WriteRtf(*reopened.Document()), WriteRtf(*form.Document()));
        QCOMPARE(reopened.Document()->toPlainText(), form.Document()->toPlainText());
    }

    void libreOfficeFileLoadsWithItsParagraphsTabsAndStyles()
    {
        const Loaded loaded = Load(FixtureFile("lo-sample.rtf"));
        const QTextDocument& doc = *loaded.document;
        QVERIFY(loaded.result.isRtf);
        QCOMPARE(doc.blockCount(), 8);
        QVERIFY(loaded.result.margins.has_value());
        QCOMPARE(loaded.result.margins->leftTwips, 1134);

        const QTextBlock title = doc.findBlockByNumber(0);
        QCOMPARE(title.text(), QString("Quarterly Summary"));
        const ParagraphValues heading = ReadParagraphValues(title.blockFormat());
        QCOMPARE(heading.alignment, 1);
        QCOMPARE(heading.borders, 240);
        QCOMPARE(heading.leftTwips, 1440);
        QCOMPARE(heading.rightTwips, 1440);
        // The title is a single run: bold, 16-point Liberation Sans, with no italic or underline.
        QCOMPARE(Runs(title, &doc), QStringList{"bLiberation Sans 16:Quarterly Summary"});

        const QTextBlock styled = doc.findBlockByNumber(1);
        QCOMPARE(styled.text(), QString::fromUtf8("Plain text with bold, italic and underlined words, and red large "
                                                  "ones: caf\u00E9, na\u00EFve, 25 \u20AC."));
        const QStringList runs = Runs(styled, &doc);
        QVERIFY(runs.contains("bLiberation Serif 12:bold"));
        QVERIFY(runs.contains("iLiberation Serif 12:italic"));
        QVERIFY(runs.contains("uLiberation Serif 12:underlined"));
        QVERIFY(runs.contains("Liberation Serif 14:red large"));
        // Colour is checked on the fragment itself because Runs does not record it.
        for (auto it = styled.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == "red large")
                QCOMPARE(it.fragment().charFormat().foreground().color(), QColor(192, 0, 0));

        // Rows 2 to 4 share three stops; positions are converted back to twips, and at 1440 twips
        // per inch 4320, 6480 and 7920 are 3, 4.5 and 5.5 inches.
        for (int n : {2, 3, 4}) {
            const QTextBlock row = doc.findBlockByNumber(n);
            const QList<QTextOption::Tab> tabs = MarginTabs(row.blockFormat());
            QCOMPARE(tabs.size(), 3);
            QCOMPARE(tabs[0].type, QTextOption::RightTab);
            QCOMPARE(DocumentToTwips(tabs[0].position), 4320);
            QCOMPARE(tabs[1].type, QTextOption::CenterTab);
            QCOMPARE(DocumentToTwips(tabs[1].position), 6480);
            QCOMPARE(tabs[2].type, QTextOption::LeftTab);
            QCOMPARE(DocumentToTwips(tabs[2].position), 7920);
        }
        // The tab characters stay in the text, one before each column.
        QCOMPARE(doc.findBlockByNumber(3).text(), QString("Impatience\t12\t45\taverage"));

        const ParagraphValues hanging = ReadParagraphValues(doc.findBlockByNumber(5).blockFormat());
        QCOMPARE(hanging.alignment, 2048);
        QCOMPARE(hanging.leftTwips, 720);
        QCOMPARE(hanging.firstTwips, 0);
        QCOMPARE(ReadParagraphValues(doc.findBlockByNumber(6).blockFormat()).alignment, 2);
        const QTextBlock last = doc.lastBlock();
        QCOMPARE(last.text(), QString("This paragraph starts a new page."));
        // Only the last paragraph starts a new page; block 6 shows the flag is not also set on the
        // paragraph before it.
        QVERIFY(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QVERIFY(!(doc.findBlockByNumber(6).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    }

    // Each row pairs an RTF input with the plain text its blocks must join to.
    void ordinaryRtfConstructs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        // \~ becomes a non-breaking space, \_ a plain hyphen, and the optional hyphen \-
        // disappears.
        QTest::newRow("escapes") << QByteArray("{\\rtf1\\ansi a\\{b\\}c\\\\d\\~e\\_f\\-g}") << QString("a{b}c\\d\u00A0e-fg");
        QTest::newRow("code page and unicode")
            << QByteArray("{\\rtf1\\ansi caf\\'e9 \\u8364\\'80 {\\uc2\\u322 xy}z}") << QString("caf\u00E9 \u20AC \u0142z");
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 shown{\\v hidden} too}") << QString("shown too");
        QTest::newRow("fields keep their result")
            << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt the link}} here}")
            << QString("see the link here");
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\info{\\title T}}{\\header head\\par}{\\*\\unknown junk}body{\\footnote note}}")
            << QString("body");
        // \cell ends a cell with a tab and \row ends the row as a paragraph, so the table reads as
        // its cell text.
        QTest::newRow("tables keep their text")
            << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c\\par}") << QString("a\tb\nc");
        // \line gives a line separator inside the paragraph, while a backslash before a newline
        // ends the paragraph like \par.
        QTest::newRow("line and paragraph breaks")
            << QByteArray("{\\rtf1 one\\line two\\par three\\\nfour}") << QString("one\u2028two\nthree\nfour");
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\lquote a\\rquote  \\ldblquote b\\rdblquote  c\\emdash d\\endash e\\bullet}")
            << QString("\u2018a\u2019 \u201Cb\u201D c\u2014d\u2013e\u2022");
        // A trailing \par ends the last paragraph without opening another, so only an explicitly
        // empty paragraph leaves an empty last block.
        QTest::newRow("no final paragraph mark") << QByteArray("{\\rtf1 a\\par b}") << QString("a\nb");
        QTest::newRow("final paragraph mark") << QByteArray("{\\rtf1 a\\par b\\par}") << QString("a\nb");
        QTest::newRow("empty last paragraph kept") << QByteArray("{\\rtf1 a\\par\\par}") << QString("a\n");
        QTest::newRow("8-bit and Unicode twins read once")
            << QByteArray("{\\rtf1 a{\\upr{b\\'e9}{\\*\\ud{b\\u233?}}}c}") << QString("ab\u00E9c");
        // NUL, an escape with non-hex digits, a carriage return, the object replacement character
        // and the paragraph separator are all dropped.
        QTest::newRow("control characters and bad hex are dropped")
            << QByteArray("{\\rtf1 a\\'00b\\'zzc\\u13?d\\u65532?e\\u8233?f}") << QString("abcdef");
    }

    void ordinaryRtfConstructs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        const Loaded loaded = Load(rtf);
        QVERIFY(loaded.result.isRtf);
        QString plain;
        // A newline goes before every block but the first, so an empty last block shows as a
        // trailing newline, as in "a\n".
        for (QTextBlock block = loaded.document->begin(); block.isValid(); block = block.next())
            plain += (block == loaded.document->begin() ? "" : "\n") + block.text();
        QCOMPARE(plain, text);
    }

    void pageBreaksStylesAndPictures()
    {
        // \page inside a paragraph starts the rest on a new page.
        Loaded breaks = Load("{\\rtf1 first\\page second\\par}");
        // \page splits the paragraph into two blocks and marks the second to start on a new page.
        QCOMPARE(breaks.document->blockCount(), 2);
        QVERIFY(breaks.document->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);

        // A paragraph style gives its format where \s names it; explicit words still win.
        Loaded styles = Load("{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s3\\qc\\li720\\tqr\\tx5000\\fs40\\b Big;}}"
                             "\\pard\\s3 styled\\par\\pard\\s3\\ql\\fs20 plain\\par}");
        const QTextBlock styled = styles.document->firstBlock();
        // From style 3, \qc reads as alignment 1, \li720 as 720 twips and \tqr\tx5000 as one tab
        // stop.
        QCOMPARE(ReadParagraphValues(styled.blockFormat()).alignment, 1);
        QCOMPARE(ReadParagraphValues(styled.blockFormat()).leftTwips, 720);
        QCOMPARE(styled.blockFormat().tabPositions().size(), 1);
        // \fs counts half-points, so the style's \fs40 gives 20 points and the later \fs20 gives
        // 10.
        QCOMPARE(ReadCharacter(styled.begin().fragment().charFormat()).points, 20.0);
        QVERIFY(ReadCharacter(styled.begin().fragment().charFormat()).bold);
        const QTextBlock overridden = styled.next();
        // \ql and \fs20 after \s3 replace the style's centring and size, so alignment reads 1024
        // here.
        QCOMPARE(ReadParagraphValues(overridden.blockFormat()).alignment, 1024);
        QCOMPARE(ReadCharacter(overridden.begin().fragment().charFormat()).points, 10.0);

        // Pictures in hex or binary, scaled; kinds Qt cannot show are skipped.
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The hex picture is a real PNG so its data decodes back to 4 by 2; the \bin count is the
        // PNG's byte length, so its raw bytes are taken as data whatever they contain.
        const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picwgoal1000\\pichgoal500\\picscalex50 " + png.toHex() +
                               "}b{\\pict\\jpegblip\\bin3 xyz}{\\pict\\wmetafile8 0102}{\\*\\shppict{\\pict\\pngblip\\bin" +
                               QByteArray::number(png.size()) + " " + png + "}}{\\nonshppict{\\pict\\pngblip 00}}c}";
        Loaded pictures = Load(rtf);
        const auto objects = test::Objects(*pictures.document);
        QCOMPARE(objects.size(), size_t(3)); // png hex, the jpeg bytes as they are, png binary
        const PictureValues scaled = ReadPicture(objects[0].format);
        // \picwgoal1000 at \picscalex50 gives 500 twips wide; with no \picscaley the height stays
        // at \pichgoal500.
        QCOMPARE(scaled.widthTwips, 500);
        QCOMPARE(scaled.heightTwips, 500);
        QCOMPARE(QImage::fromData(scaled.data).size(), QSize(4, 2));
        // The binary picture comes back byte for byte, so \bin data is not hex-decoded.
        QCOMPARE(ReadPicture(objects[2].format).data, png);
        QCOMPARE(pictures.document->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("abc"));
    }

    void outOfRangeNumbersAreHeldInRange()
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QByteArray rtf = "{\\rtf1\\li2147483647\\fi-99999999999999999999 x{\\pict\\pngblip\\picwgoal2147483647"
                               "\\pichgoal1440\\picscalex2147483647 " +
                               png.toHex() +
                               "}{\\shp{\\*\\shpinst\\shpleft-2147483647\\shpright2147483647\\shptop0\\shpbottom9"
                               "{\\sp{\\sn shapeType}{\\sv 1}}}}\\par}";
        const Loaded loaded = Load(rtf);
        const ParagraphValues paragraph = ReadParagraphValues(loaded.document->firstBlock().blockFormat());
        // \li2147483647 is held at 1<<24 (16777216) twips, and a first-line offset too large for
        // any integer ends up 0.
        QCOMPARE(paragraph.leftTwips, 1 << 24);
        QCOMPARE(paragraph.firstTwips, 0);
        const auto objects = test::Objects(*loaded.document);
        QCOMPARE(objects.size(), size_t(2));
        // The picture width is held at the same 1<<24 despite a scale of 2147483647, while the
        // ordinary \pichgoal1440 passes unchanged.
        QCOMPARE(ReadPicture(objects[0].format).widthTwips, 1 << 24);
        QCOMPARE(ReadPicture(objects[0].format).heightTwips, 1440);
        // shpright minus shpleft is nearly 2^32, beyond an int; the shape's width is held at 1<<25
        // twips instead.
        QCOMPARE(ReadShape(objects[1].format).widthTwips, 1 << 25);
    }

    void notRtfIsLeftAlone()
    {
        // Input without an RTF header is reported as not RTF and nothing is inserted into the
        // document.
        const Loaded loaded = Load("plain text, not rich");
        QVERIFY(!loaded.result.isRtf);
        QVERIFY(loaded.document->isEmpty());
    }
};

QTEST_MAIN(RtfTest)
#include "RtfTest.moc"
