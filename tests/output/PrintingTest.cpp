// Printing on a real print server: the report settings reaching the printer, reports and the
// Output window's document printed through a private cupsd onto cups-pdf queues, and the PDF
// files those queues write read back with poppler (page order, copies, paper, orientation).
// Without a print server (not root, cups not installed) the queue tests are skipped.

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "PdfTools.h"
#include "PrivateCups.h"
#include "SkippedRun.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include "output/OutputForm.h"
#include "output/PaperNames.h"
#include "output/PrintForm.h"
#include "output/PrinterDestination.h"
#include "output/PrinterExt.h"

#include "platform/Defaults.h"
#include "platform/ZebError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using namespace zeb;
using namespace zeb::output;
using zeb::test::FixtureReport;
using zeb::test::PrivateCups;

namespace {

constexpr const char* Laser = "Halvard_Laser";     // Letter, A4, Legal; three bins; duplex
constexpr const char* Compact = "Halvard_Compact"; // A4 and A5 only; no bins, no duplex
constexpr const char* Closed = "Halvard_Closed";   // refuses jobs

// The text of each page of a PDF file.
QStringList PageTexts(const std::string& pdf)
{
    // pdftotext ends each page with a form feed, so splitting on '\f' leaves an empty piece after
    // the last page, which the next step drops. For example, "A\fB\f" splits into {"A", "B", ""}
    // and gives two pages.
    QStringList pages = test::RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Which of the markers each page shows, as a string of their numbers ("123123").
QString PageOrder(const std::string& pdf, const QStringList& markers)
{
    // The inner loop keeps overwriting found, so when a page holds several markers the
    // highest-numbered one wins. A page with none gives "?". For example, pages reading one, two,
    // one give "121".
    QString order;
    for (const QString& page : PageTexts(pdf)) {
        QString found = "?";
        for (int i = 0; i < markers.size(); ++i)
            if (page.contains(markers[i]))
                found = QString::number(i + 1);
        order += found;
    }
    return order;
}

// Returns what pdfinfo prints after "Page size:", such as "612 x 792 pts (letter)". The tests
// match on the named part or on the points. When the line is absent the match fails and
// captured(1) is empty.
QString PageSize(const std::string& pdf)
{
    const QString info = test::RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const QRegularExpressionMatch match = QRegularExpression("Page size:\\s+(.*)\\n").match(info);
    return match.captured(1).trimmed();
}

// Where the word starts on the page, in points from the left edge (-1 when it is not there).
double WordLeft(const std::string& pdf, const QString& word)
{
    // With -bbox, pdftotext writes XHTML with one word element per word, carrying xMin, yMin, xMax
    // and yMax in points. xMin must be read before readElementText(), which moves the reader past
    // the element. The first word with the exact text wins.
    QXmlStreamReader xml(test::RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const double left = xml.attributes().value("xMin").toDouble();
        if (xml.readElementText() == word)
            return left;
    }
    return -1;
}

// Whether the word runs across the page (portrait) rather than up it (a landscape page turned
// onto portrait paper).
bool RunsAcross(const std::string& pdf, const QString& word)
{
    // An upright word's box is wider than it is tall. On a landscape page turned onto portrait
    // paper the same word's box is taller than it is wide. Only the first word with the exact text
    // is judged.
    QXmlStreamReader xml(test::RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const auto a = xml.attributes();
        const double width = a.value("xMax").toDouble() - a.value("xMin").toDouble();
        const double height = a.value("yMax").toDouble() - a.value("yMin").toDouble();
        if (xml.readElementText() == word)
            return width > height;
    }
    // A missing word gives false after a warning, so the log shows why a check on it went the
    // other way.
    qWarning() << "no word" << word << "in" << pdf.c_str();
    return false;
}

// A three-page document in the window: each page names itself.
void WriteThreePages(TOutputForm& form)
{
    // The document is started without a report behind it, before any text is written. The two page
    // breaks put each marker alone on its own page, which PageOrder relies on to turn pages into
    // digits.
    form.PrepareOutput(nullptr);
    form.WriteText("Marker page one", 0, true, StylePlain);
    form.PageBreak();
    form.WriteText("Marker page two", 0, true, StylePlain);
    form.PageBreak();
    form.WriteText("Marker page three", 0, true, StylePlain);
}

// The longest run of dark pixels along a row of the rendered first page: a rule or the edge of
// a box, where text gives only short runs.
int LongestDarkRun(const std::string& pdf, const QString& prefix)
{
    // pdftoppm appends the page number to the prefix, so rendering only page 1 writes
    // prefix-1.png. At 50 dpi one pixel is 1/50 inch, so a 4.5 inch line gives a run of 225
    // pixels.
    test::RunTool("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", QString::fromStdString(pdf), prefix});
    QImage image(prefix + "-1.png");
    int longest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            // Any pixel with grey 100 or lighter ends the run, and runs restart on each row. Only
            // horizontal lines can give long runs.
            run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

// The markers are in the order WriteThreePages writes them, so the digits PageOrder gives are the
// page numbers.
const QStringList ThreeMarkers = {"Marker page one", "Marker page two", "Marker page three"};

// Returns the first entry with the name, or nullopt when there is none. This lets the tests tell
// an option that was not sent apart from one sent with an empty value.
std::optional<std::string> OptionValue(const JobOptions& options, const std::string& name)
{
    for (const auto& [key, value] : options)
        if (key == name)
            return value;
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase and cleanupTestCase
// run once around all of them, and init and cleanup run around each test.
// withoutPrintersPrintingSaysSo relies on this order, because it removes the queues the others
// use.
class PrintingTest : public QObject {
    Q_OBJECT

public:
    // Why the tests on print queues could not run; empty when the print server ran.
    std::string ServerMissing() const { return m_serverMissing; }

private:
    // Created in initTestCase and released in cleanupTestCase, so it is non-null in every test
    // between them.
    std::unique_ptr<PrivateCups> m_cups;
    // Set only when the server could not start. Otherwise it stays empty.
    std::string m_serverMissing;
    // A fresh directory for each test, made in init and removed in cleanup. It is also
    // Settings().OutputDir.
    std::unique_ptr<test::TempDir> m_dir;
    // The global settings as they were before each test. cleanup assigns them back, so one test's
    // changes never reach the next.
    TDefaults m_saved;

    // Every queue test checks this first and skips with the server's reason. The tests on paper
    // names and print order need no server and always run.
    bool QueuesReady() const { return m_cups->Available(); }

    // Prints the fixture report through the Output window onto the settings' printer.
    void PrintFixtureReport()
    {
        TOutputForm form;
        // The picture file must exist before the fixture report is built, since the report is
        // given its path.
        test::WriteFixturePicture(m_dir->File("FIGURE.BMP"));
        FixtureReport report(form, m_dir->File("FIGURE.BMP"));
        form.SetDestination(1);
        form.PrepareOutput(&report);
        // Errors from printing reach the caller as ZebError. refusedJobNamesThePrinter and
        // withoutPrintersPrintingSaysSo catch them there.
        form.RunPageReport();
    }

    // Prints the window's three pages with the request the print dialog gives.
    void PrintThreePages(const PrintRequest& request, PrintRequest* offered = nullptr)
    {
        TOutputForm form;
        WriteThreePages(form);
        // The chooser stands in for the print dialog. It receives the printer and the request the
        // window would offer, stores that request in *offered when asked, and returns the fixed
        // request. It captures by reference, which holds only because Print() calls it before this
        // method returns.
        form.SetPrintChooser([&](QPrinter&, const PrintRequest& initial) {
            if (offered)
                *offered = initial;
            return std::optional<PrintRequest>(request);
        });
        form.Print();
    }

private slots:
    void initTestCase()
    {
        // Before anything asks for a printer: this process prints to the private server only.
        m_cups = std::make_unique<PrivateCups>();
        // Returning early leaves no queues. Every queue test then skips, while the others still
        // run.
        if (!m_cups->Available()) {
            m_serverMissing = m_cups->Why();
            return;
        }
        m_cups->AddQueue(Laser);
        // The Compact queue has only A4 and A5, no bins and no duplex. The data rows of
        // reportSettingsReachThePrinter depend on this to exercise paper, bin and duplex the
        // printer lacks.
        PrivateCups::QueueSetup compact;
        compact.papers = {"A4", "A5"};
        compact.bins = {};
        compact.duplex = false;
        m_cups->AddQueue(Compact, compact);
        m_cups->AddQueue(Closed);
        // With jobs refused, printing to Closed must fail with error 2512 naming the queue.
        m_cups->RejectJobs(Closed);
        // Laser becomes the current printer. The "printer not installed" row expects the
        // destination to fall back to it.
        m_cups->SetDefault(Laser);
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        // The whole settings object is copied here, so every field changed below or inside a test
        // is put back by cleanup.
        m_saved = Settings();
        m_dir = std::make_unique<test::TempDir>();
        Settings().OutputDir = m_dir->Path();
        // Each test starts from the same baseline: US Letter portrait, one-sided, one collated
        // copy, no bin, one inch side margins. The indents checked in
        // windowPrintKeepsBoxesAndIndents assume the one inch left margin.
        Settings().OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        Settings().LeftMargin = 1;
        Settings().RightMargin = 1;
        Settings().TopMargin = 0.75f;
        Settings().BottomMargin = 0.75f;
        Settings().DefaultPrinter = Laser;
        Settings().PaperType = "US Letter";
        Settings().PaperBin.clear();
        Settings().Orientation = 0;
        // The data rows show what the Duplex values lead to: 1 gives "one-sided", 2
        // "two-sided-long-edge", 3 "two-sided-short-edge", and 0 sends no sides option at all.
        Settings().Duplex = 1;
        Settings().Copies = 1;
        Settings().Collate = true;
    }

    void cleanup()
    {
        Settings() = m_saved;
        m_dir.reset();
    }

    void paperNamesGiveTheirWindowsCodes_data()
    {
        // Names not in the table fall back to 1, the Letter code. That covers a printer's own name
        // ("A4"), a known name in other letter case, and the empty name, so the lookup is exact
        // and case-sensitive.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("default") << "Default" << -1;
        QTest::newRow("custom") << "Custom" << 256;
        QTest::newRow("letter") << "Letter, 8 1/2- by 11-inches" << 1;
        QTest::newRow("tabloid") << "Tabloid, 11- by 17-inches" << 3;
        QTest::newRow("legal") << "Legal, 8 1/2- by 14-inches" << 5;
        QTest::newRow("executive") << "Executive, 7 1/4- by 10 1/2-inches" << 7;
        QTest::newRow("a4") << "A4 Sheet, 210- by 297-millimeters" << 9;
        QTest::newRow("b5") << "B5 sheet, 182- by 257-millimeter paper" << 13;
        QTest::newRow("german legal fanfold") << "German Legal Fanfold, 8 1/2- by 13-inches" << 41;
        QTest::newRow("a printer's own name") << "A4" << 1;
        QTest::newRow("other letter case") << "a4 sheet, 210- by 297-millimeters" << 1;
        QTest::newRow("empty") << "" << 1;
    }

    void paperNamesGiveTheirWindowsCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(PaperCode(name.toStdString()), code);
    }

    void paperTableHoldsEveryStandardCodeOnce()
    {
        // Sorting and comparing against exactly -1, 1 through 41 and 256 catches both a code
        // listed twice and a code left out.
        std::vector<int> codes;
        for (const PaperName& entry : PaperNameTable())
            codes.push_back(entry.code);
        std::sort(codes.begin(), codes.end());
        std::vector<int> expected{-1};
        for (int code = 1; code <= 41; ++code)
            expected.push_back(code);
        expected.push_back(256);
        QCOMPARE(codes, expected);
        QCOMPARE(PaperSizeOfCode(9)->id(), QPageSize::A4);
        QCOMPARE(PaperSizeOfCode(5)->id(), QPageSize::Legal);
        // Default and Custom have no page size, so PaperSizeOfCode gives nothing for them.
        QVERIFY(!PaperSizeOfCode(-1) && !PaperSizeOfCode(256));
    }

    void copiesPrintInTheChosenOrder()
    {
        using Order = std::vector<std::pair<int, int>>;
        // PrintRequest's fields in order are first page, last page, copies, collate, reverse and
        // page set. Every case below builds its request in that order.
        const auto request = [](int first, int last, int copies, bool collate, bool reverse = false,
                                PageSet pageSet = PageSet::All) {
            return PrintRequest{first, last, copies, collate, reverse, pageSet};
        };
        // PrintOrder gives (page, copy) pairs in the order they are printed. Collated prints the
        // whole range once per copy, while uncollated repeats each page for every copy before
        // moving on.
        QCOMPARE(PrintOrder(request(1, 3, 2, true)), (Order{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
        QCOMPARE(PrintOrder(request(1, 3, 2, false)), (Order{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
        QCOMPARE(PrintOrder(request(2, 3, 1, false)), (Order{{2, 1}, {3, 1}}));
        // Reverse turns only the page order around. Copies still count up, both collated and not.
        QCOMPARE(PrintOrder(request(1, 3, 2, true, true)), (Order{{3, 1}, {2, 1}, {1, 1}, {3, 2}, {2, 2}, {1, 2}}));
        QCOMPARE(PrintOrder(request(1, 3, 2, false, true)), (Order{{3, 1}, {3, 2}, {2, 1}, {2, 2}, {1, 1}, {1, 2}}));
        // The odd/even choice goes by page number, not by position in the range. So pages 2 to 5,
        // odd, give pages 3 and 5, and page 2 alone with odd gives nothing.
        QCOMPARE(PrintOrder(request(2, 5, 1, true, false, PageSet::Odd)), (Order{{3, 1}, {5, 1}}));
        QCOMPARE(PrintOrder(request(1, 4, 1, true, true, PageSet::Even)), (Order{{4, 1}, {2, 1}}));
        QCOMPARE(PrintOrder(request(2, 2, 1, true, false, PageSet::Odd)), Order{});
        PrintRequest listed = request(1, 6, 2, false, true);
        listed.pageRanges = {{1, 2}, {5, 5}, {9, 9}};
        // A page list takes the place of the first-to-last range. Page 9 lies past last page 6 and
        // is left out, so pages 1, 2 and 5 remain. Reversed and uncollated, they print as
        // 5,5,2,2,1,1.
        QCOMPARE(PrintOrder(listed), (Order{{5, 1}, {5, 2}, {2, 1}, {2, 2}, {1, 1}, {1, 2}}));
    }

    void reportSettingsReachThePrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("bin");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("duplex");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QString>("expectedPrinter");
        QTest::addColumn<QString>("expectedPaper"); // the media keyword
        QTest::addColumn<QString>("expectedSlot");  // empty: no bin chosen
        QTest::addColumn<QString>("expectedSides"); // empty: the printer's own setting
        QTest::addColumn<int>("expectedCopies");

        // The bin "Upper Tray" reaches the queue as the slot "Upper". Duplex 2 gives long-edge
        // sides, and two copies send Collate.
        QTest::newRow("named printer, its names") << Laser << "US Letter" << "Upper Tray" << 0 << 2 << 2 << true
                                                  << Laser << "Letter" << "Upper" << "two-sided-long-edge" << 2;
        // "LOWER" still finds the slot "Lower", so bin names match whatever their letter case.
        // Landscape with duplex 3 gives short-edge sides.
        QTest::newRow("names written on Windows") << Laser << "A4" << "LOWER" << 1 << 3 << 3 << false << Laser
                                                  << "A4" << "Lower" << "two-sided-short-edge" << 3;
        QTest::newRow("a Windows paper name") << Laser << "A4 Sheet, 210- by 297-millimeters" << "" << 0 << 1 << 1
                                              << true << Laser << "A4" << "" << "one-sided" << 1;
        QTest::newRow("printer not installed: the current one")
            << "Gone Printer" << "Legal" << "" << 0 << 1 << 1 << true << Laser << "Legal" << "" << "one-sided" << 1;
        // The queue lacks Letter and has no bins, yet Letter is kept and no slot is sent. Duplex 0
        // sends no sides option, and copies 0 becomes one copy.
        QTest::newRow("paper the printer lacks: Letter") << Compact << "US Letter" << "Upper Tray" << 0 << 0 << 0
                                                        << true << Compact << "Letter" << "" << "" << 1;
        QTest::newRow("duplex the printer lacks: one-sided")
            << Compact << "A5" << "" << 0 << 2 << 1 << true << Compact << "A5" << "" << "one-sided" << 1;
        // The queues' default paper is A4.
        QTest::newRow("Default: the printer's default paper")
            << Laser << "Default" << "" << 1 << 1 << 1 << true << Laser << "A4" << "" << "one-sided" << 1;
        QTest::newRow("a Windows paper the printer lacks: that paper")
            << Compact << "Legal, 8 1/2- by 14-inches" << "" << 0 << 1 << 1 << true << Compact << "Legal" << ""
            << "one-sided" << 1;
    }

    void reportSettingsReachThePrinter()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        QFETCH(QString, printer);
        QFETCH(QString, paper);
        QFETCH(QString, bin);
        QFETCH(int, orientation);
        QFETCH(int, duplex);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QString, expectedPrinter);
        QFETCH(QString, expectedPaper);
        QFETCH(QString, expectedSlot);
        QFETCH(QString, expectedSides);
        QFETCH(int, expectedCopies);

        // A fresh TDefaults is used rather than Settings(), so the destination sees only these
        // fields and the type's own defaults.
        TDefaults settings;
        settings.DefaultPrinter = printer.toStdString();
        settings.PaperType = paper.toStdString();
        settings.Orientation = static_cast<uint32_t>(orientation);
        settings.Duplex = duplex;
        settings.Copies = static_cast<uint32_t>(copies);
        settings.Collate = collate;
        PrinterDestination destination(settings, bin.toStdString());
        destination.Open();
        const TPrinterExt& ext = *destination.Printer();
        // The QPrinter is reached through a cast that drops the const from ext, since
        // destination.Printer() is read through a const reference here.
        QPrinter& device = const_cast<TPrinterExt&>(ext).Printer();
        QCOMPARE(device.printerName(), expectedPrinter);
        QCOMPARE(device.docName(), QString("Talvex for Windows"));
        QCOMPARE(device.copyCount(), expectedCopies);
        QCOMPARE(device.collateCopies(), collate);
        QCOMPARE(device.pageLayout().pageSize().key(), expectedPaper);
        QCOMPARE(device.pageLayout().orientation(), orientation > 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
        // fullPage means the page layout spans the whole sheet, so the printer adds no margins of
        // its own on top of the report's.
        QVERIFY(device.fullPage());

        // Paper and copies are sent on every job. Each remaining option is sent only when it has
        // something to say: a slot only for a bin the queue has, orientation "4" only for
        // landscape, and Collate only with more than one copy.
        const JobOptions options = ext.Options();
        QCOMPARE(OptionValue(options, "media"), std::optional<std::string>(expectedPaper.toStdString()));
        QCOMPARE(OptionValue(options, "copies"), std::optional<std::string>(std::to_string(expectedCopies)));
        const auto expectOption = [&](const char* name, const QString& value) {
            QCOMPARE(OptionValue(options, name),
                     value.isEmpty() ? std::nullopt : std::optional<std::string>(value.toStdString()));
        };
        expectOption("InputSlot", expectedSlot);
        expectOption("sides", expectedSides);
        expectOption("orientation-requested", orientation > 0 ? "4" : "");
        expectOption("Collate", expectedCopies > 1 ? (collate ? "True" : "False") : "");
        destination.Discard();

        // The Output window's Print puts the same paper and orientation on the same printer,
        // also after a print dialog that put the printer's own paper back.
        Settings().DefaultPrinter = settings.DefaultPrinter;
        Settings().PaperType = settings.PaperType;
        Settings().Orientation = settings.Orientation;
        // WaitForJobs returns every job the server has seen. The count taken before printing
        // locates the new job at the back of the later list.
        const size_t before = m_cups->WaitForJobs().size();
        TOutputForm form;
        form.PrepareOutput(nullptr);
        form.WriteText("Marker page one", 0, true, StylePlain);
        QString offeredPaper;
        // The chooser records the paper the dialog is offered. It then switches to Executive
        // portrait, as a dialog putting back the printer's own paper would, and the job below must
        // still carry the row's paper and orientation.
        form.SetPrintChooser([&](QPrinter& device, const PrintRequest& initial) {
            offeredPaper = device.pageLayout().pageSize().key();
            device.setPageSize(QPageSize(QPageSize::Executive));
            device.setPageOrientation(QPageLayout::Portrait);
            return std::optional(initial);
        });
        form.Print();
        QCOMPARE(offeredPaper, expectedPaper);
        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        QVERIFY(jobs.back().attributes.at("job-printer-uri").find(expectedPrinter.toStdString()) != std::string::npos);
        QCOMPARE(jobs.back().attributes.at("media"), expectedPaper.toStdString());
        // The marker runs across only on portrait pages. A landscape page arrives turned on the
        // paper, so RunsAcross is true exactly when orientation is 0.
        QCOMPARE(RunsAcross(jobs.back().output, "Marker"), orientation == 0);
    }

    void reportsPrintOnTheQueue()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        // The three reports below make three jobs in this order, found at before, before + 1 and
        // before + 2.
        const size_t before = m_cups->WaitForJobs().size();
        // Two collated copies on Letter from the upper bin; two uncollated copies on A4 in
        // landscape; one copy on the compact printer, whose paper is A4 when Letter is asked for.
        Settings().Copies = 2;
        Settings().PaperBin = "Upper Tray";
        PrintFixtureReport();
        Settings().Collate = false;
        Settings().PaperType = "A4";
        Settings().Orientation = 1;
        Settings().PaperBin.clear();
        PrintFixtureReport();
        Settings().DefaultPrinter = Compact;
        Settings().Copies = 1;
        Settings().Orientation = 0;
        Settings().PaperType = "LETTER";
        PrintFixtureReport();

        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 3);
        // The first marker is on the fixture report's first page and the second on its second
        // page. So two collated copies read "1212" and two uncollated copies read "1122".
        const QStringList markers = {"Quenora", "Sentence 160"};
        const PrivateCups::Job& collated = jobs[before];
        QCOMPARE(collated.state, std::string("completed"));
        QCOMPARE(collated.attributes.at("job-name"), std::string("Talvex for Windows"));
        QCOMPARE(collated.attributes.at("InputSlot"), std::string("Upper"));
        QCOMPARE(PageOrder(collated.output, markers), QString("1212"));
        QVERIFY2(PageSize(collated.output).contains("(letter)"), qPrintable(PageSize(collated.output)));
        QVERIFY(RunsAcross(collated.output, "Quenora"));

        const PrivateCups::Job& uncollated = jobs[before + 1];
        QCOMPARE(PageOrder(uncollated.output, markers), QString("1122"));
        QVERIFY2(PageSize(uncollated.output).contains("(A4)"), qPrintable(PageSize(uncollated.output)));
        QVERIFY(!RunsAcross(uncollated.output, "Quenora")); // landscape page, turned on the paper

        const PrivateCups::Job& compact = jobs[before + 2];
        // The job's printer URI contains the queue name, showing the job went to Compact and not
        // to the default queue.
        QCOMPARE(compact.attributes.at("job-printer-uri").find(Compact) != std::string::npos, true);
        QCOMPARE(PageOrder(compact.output, markers), QString("12"));
    }

    void windowPrintsCopiesRangesAndPaper()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        // The dialog offers the document's pages with the settings' copies and collation.
        Settings().Copies = 2;
        Settings().Collate = false;
        // The offered request comes from the settings (two copies, uncollated) and the document's
        // three pages, not from what the chooser returns.
        PrintRequest offered;
        // Three pages and two copies: collated gives "123123", uncollated "112233", and pages 2 to
        // 3 of one copy give "23".
        PrintThreePages({1, 3, 2, true}, &offered);
        QCOMPARE(offered, (PrintRequest{1, 3, 2, false}));
        PrintThreePages({1, 3, 2, false});
        PrintThreePages({2, 3, 1, true});
        // Paper by its Windows name, and by the printer's name for it.
        Settings().PaperType = "A4 Sheet, 210- by 297-millimeters";
        PrintThreePages({1, 1, 1, true});
        Settings().PaperType = "US Legal";
        PrintThreePages({1, 1, 1, true});
        Settings().PaperType = "Letter, 8 1/2- by 11-inches";
        Settings().Orientation = 1;
        PrintThreePages({1, 1, 1, true});

        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 6);
        QCOMPARE(PageOrder(jobs[before].output, ThreeMarkers), QString("123123"));
        QCOMPARE(PageOrder(jobs[before + 1].output, ThreeMarkers), QString("112233"));
        QCOMPARE(PageOrder(jobs[before + 2].output, ThreeMarkers), QString("23"));
        QVERIFY(PageSize(jobs[before].output).contains("(letter)"));
        QVERIFY(PageSize(jobs[before + 3].output).contains("(A4)"));
        // US Legal is 8.5 by 14 inches. At 72 points per inch that is 612 x 1008, which is what
        // pdfinfo reports.
        QVERIFY(PageSize(jobs[before + 4].output).contains("612 x 1008"));
        QVERIFY(RunsAcross(jobs[before].output, "Marker"));
        QVERIFY(!RunsAcross(jobs[before + 5].output, "Marker")); // landscape page, turned on the paper
        // The program made the copies: the queue was asked for one.
        QCOMPARE(jobs[before].attributes.at("copies"), std::string("1"));
    }

    void windowPrintsThroughTheStandardPrintDialog()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        Settings().Copies = 2;
        Settings().Duplex = 2;
        TOutputForm form;
        WriteThreePages(form);
        // The user asks for the odd pages among pages 2 to 3, last first, and presses Print in
        // the dialog as it opens with the settings' copies.
        std::function<void()> pressPrint = [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(0, pressPrint);
                return;
            }
            // The object names are those of the widgets inside Qt's own print dialog.
            dialog->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
            dialog->findChild<QLineEdit*>("pagesLineEdit")->setText("2-3");
            dialog->findChild<QCheckBox*>("reverse")->setChecked(true);
            auto* pageSet = dialog->findChild<QComboBox*>("pageSetCombo");
            pageSet->setCurrentIndex(pageSet->findText("Odd Pages"));
            dialog->accept();
        };
        QTimer::singleShot(0, pressPrint);
        // Pages 2 to 3, odd only, leave page 3. Two copies of it, in reverse order, give the "33"
        // checked below.
        form.Print();
        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        QCOMPARE(jobs.back().state, std::string("completed"));
        QCOMPARE(jobs.back().attributes.at("job-name"), std::string("Talvex for Windows"));
        QCOMPARE(PageOrder(jobs.back().output, ThreeMarkers), QString("33"));
        // The page set-up's paper and duplex, not the printer's defaults the dialog starts from.
        QVERIFY2(PageSize(jobs.back().output).contains("(letter)"), qPrintable(PageSize(jobs.back().output)));
        // Settings().Duplex = 2 gives long-edge sides, as in the report settings rows.
        QCOMPARE(jobs.back().attributes.at("sides"), std::string("two-sided-long-edge"));
        // The program chose the pages: the queue was not asked to pick them again.
        QVERIFY(!jobs.back().attributes.count("page-set"));
        QVERIFY(!jobs.back().attributes.count("page-ranges"));
    }

