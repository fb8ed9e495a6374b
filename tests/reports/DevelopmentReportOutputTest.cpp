// A whole Development report for a respondent with a score in every band, written through the
// real writers: to a PDF file read back with poppler's tools (pages, text in order, the figure
// rendered inside its frame), and into the Output window, saved as RTF and opened by LibreOffice.
// The figure is the FIGURE.BMP the build paints, opened by its bare name from the current folder.

#include "OutputTestSupport.h"
#include "PdfTools.h"
#include "Process.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"
#include "FixedTime.h"

#include "reports/DevelopmentReportHandler.h"

#include "output/DocumentFormats.h"
#include "output/OutputForm.h"
#include "output/OutputUnits.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

using namespace zeb;
using test::InOrder;
using test::PdfPageText;

namespace {

// Impatience low, Anger high (a second page), Work Involvement very high, Time Urgency high at
// its lower edge, Job Dissatisfaction very high (a second page), Competitiveness low at its upper
// edge, Total Type A high at its upper edge.
const std::pair<int, int> Percentiles[] = {{1, 30}, {2, 70}, {3, 95}, {4, 51}, {5, 86}, {6, 50}, {8, 85}};
constexpr int Pages = 15;
constexpr int FigurePage = 14;

// The darkest rows and columns of a grey page: where a line at least `share` of `length` long
// runs. Used to find the frame around the figure.
bool DarkRow(const QImage& page, int y, int x0, int x1, double share)
{
    int dark = 0;
    for (int x = x0; x < x1; ++x)
        dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark >= share * (x1 - x0);
}

bool DarkColumn(const QImage& page, int x, int y0, int y1, double share)
{
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark >= share * (y1 - y0);
}

// Pearson correlation of two grey images of the same size, leaving out a border of `inset`.
double Correlation(const QImage& a, const QImage& b, int inset)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (int y = inset; y < a.height() - inset; ++y)
        for (int x = inset; x < a.width() - inset; ++x) {
            const double va = qGray(a.pixel(x, y));
            const double vb = qGray(b.pixel(x, y));
            sa += va, sb += vb, saa += va * va, sbb += vb * vb, sab += va * vb, n += 1;
        }
    const double cov = sab / n - sa / n * (sb / n);
    const double va = saa / n - sa / n * (sa / n);
    const double vb = sbb / n - sb / n * (sb / n);
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

} // namespace

class DevelopmentReportOutputTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<test::ScriptedInteraction> m_ui;
    std::unique_ptr<ScopedInteraction> m_scoped;
    std::unique_ptr<test::ClockGuard> m_clock;
    TDefaults m_saved;
    QString m_previousFolder;
    TRespData m_record;
    TZEBScoreResp m_scores;

    QString Folder() const { return QString::fromStdString(m_dir->Path()); }

    void CopyFigure()
    {
        QVERIFY2(QFile::copy(QString::fromStdString(test::BinPath("FIGURE.BMP")), Folder() + "/FIGURE.BMP"),
                 "the build paints FIGURE.BMP into the program's folder");
    }

    // The report handler for the respondent, its scores set for every band.
    std::unique_ptr<TDevelopmentReportHandler> Report(ReportWriter& writer)
    {
        auto report = std::make_unique<TDevelopmentReportHandler>(writer);
        m_scores.Attach(m_record);
        m_scores.Score();
        for (const auto& [scale, percentile] : Percentiles)
            m_scores.CombinedPercentile[scale] = percentile;
        report->Attach(m_record, m_scores, Settings());
        return report;
    }

    QString WritePdf(const QString& name)
    {
        output::TOutputForm form;
        auto report = Report(form);
        form.SetDestination(2);
        form.PrepareOutput(report.get());
        form.SetPDFFileName((Folder() + "/" + name).toStdString());
        form.RunPageReport();
        return Folder() + "/" + name;
    }

    void WriteToWindow(output::TOutputForm& form)
    {
        auto report = Report(form);
        test::RunReport(form, *report);
    }

