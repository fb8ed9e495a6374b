/*
 * This file delivers report pages to a PDF file and drives a report onto any page destination.
 * PdfDestination opens the target QSaveFile first, then lets QPdfWriter write into an in-memory
 * buffer. Close copies the buffer into the save file and commits it, while Discard cancels it.
 * RunPageReport opens the destination, begins the painter and runs the page writer between Begin
 * and End. It ends the painter before calling Close or Discard.
 */
#include "output/PageReport.h"

#include "output/OutputForm.h"
#include "output/OutputUnits.h"
#include "output/PageWriter.h"
#include "output/PainterCanvas.h"

#include "writer/ReportSteps.h"

#include "platform/ZebError.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace zeb::output {

namespace {

constexpr int PageErrorNumber = 2512;
// Device resolution of PDF pages; text positions are kept to 1/1200 inch.
constexpr int PdfResolution = 1200;

// The error of a file that could not be written. QSaveFile does not always say why (a missing
// folder gives "Unknown error"); the system's reason is used then.
ZebError CannotWrite(const std::string& name, const QSaveFile& file, int systemError)
{
    // A missing folder can report "Unknown error". The system's text for errno is used then, or a
    // plain sentence when errno is zero.
    QString reason = file.errorString();
    if (file.error() == QFileDevice::NoError || reason == QLatin1String("Unknown error"))
        reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                                  : QStringLiteral("The file cannot be written.");
    return SaveError(name, file.error(), reason);
}

} // namespace

PdfDestination::PdfDestination(std::string fileName) : m_fileName(std::move(fileName)) {}

PdfDestination::~PdfDestination() = default;

QPagedPaintDevice& PdfDestination::Open()
{
    // Opening the file at once finds a missing or read-only folder before any page is made.
    m_file = std::make_unique<QSaveFile>(FromUtf8(m_fileName));
    // errno is cleared before each call so an older value is not reported as its reason.
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly)) {
        const ZebError error = CannotWrite(m_fileName, *m_file, errno);
        // Dropping the file makes a later Close or Discard skip it.
        m_file.reset();
        throw error;
    }
    m_pages = std::make_unique<QBuffer>();
    m_pages->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_pages.get());
    m_writer->setResolution(PdfResolution);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_writer->setTitle(QString::fromLatin1(JobTitle));
    m_writer->setCreator(QString::fromLatin1(Publisher));
    return *m_writer;
}

void PdfDestination::Close()
{
    // The writer is released before the buffer it writes into is read and freed.
    m_writer.reset();
    // Close without a successful Open does nothing, and neither does a second Close, because the
    // file is moved out below.
    if (!m_file)
        return;
    std::unique_ptr<QSaveFile> file = std::move(m_file);
    const QByteArray bytes = m_pages->data();
    m_pages.reset();
    errno = 0;
    if (file->write(bytes) != bytes.size()) {
        const ZebError error = CannotWrite(m_fileName, *file, errno);
        file->cancelWriting();
        throw error;
    }
    errno = 0;
    if (!file->commit())
        throw CannotWrite(m_fileName, *file, errno);
}

void PdfDestination::Discard()
{
    m_writer.reset();
    m_pages.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

std::string PdfDestination::OpenFailure() const
{
    return "Unable to write the report pages to " + m_fileName + ".";
}

int RunPageReport(PageDestination& destination, PageWriter& writer, ReportSteps& report,
                  const TDefaults& settings)
{
    QPagedPaintDevice& device = destination.Open();
    QPainter painter;
    // If painting cannot begin, the file is cancelled before the error is raised.
    if (!painter.begin(&device)) {
        destination.Discard();
        throw ZebError(PageErrorNumber, destination.OpenFailure());
    }
    PainterCanvas canvas(painter, device);
    writer.Begin(canvas, settings);
    try {
        for (;;) {
            // Progress is shown before every step, and the loop ends when NextStep reports
            // completion.
            if (ReportProgress* display = report.ProgressDisplay()) {
                display->SetGauge(report.PercentDone());
                if (report.PercentDone() >= 100)
                    display->SetGaugeLabel("Spooling");
            }
            if (report.NextStep())
                break;
        }
    } catch (...) {
        // On any error the writer and painter are finished, the output is discarded, and the error
        // is rethrown.
        writer.End();
        painter.end();
        destination.Discard();
        throw;
    }
    writer.End();
    painter.end();
    destination.Close();
    // The count comes from the canvas, so it includes the last page written.
    return canvas.PageCount();
}

} // namespace zeb::output