    // What else the print dialog asks the printing system for goes with the job: two pages on
    // each sheet here.
    void windowPrintPassesTheDialogsJobOptions()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        TOutputForm form;
        WriteThreePages(form);
        // The option list is name and value pairs. The chooser sets it on the print engine and
        // returns the offered request unchanged.
        form.SetPrintChooser([](QPrinter& printer, const PrintRequest& initial) {
            // As Qt's print dialog leaves them for CUPS.
            printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                               QStringList{"number-up", "2", "job-billing", "", "page-ranges", "1"});
            return std::optional(initial);
        });
        form.Print();
        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        QCOMPARE(jobs.back().attributes.at("number-up"), std::string("2"));
        // The pages the program chose are not cut again by the queue.
        QVERIFY(!jobs.back().attributes.count("page-ranges"));
        // Three pages at two per sheet come out of the queue as two PDF pages.
        QCOMPARE(PageTexts(jobs.back().output).size(), 2);
    }

    // Pages the document does not have: the user is told, and nothing goes to the queue.
    void windowPrintOfNoPageSaysSo()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        // A single page has no even pages, and pages 5 to 7 lie past the end of a three-page
        // document. Both cases must print nothing.
        PrintRequest evenOfOne{1, 1, 1, true, false, PageSet::Even};
        PrintRequest listPastTheEnd{1, 3, 2, true};
        listPastTheEnd.pageRanges = {{5, 7}};
        for (const auto& [onePage, request] : {std::pair{true, evenOfOne}, std::pair{false, listPastTheEnd}}) {
            // For each case a fresh interaction is made and routed through a scope, so Texts()
            // holds only what that print told the user.
            test::ScriptedInteraction interaction;
            ScopedInteraction scope(interaction);
            TOutputForm form;
            if (onePage) {
                form.PrepareOutput(nullptr);
                form.WriteText("Marker page one", 0, true, StylePlain);
            } else {
                WriteThreePages(form);
            }
            form.SetPrintChooser([&](QPrinter&, const PrintRequest&) { return std::optional(request); });
            form.Print();
            QCOMPARE(interaction.Texts(),
                     std::vector<std::string>{
                         "Error 2512: Nothing was printed: the document has none of the pages chosen in the print "
                         "dialog."});
        }
        // No job may reach the queue in either case, so the count taken before is unchanged.
        QCOMPARE(m_cups->WaitForJobs().size(), before);
    }

    void windowPrintKeepsBoxesAndIndents()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        TOutputForm form;
        form.PrepareOutput(nullptr);
        form.BeginHeading();
        form.WriteText("Boxed heading", 4, true, StyleBold);
        form.EndParagraph();
        // A paragraph indented by 1.5 inches, and one whose first line hangs an inch left of that.
        form.SetParagraph(AlignLeft, 0, 0, 0, 1.5, 1.5);
        form.WriteText("Indented marker", 0, true, StylePlain);
        form.SetParagraph(AlignLeft, 0, 0, 0, 1.5, 0.5);
        form.WriteText("Hanging marker", 0, true, StylePlain);
        form.EndParagraph();
        form.SetPrintChooser([](QPrinter&, const PrintRequest& initial) { return std::optional(initial); });
        form.Print();
        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        const std::string& pdf = jobs.back().output;
        // The box is 4.5 inches wide between the indents of an inch: well over 200 pixels at 50 dpi.
        QVERIFY(LongestDarkRun(pdf, QString::fromStdString(m_dir->File("boxed"))) > 200);
        // On the paper as in the window: 1 inch margin + indent.
        QVERIFY(std::abs(WordLeft(pdf, "Hanging") - 72 * 1.5) < 2);
        QVERIFY(std::abs(WordLeft(pdf, "Indented") - 72 * 2.5) < 2);
    }

    void windowPrintingKeepsTheChangedFlag()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        // Printing must leave the changed flag as it was, whether it started cleared or set. Each
        // run must also report the same hint.
        for (bool changed : {false, true}) {
            TOutputForm form;
            WriteThreePages(form);
            form.SetReportChanged(changed);
            std::string hint;
            form.SetHintHandler([&](const std::string& text) { hint = text; });
            form.SetPrintChooser([](QPrinter&, const PrintRequest& initial) { return std::optional(initial); });
            form.Print();
            QCOMPARE(form.ReportChanged(), changed);
            QCOMPARE(hint, std::string("Printing Report"));
        }
        // Waiting here lets these jobs finish before the next test counts the server's jobs.
        m_cups->WaitForJobs();
    }

    void cancelFinishesThePageBeingPrinted()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        const size_t before = m_cups->WaitForJobs().size();
        TOutputForm form;
        WriteThreePages(form);
        QStringList labels;
        // Cancel is pressed while the first page prints.
        std::function<void()> pressCancel = [&] {
            auto* dialog = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
            if (dialog && !dialog->PageLabel()->text().isEmpty()) {
                labels << dialog->windowTitle() << dialog->PageLabel()->text() << dialog->CopyLabel()->text();
                dialog->CancelButton()->click();
                return;
            }
            QTimer::singleShot(0, pressCancel);
        };
        form.SetPrintChooser([&](QPrinter&, const PrintRequest&) {
            // The timer is started from the chooser, so it fires inside the progress dialog's
            // event loop once Print() shows it.
            QTimer::singleShot(0, pressCancel);
            return std::optional(PrintRequest{1, 3, 2, true});
        });
        form.Print();
        QCOMPARE(labels, (QStringList{"Printing ..", "Printing page 1", "Printing copy 1 of 2"}));

        const std::vector<PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        QCOMPARE(jobs.back().state, std::string("completed"));
        // The page being printed when Cancel came is finished, and the job completes with that
        // page alone, before any further page or copy.
        QCOMPARE(PageOrder(jobs.back().output, ThreeMarkers), QString("1"));

        // Escape before the first page: no job at all (an empty job would feed a blank sheet).
        form.SetPrintChooser([&](QPrinter&, const PrintRequest&) {
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<TPrintForm*>(QApplication::activeModalWidget()))
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
            return std::optional(PrintRequest{1, 3, 1, true});
        });
        form.Print();
        QCOMPARE(m_cups->WaitForJobs().size(), before + 1);
    }

    void refusedJobNamesThePrinter()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        Settings().DefaultPrinter = Closed;
        // Through the report path, the refusal arrives as a ZebError numbered 2512, whose text
        // begins by naming the Closed queue.
        try {
            PrintFixtureReport();
            QFAIL("the refused job was not reported");
        } catch (const ZebError& error) {
            QCOMPARE(error.Number(), 2512);
            QVERIFY2(error.Text().find("The printer Halvard_Closed did not accept the print job") == 0,
                     error.what());
        }

        // Through the window, the same refusal becomes a single message to the user instead of an
        // exception.
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        WriteThreePages(form);
        form.SetPrintChooser([](QPrinter&, const PrintRequest& initial) { return std::optional(initial); });
        form.Print();
        QCOMPARE(interaction.Messages().size(), size_t(1));
        QVERIFY2(interaction.Messages()[0].text.find("Error 2512: The printer Halvard_Closed did not accept") == 0,
                 interaction.Messages()[0].text.c_str());
    }

    // Last: it removes every queue.
    void withoutPrintersPrintingSaysSo()
    {
        if (!QueuesReady())
            QSKIP(m_cups->Why().c_str());
        // Removing the queues cannot be undone within this run, so any test declared after this
        // one would find no printer.
        for (const char* queue : {Laser, Compact, Closed})
            m_cups->RemoveQueue(queue);

        try {
            PrintFixtureReport();
            QFAIL("printing without a printer was not reported");
        } catch (const ZebError& error) {
            // what() gives the number and the text joined by '|'.
            QCOMPARE(error.what(), "2512|No printer is installed.");
        }
        test::ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        TOutputForm form;
        WriteThreePages(form);
        bool asked = false;
        form.SetPrintChooser([&](QPrinter&, const PrintRequest& initial) {
            asked = true;
            return std::optional(initial);
        });
        form.Print();
        // The chooser is never called, so the missing printer is found before any dialog opens.
        QVERIFY(!asked);
        QCOMPARE(interaction.Texts(), std::vector<std::string>{"Error 2512: No printer is installed."});
    }
};

ZEB_QTEST_MAIN_NEEDING_SERVER(PrintingTest)
#include "PrintingTest.moc"