private slots:
    void init()
    {
        m_saved = Settings();
        m_dir = std::make_unique<test::TempDir>();
        m_ui = std::make_unique<test::ScriptedInteraction>();
        m_scoped = std::make_unique<ScopedInteraction>(*m_ui);
        m_clock = std::make_unique<test::ClockGuard>(test::LocalMoment(2007, 3, 5, 10, 0));
        // The figure is opened by its bare name, as from the program's own folder.
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(Folder());
        TDefaults& s = Settings();
        s.OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        s.LeftMargin = s.RightMargin = 1;
        s.TopMargin = s.BottomMargin = 0.75f;
        s.OutputDir = m_dir->Path();
        s.ReportLanguage = 0;
        m_record = TRespData();
        m_record.FirstName = "Ada";
        m_record.LastName = "Okafor";
        m_record.Gender = "F";
        m_record.Age = 41;
        std::string responses;
        for (int i = 0; i < ItemCount; ++i)
            responses += static_cast<char>('1' + (i * 3 + i / 7) % 5);
        m_record.Responses = responses;
    }

    void cleanup()
    {
        QDir::setCurrent(m_previousFolder);
        Settings() = m_saved;
        m_scoped.reset();
        m_ui.reset();
        m_clock.reset();
        m_dir.reset();
    }

    void wholeReportToPdf()
    {
        CopyFigure();
        const QString pdf = WritePdf("Development.pdf");
        QVERIFY(m_ui->Texts().empty());
        QCOMPARE(test::PdfPages(pdf), Pages);

        // Every page holds what belongs on it: nothing spilled onto the next one.
        const QStringList pages[Pages] = {
            {"Quenora (ZEB)", "Development Report", "Name:", "Ada Okafor", "This report is written for you",
             "about the way you work.", "Ingrid M. Solvang", "Copyright", "Halvard Assessment Press, Inc.",
             "Brookfield, Ohio"},
            {"ZEB Development Report", "Page: 2", "Report for Ada Okafor", "Your ZEB Profile", "Impatience", "30",
             "Total Type A", "85", "RAW SCORE", "PERCENTILE"},
            {"Page: 3", "ZEB Scale Descriptions", "Impatience", "Total Type A"},
            {"Page: 4", "Developmental Advice Based", "On Your ZEB Results", "Impatience",
             "IMPATIENCE scale is 30, placing you in the low range.", "Developmental Advice:", "\u2022",
             "colleague waiting for you."},
            {"Page: 5", "Developmental Advice (continued)", "Anger",
             "ANGER scale is 70, placing you in the high range.", "Developmental Advice:", "under pressure."},
            {"Page: 6", "Developmental Advice (continued)", "Anger (continued)", "\u2022", "humor", "\u2022",
             "counseling", "come naturally."},
            {"Page: 7", "Developmental Advice (continued)", "Work Involvement",
             "WORK INVOLVEMENT scale is 95, placing you in the very high range.", "closer to it."},
            {"Page: 8", "Time Urgency", "TIME URGENCY scale is 51, placing you in the high range.",
             "really fixed."},
            {"Page: 9", "Job Dissatisfaction", "JOB DISSATISFACTION scale is 86, placing you in the very high range.",
             "Developmental Advice:", "easier to bear."},
            {"Page: 10", "Developmental Advice (continued)", "Job Dissatisfaction (continued)", "counseling",
             "with care."},
            {"Page: 11", "Competitiveness", "COMPETITIVENESS scale is 50, placing you in the low range.",
             "important task."},
            {"Page: 12", "Total Type A", "TOTAL TYPE A scale is 85, placing you in the high range.", "most good."},
            {"Page: 13", "The Type A Behavior Pattern", "The Type A behavior pattern was first described",
             "health centers", "only add strain."},
            {"Page: 14", "Figure 1.", "Physiological mechanisms linking Type A behavior and coronary disease."},
            {"Page: 15", "Your ZEB Responses", "1 - 10:", "ZEB Administrative Indices",
             "Copyright \u00A9 1991-2007, Halvard Assessment Press, Inc."},
        };
        for (int page = 1; page <= Pages; ++page)
            QVERIFY2(InOrder(PdfPageText(pdf, page), pages[page - 1]), qPrintable(QString::number(page)));
        QVERIFY(!PdfPageText(pdf, 5).contains("Anger (continued)"));
        QVERIFY(!PdfPageText(pdf, FigurePage).contains("Your ZEB Responses"));

        // The figure is kept at its own resolution, in grey, on its page.
        const std::vector<test::PdfPicture> pictures = test::PdfPictures(pdf);
        QCOMPARE(pictures.size(), size_t(1));
        QCOMPARE(pictures[0].page, FigurePage);
        QCOMPARE(pictures[0].width, 1300);
        QCOMPARE(pictures[0].height, 1500);

        // Rendered: a frame 6.5 by 7.5 inches at the left margin, and inside it the figure.
        constexpr int Dpi = 100;
        const QImage page = test::RenderPdfPage(pdf, FigurePage, Dpi, Folder());
        QVERIFY(!page.isNull());
        const int left = Dpi, right = Dpi + 650;
        // Lines across the whole width: the running header's rule, then the frame's top and bottom.
        std::vector<int> lines;
        for (int y = 0; y < page.height(); ++y)
            if (DarkRow(page, y, left + 5, right - 5, 0.95) && (lines.empty() || y > lines.back() + 3))
                lines.push_back(y);
        QCOMPARE(lines.size(), size_t(3));
        const int top = lines[1], bottom = lines[2];
        QVERIFY2(std::abs(bottom - top - 750) <= 2, qPrintable(QString::number(bottom - top)));
        QVERIFY(DarkColumn(page, left, top + 5, bottom - 5, 0.95) || DarkColumn(page, left - 1, top + 5, bottom - 5, 0.95));
        QVERIFY(DarkColumn(page, right, top + 5, bottom - 5, 0.95) ||
                DarkColumn(page, right - 1, top + 5, bottom - 5, 0.95));
        // Nothing of the figure outside the frame: the margins beside it stay white.
        QVERIFY(!DarkColumn(page, left - 20, top, bottom, 0.01));
        QVERIFY(!DarkColumn(page, right + 20, top, bottom, 0.01));

        // Compared at a tenth of an inch a sample, where the two scalings of the bitmap (the PDF
        // renderer's and this test's) agree on every box, arrow and line of text.
        const QSize samples(65, 75);
        const QImage framed = page.copy(left, top, right - left, bottom - top)
                                  .scaled(samples, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage figure = QImage(QString::fromStdString(test::BinPath("FIGURE.BMP")))
                                  .convertToFormat(QImage::Format_Grayscale8)
                                  .scaled(samples, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double correlation = Correlation(framed, figure, 1);
        QVERIFY2(correlation > 0.95, qPrintable(QString::number(correlation)));
        // The figure upside down does not match: the agreement is the picture's, not chance.
        QVERIFY(Correlation(framed, figure.mirrored(false, true), 1) < 0.5);
    }

    void missingFigureIsReportedAndTheReportGoesOn()
    {
        const QString pdf = WritePdf("NoFigure.pdf");
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"Unable to open FIGURE.BMP."});
        QCOMPARE(m_ui->Messages()[0].type, MessageType::Error);
        QCOMPARE(m_ui->Messages()[0].helpContext, 2042);
        QCOMPARE(test::PdfPages(pdf), Pages);
        QVERIFY(test::PdfPictures(pdf).empty());
        QVERIFY(InOrder(PdfPageText(pdf, FigurePage), {"Figure 1."}));
        QVERIFY(InOrder(PdfPageText(pdf, Pages), {"ZEB Administrative Indices", "Copyright"}));

        output::TOutputForm form;
        WriteToWindow(form);
        QCOMPARE(m_ui->Texts().size(), size_t(2));
        QCOMPARE(m_ui->Texts()[1], std::string("Unable to open FIGURE.BMP."));
        QVERIFY(form.Document()->toPlainText().trimmed().endsWith("Copyright \u00A9 1991-2007, Halvard Assessment Press, Inc."));
    }

    void outputWindowSavedAsRtfOpensInLibreOfficeWithTheFigure()
    {
        CopyFigure();
        output::TOutputForm form;
        WriteToWindow(form);
        QVERIFY(m_ui->Texts().empty());

        // The window holds the figure at the size the report asked for, framed.
        int pictures = 0;
        for (const test::ObjectAt& object : test::Objects(*form.Document())) {
            if (!output::IsPicture(object.format))
                continue;
            ++pictures;
            const output::PictureValues picture = output::ReadPicture(object.format);
            QCOMPARE(picture.widthTwips, 9360);
            QCOMPARE(picture.heightTwips, 10800);
            QVERIFY(picture.framed);
            QImage image;
            QVERIFY(image.loadFromData(picture.data));
            QCOMPARE(image.size(), QSize(1300, 1500));
        }
        QCOMPARE(pictures, 1);

        const std::string rtf = m_dir->File("Development.RTF");
        m_ui->Choose(rtf);
        QVERIFY(form.Save(false, true, true));
        QVERIFY(FileExists(rtf));

        const QString pdf = test::LibreOfficeToPdf(QString::fromStdString(rtf), Folder());
        QVERIFY2(!pdf.isEmpty(), "LibreOffice could not open the saved report");
        QCOMPARE(test::PdfPages(pdf), Pages);
        QVERIFY(InOrder(PdfPageText(pdf, 1), {"Quenora (ZEB)", "Development Report", "Ada Okafor", "Ingrid M. Solvang"}));
        QVERIFY(InOrder(PdfPageText(pdf, 6), {"Page: 6", "Developmental Advice (continued)", "Anger (continued)"}));
        QVERIFY(InOrder(PdfPageText(pdf, FigurePage), {"Page: 14", "Figure 1.", "Physiological mechanisms"}));
        QVERIFY(InOrder(PdfPageText(pdf, Pages), {"Your ZEB Responses", "ZEB Administrative Indices"}));

        // The picture came through: on the figure page, full size, and drawn there (the dark box
        // of its last step is a large area of dark grey no text makes).
        const std::vector<test::PdfPicture> images = test::PdfPictures(pdf);
        QCOMPARE(images.size(), size_t(1));
        QCOMPARE(images[0].page, FigurePage);
        const QImage page = test::RenderPdfPage(pdf, FigurePage, 50, Folder());
        int darkGrey = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const int grey = qGray(page.pixel(x, y));
                darkGrey += grey > 40 && grey < 100 ? 1 : 0;
            }
        // The box is 3.5 by 0.85 inches: about 740 pixels at 50 dots per inch.
        QVERIFY2(darkGrey > 500, qPrintable(QString::number(darkGrey)));
    }
};

QTEST_MAIN(DevelopmentReportOutputTest)
#include "DevelopmentReportOutputTest.moc"
