#include "output/PageReport.h"

#include "output/OutputUnits.h"
#include "output/PageWriter.h"
#include "output/PainterCanvas.h"

#include "writer/ReportSteps.h"

#include "platform/ZebError.h"

#include <QPainter>
#include <QPdfWriter>

namespace zeb::output {

namespace {

constexpr int PageErrorNumber = 2512;
// Device resolution of PDF pages; text positions are kept to 1/1200 inch.
constexpr int PdfResolution = 1200;

} // namespace

PdfDestination::PdfDestination(std::string fileName) : m_fileName(std::move(fileName)) {}

PdfDestination::~PdfDestination() = default;

QPagedPaintDevice& PdfDestination::Open()
{
    m_writer = std::make_unique<QPdfWriter>(FromUtf8(m_fileName));
    m_writer->setResolution(PdfResolution);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_writer->setTitle(QString::fromLatin1(JobTitle));
    m_writer->setCreator(QString::fromLatin1(Publisher));
    return *m_writer;
}

void PdfDestination::Close()
{
    m_writer.reset();
}

std::string PdfDestination::OpenFailure() const
{
    return "Unable to write the report pages. The file may be open in another program or the folder may not be "
           "writable.";
}

int RunPageReport(PageDestination& destination, PageWriter& writer, ReportSteps& report,
                  const TDefaults& settings)
{
    QPagedPaintDevice& device = destination.Open();
    QPainter painter;
    if (!painter.begin(&device)) {
        destination.Discard();
        throw ZebError(PageErrorNumber, destination.OpenFailure());
    }
    PainterCanvas canvas(painter, device);
    writer.Begin(canvas, settings);
    try {
        for (;;) {
            if (ReportProgress* display = report.ProgressDisplay()) {
                display->SetGauge(report.PercentDone());
                if (report.PercentDone() >= 100)
                    display->SetGaugeLabel("Spooling");
            }
            if (report.NextStep())
                break;
        }
    } catch (...) {
        writer.End();
        painter.end();
        destination.Discard();
        throw;
    }
    writer.End();
    painter.end();
    destination.Close();
    return canvas.PageCount();
}

} // namespace zeb::output
