#pragma once
// TPrintForm: the progress dialog while the Output window's document prints. On creation it
// starts the printer document and takes over the application's idle moment; at its first idle
// moment it prints the pages once, copy by copy and page by page in the order the user chose,
// showing which page and copy it is on; Cancel stops after the page being printed. Closing it
// ends the printer document (the pages printed so far make the job).

#include "output/PrintDialog.h"

#include <QDialog>
#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPrinter;
class QPushButton;
class QTextDocument;

namespace zeb {
class ScopedIdleHandler;
}

namespace zeb::output {

// (page, copy) in printing order. The pages are first..last, only the odd or even ones and
// those of the page list when asked, last first when reversed. Collated: each copy prints those
// pages in turn (1 2 3 1 2 3); not collated: each page prints all its copies before the next
// (1 1 2 2 3 3).
std::vector<std::pair<int, int>> PrintOrder(const PrintRequest& request);

class TPrintForm : public QDialog {
    Q_OBJECT

public:
    // `pages` is the document laid out for the printer's page (PaginatedCopy); page numbers
    // count from 1. Throws ZebError 2512 when the printer document cannot be started.
    TPrintForm(QTextDocument& pages, QPrinter& printer, const PrintRequest& request, QWidget* parent = nullptr);
    ~TPrintForm() override;

    int PagesPrinted() const { return m_printed; }
    bool Cancelled() const { return m_cancelled; }

    QLabel* PageLabel() const { return m_pageLabel; }
    QLabel* CopyLabel() const { return m_copyLabel; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void reject() override;

private:
    void PrintPages();

    QTextDocument& m_pages;
    QPrinter& m_printer;
    PrintRequest m_request;
    QPainter m_painter;
    std::unique_ptr<ScopedIdleHandler> m_idle;
    bool m_started = false;
    bool m_done = false;
    bool m_cancelled = false;
    int m_printed = 0;
    QLabel* m_pageLabel;
    QLabel* m_copyLabel;
    QPushButton* m_cancel;
};

} // namespace zeb::output
