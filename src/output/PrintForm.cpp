/*
 * Prints the chosen pages of a paginated document on a printer and shows a progress dialog with
 * Cancel while it does. PrintOrder turns the request into a sequence of page and copy pairs. The
 * painter begins when the dialog is built, and printing starts at the first idle moment, so the
 * dialog is already on screen. Cancel takes effect between pages, and the dialog closes itself
 * when the loop ends.
 */
#include "output/PrintForm.h"

#include "output/Pagination.h"

#include "ui/Idle.h"

#include "platform/ZebError.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zeb::output {

namespace {

constexpr int PrinterErrorNumber = 2512;

} // namespace

// For pages 1 to 3 and two copies, collated order is (1,1) (2,1) (3,1) (1,2) (2,2) (3,2), and
// uncollated order is (1,1) (1,2) (2,1) (2,2) (3,1) (3,2). Zero copies, or a firstPage above
// lastPage, give an empty order.
std::vector<std::pair<int, int>> PrintOrder(const PrintRequest& request)
{
    std::vector<int> pages;
    const auto listed = [&](int page) {
        return request.pageRanges.empty() ||
               std::any_of(request.pageRanges.begin(), request.pageRanges.end(), [page](const auto& range) {
                   return page >= range.first && page <= range.second;
               });
    };
    for (int page = request.firstPage; page <= request.lastPage; ++page)
        if ((request.pageSet == PageSet::All || (page % 2 == 1) == (request.pageSet == PageSet::Odd)) && listed(page))
            pages.push_back(page);
    // The pages are reversed before copies are laid out, so each collated copy runs from the last
    // page to the first.
    if (request.reverse)
        std::reverse(pages.begin(), pages.end());
    std::vector<std::pair<int, int>> order;
    if (request.collate) {
        for (int copy = 1; copy <= request.copies; ++copy)
            for (int page : pages)
                order.emplace_back(page, copy);
    } else {
        for (int page : pages)
            for (int copy = 1; copy <= request.copies; ++copy)
                order.emplace_back(page, copy);
    }
    return order;
}

TPrintForm::TPrintForm(QTextDocument& pages, QPrinter& printer, const PrintRequest& request, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_printer(printer), m_request(request)
{
    setWindowTitle("Printing ..");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* wait = new QLabel("Please wait ...", this);
    m_pageLabel = new QLabel(this);
    m_copyLabel = new QLabel(this);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &TPrintForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wait);
    layout->addWidget(m_pageLabel);
    layout->addWidget(m_copyLabel);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    setMinimumWidth(260);

    // If begin fails the constructor throws, so no dialog exists for a printer that cannot start.
    if (!m_painter.begin(&m_printer))
        throw ZebError(PrinterErrorNumber,
                       "Unable to start printing on " + m_printer.printerName().toStdString() + ".");
    m_idle = std::make_unique<ScopedIdleHandler>([this] {
        if (!m_started) {
            m_started = true;
            PrintPages();
        }
        return true;
    });
}

TPrintForm::~TPrintForm()
{
    // Ending the painter finishes the job with whatever pages have been printed so far.
    if (m_painter.isActive())
        m_painter.end();
    m_idle.reset();
}

// Cancel, Escape and the close box: while the pages print, the loop sees the flag after the page
// it is printing and closes the dialog itself. Before the first page nothing is printed at all:
// the idle moment that would start the pages may still come before the dialog's loop ends.
void TPrintForm::reject()
{
    m_cancelled = true;
    if (m_started && !m_done)
        return;
    // Marks printing as started so that a later idle moment cannot begin it.
    m_started = true;
    QDialog::reject();
}

void TPrintForm::PrintPages()
{
    bool first = true;
    for (const auto& [page, copy] : PrintOrder(m_request)) {
        // A new page goes only between pages; begin has already opened the first one.
        if (!first)
            m_printer.newPage();
        first = false;
        m_pageLabel->setText("Printing page " + QString::number(page));
        m_copyLabel->setText("Printing copy " + QString::number(copy) + " of " + QString::number(m_request.copies));
        // Lets the labels repaint, and lets a Cancel click reach reject, before and after each
        // page.
        QCoreApplication::processEvents();
        PaintPage(m_painter, m_pages, page);
        ++m_printed;
        QCoreApplication::processEvents();
        if (m_cancelled)
            break;
    }
    // Set before the dialog closes, so that a later reject closes it at once instead of waiting
    // for the loop.
    m_done = true;
    if (m_cancelled)
        QDialog::reject();
    else
        accept();
}

} // namespace zeb::output
