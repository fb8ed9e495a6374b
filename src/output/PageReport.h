#pragma once
// Running a report onto pages: the destination opens a paged device (a PDF file here, the
// printer in PrinterDestination.h), the page writer lays the report out, and the report
// handler is stepped to its end in one go.

#include "platform/Product.h"

#include <QPagedPaintDevice>

#include <memory>
#include <string>

class QBuffer;
class QPdfWriter;
class QSaveFile;

namespace zeb {
class TDefaults;
class ReportSteps;
}

namespace zeb::output {

class PageWriter;

class PageDestination {
public:
    virtual ~PageDestination() = default;
    // The device with its first page open. Throws ZebError when it cannot be opened.
    virtual QPagedPaintDevice& Open() = 0;
    // Called after the painter has finished the last page. Throws ZebError when the pages
    // cannot be delivered.
    virtual void Close() = 0;
    // Called instead of Close when the report failed before its end.
    virtual void Discard() { Close(); }
    // The message when no painting can start on the opened device.
    virtual std::string OpenFailure() const = 0;
};

// A PDF file of Letter pages with compressed streams. The document title is the job title.
// The file is made whole or not at all: its folder is checked when it is opened, the pages
// are kept in memory, and Close writes them beside the target and renames them over it, so
// that a failure (a missing or read-only folder, a full disk, an error in the report) never
// leaves a half-written file under the final name. Failures name the file: 2511 for a full
// disk, 2512 otherwise.
class PdfDestination : public PageDestination {
public:
    explicit PdfDestination(std::string fileName);
    ~PdfDestination() override;
    QPagedPaintDevice& Open() override;
    void Close() override;
    void Discard() override;
    std::string OpenFailure() const override;

    static constexpr const char* JobTitle = product::SettingsFolder;
    static constexpr const char* Publisher = "Talvex Assessment Software";

private:
    std::string m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QBuffer> m_pages;
    std::unique_ptr<QPdfWriter> m_writer;
};

// Steps the handler until it is done, on the destination's pages. Before every step the
// handler's run dialog (when it has one) shows its progress, labelled "Spooling" from 100.
// Returns the number of pages written. Errors of the destination or the handler propagate
// after the document has been closed (or discarded, when the report failed).
int RunPageReport(PageDestination& destination, PageWriter& writer, ReportSteps& report,
                  const TDefaults& settings);

} // namespace zeb::output
