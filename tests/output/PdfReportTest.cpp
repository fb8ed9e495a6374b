// Reports written to PDF through the page writer, checked with poppler's tools: the page count
// and size, the text in order and where it stands (pdftotext -bbox gives word boxes in
// points), the bars as rendered pixels (pdftoppm), and the file's streams.

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include "output/OutputForm.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace zeb;
using namespace zeb::output;
using zeb::test::FixtureReport;

namespace {

struct Word {
    int page;
    QString text;
    double xMin, yMin, xMax, yMax; // points
};

std::vector<Word> Words(const QString& pdf)
{
    std::vector<Word> words;
    QXmlStreamReader xml(test::RunTool("pdftotext", {"-bbox", pdf, "-"}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            Word word{page, {}, a.value("xMin").toDouble(), a.value("yMin").toDouble(), a.value("xMax").toDouble(),
                      a.value("yMax").toDouble()};
            word.text = xml.readElementText();
            words.push_back(word);
        }
    }
    return words;
}

const Word* Find(const std::vector<Word>& words, const QString& text, int from = 0)
{
    for (size_t i = from; i < words.size(); ++i)
        if (words[i].text == text)
            return &words[i];
    return nullptr;
}

int Index(const std::vector<Word>& words, const QString& text)
{
    const Word* word = Find(words, text);
    return word ? static_cast<int>(word - words.data()) : -1;
}

} // namespace

class PdfReportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> m_dir;
    TDefaults m_saved;

    QString WriteFixturePdf(TOutputForm& form, const std::string& name, ReportProgress* progress = nullptr)
    {
        test::WriteFixturePicture(m_dir->File("FIGURE.BMP"));
        FixtureReport report(form, m_dir->File("FIGURE.BMP"));
        report.Form = progress;
        form.SetDestination(2);
        form.PrepareOutput(&report);
        form.SetPDFFileName(m_dir->File(name));
        form.PaintOff();
        form.RunPageReport();
        form.PaintOn();
        return QString::fromStdString(m_dir->File(name));
    }

private slots:
    void initTestCase()
    {
        // A print server that is not there: nothing here may reach a real printer.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/zeb-test-cups.sock"));
    }

    void init()
    {
        m_saved = Settings();
        m_dir = std::make_unique<test::TempDir>();
        Settings().OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        Settings().LeftMargin = 1;
        Settings().RightMargin = 1;
        Settings().TopMargin = 0.75f;
        Settings().BottomMargin = 0.75f;
    }

    void cleanup()
    {
        Settings() = m_saved;
        m_dir.reset();
    }

    // The run dialog's gauge follows the report step by step; once the report is complete its
    // label says the pages are being finished off.
    void gaugeFollowsTheReportThenSaysSpooling()
    {
        struct Recorder : ReportProgress {
            std::vector<std::string> events;
            void SetGauge(int32_t percent) override { events.push_back(std::to_string(percent)); }
            void SetGaugeLabel(const std::string& label) override { events.push_back(label); }
        } recorder;
        TOutputForm form;
        WriteFixturePdf(form, "gauge.pdf", &recorder);
        std::vector<std::string> expected;
        for (int step = 0; step <= FixtureReport::Steps; ++step)
            expected.push_back(std::to_string(step * 100 / FixtureReport::Steps));
        expected.push_back("Spooling");
        QCOMPARE(recorder.events, expected);
    }

    void fixtureReportOnLetterPages()
    {
        TOutputForm form;
        std::string hint;
        form.SetHintHandler([&](const std::string& text) { hint = text; });
        const QString pdf = WriteFixturePdf(form, "fixture.pdf");
        QCOMPARE(hint, std::string("Printing Report"));
        QVERIFY(form.Document()->isEmpty()); // nothing went into the window

        const QString info = test::RunTool("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        QVERIFY2(info.contains("612 x 792 pts (letter)"), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+Talvex for Windows")));

        const std::vector<Word> words = Words(pdf);
        // Title: written in two pieces, printed once, centred on the page (306 points).
        const Word* quenora = Find(words, "Quenora");
        const Word* zeb = Find(words, "(ZEB)");
        QVERIFY(quenora && zeb);
        QCOMPARE(quenora->page, 1);
        QVERIFY(std::abs((quenora->xMin + zeb->xMax) / 2 - 306) < 2);
        QVERIFY(std::abs(quenora->yMin - zeb->yMin) < 0.5);

        // Tab table: scores end at the right stop (1 + 3 inches), ranks centre on 1 + 4.5.
        for (const char* score : {"12", "7", "123"}) {
            const Word* word = Find(words, score);
            QVERIFY(word);
            QVERIFY2(std::abs(word->xMax - 288) < 1.5, score);
        }
        for (const char* rank : {"45", "9", "100"}) {
            const Word* word = Find(words, rank);
            QVERIFY(word);
            QVERIFY2(std::abs((word->xMin + word->xMax) / 2 - 396) < 1.5, rank);
        }

        // The word wider than the line: its first 76 characters (150 / 2 + 1), then the rest.
        const std::string wide = FixtureReport::WideWord();
        const int head = Index(words, QString::fromStdString(wide.substr(0, 76)));
        QVERIFY(head >= 0);
        QCOMPARE(words[head + 1].text, QString::fromStdString(wide.substr(76)));
        QVERIFY(words[head + 1].yMin > words[head].yMin);

        // The long paragraph spills onto page 2, in order; the closing notice ends the report
        // at the right margin.
        QCOMPARE(words[Index(words, "Sentence") ].page, 1);
        int last = -1;
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == "Sentence")
                last = static_cast<int>(i);
        QCOMPARE(words[last + 1].text, QString::number(FixtureReport::LongSentences));
        QCOMPARE(words[last].page, 2);
        const QString pageTwo = test::RunTool("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"});
        QVERIFY(pageTwo.contains("Copyright"));
        const Word* owner = Find(words, "Inc.");
        QVERIFY(owner && owner->page == 2);
        QVERIFY(std::abs(owner->xMax - 540) < 1.5);
        // Page 2 starts at the top margin.
        double top = 1e9;
        for (const Word& word : words)
            if (word.page == 2)
                top = std::min(top, word.yMin);
        QVERIFY2(top > 54 && top < 62, qPrintable(QString::number(top)));

        // Bars at 0, 50 and 100 percent over their lines, starting at 1 + 2.5 inches.
        const QString prefix = QString::fromStdString(m_dir->File("page"));
        test::RunTool("pdftoppm", {"-r", "72", "-gray", "-f", "1", "-l", "1", pdf, prefix});
        QImage page(prefix + "-1.pgm");
        QVERIFY(!page.isNull());
        const double expected[] = {0.02 * 72, 1.5 * 72, 3.0 * 72};
        int found = 0;
        for (const Word& word : words) {
            if (word.page != 1 || word.text != "Bar")
                continue;
            const int y = static_cast<int>((word.yMin + word.yMax) / 2);
            int dark = 0;
            for (int x = 250; x < 500; ++x)
                dark += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
            QVERIFY2(std::abs(dark - expected[found]) <= 2, qPrintable(QString::number(dark)));
            ++found;
        }
        QCOMPARE(found, 3);

        // The picture is stored without loss and every stream is compressed.
        const QString images = test::RunTool("pdfimages", {"-list", pdf});
        QVERIFY2(images.contains(" image ") && !images.contains("jpeg"), qPrintable(images));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("/FlateDecode"));
        QVERIFY(!bytes.contains("Sentence"));
    }

    void pdfNameIsKeptBetweenReportsAndErrorsAreRaised()
    {
        TOutputForm form;
        form.New("kept.RTF");
        WriteFixturePdf(form, "first.pdf");
        // The window's name is not touched by a report on pages.
        QCOMPARE(form.FileName(), std::string("kept.RTF"));
        // An empty name keeps the engine's previous output file.
        FixtureReport report(form, m_dir->File("FIGURE.BMP"));
        form.PrepareOutput(&report);
        QCOMPARE(form.PDFFileName(), std::string());
        QFile::remove(QString::fromStdString(m_dir->File("first.pdf")));
        form.RunPageReport();
        QVERIFY(FileExists(m_dir->File("first.pdf")));

        FixtureReport again(form, m_dir->File("FIGURE.BMP"));
        form.PrepareOutput(&again);
        form.SetPDFFileName(m_dir->File("no such folder/x.pdf"));
        try {
            form.RunPageReport();
            QFAIL("a PDF file in a missing folder was reported as written");
        } catch (const ZebError& error) {
            QCOMPARE(error.Number(), 2512);
            QCOMPARE(error.Text(), "Error saving to " + m_dir->File("no such folder/x.pdf") + ": No such file or directory");
        }

        // This process has no print server (initTestCase), so the printer destination has no
        // printer to print on.
        form.SetDestination(1);
        try {
            form.RunPageReport();
            QFAIL("a report went to a printer that is not there");
        } catch (const ZebError& error) {
            QCOMPARE(error.what(), "2512|No printer is installed.");
        }
    }

    void aFailedReportLeavesTheFileItReplacesAndNothingElse()
    {
        // A report that fails half-way: the pages made so far are dropped.
        class FailingReport : public FixtureReport {
        public:
            using FixtureReport::FixtureReport;
            bool NextStep() override
            {
                if (Step == 4)
                    throw ZebError(2512, "step 4 failed");
                return FixtureReport::NextStep();
            }
        };
        TOutputForm form;
        const QString pdf = WriteFixturePdf(form, "kept.pdf");
        const std::string before = test::ReadFileBytes(pdf.toStdString());
        FailingReport report(form, m_dir->File("FIGURE.BMP"));
        form.PrepareOutput(&report);
        form.SetPDFFileName(pdf.toStdString());
        QVERIFY_THROWS_EXCEPTION(ZebError, form.RunPageReport());
        QCOMPARE(test::ReadFileBytes(pdf.toStdString()), before);
        QCOMPARE(QDir(QString::fromStdString(m_dir->Path())).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"FIGURE.BMP", "kept.pdf"}));
    }

    void windowAndPagesAgreeOnTheWriterState()
    {
        TOutputForm form;
        form.SetDestination(2);
        QVERIFY(form.IsPageDestination());
        form.PrepareOutput(nullptr);
        QCOMPARE(form.CursorPosition(), 0);
        form.SetDestination(0);
        QVERIFY(!form.IsPageDestination());
        form.WriteText("abc", 0, false, 0);
        QCOMPARE(form.CursorPosition(), 3);
    }
};

QTEST_MAIN(PdfReportTest)
#include "PdfReportTest.moc"
