#pragma once
// TPrinterExt: the printer set-up of one print job. It selects the printer (the installed
// printer of the name given, else the system's current one), sets the job's paper, bin,
// orientation, duplex and copies, gives the QPrinter to paint the pages on, and hands the
// finished document to the printer's queue.
//
// The pages are written to a spool file of our own and handed over with the options listed by
// Options(), so that a queue that refuses the job is an error the user sees, and so that the
// bin reaches the printer (Qt's printer support has no bins outside Windows).

#include "output/CupsQueue.h"

#include <QPrinter>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>
#include <string>

namespace zeb::output {

// The job options a print dialog left on the printer for the printing system, past what the
// QPrinter itself says ("page-set", "number-up", "job-sheets", ...), in the dialog's order.
JobOptions DialogJobOptions(QPrinter& printer);
// One of them; empty when the dialog set none.
std::string DialogJobOption(QPrinter& printer, const std::string& name);

class TPrinterExt {
public:
    // Throws ZebError 2512 "No printer is installed." when there is no printer at all.
    explicit TPrinterExt(const std::string& printerName);
    ~TPrinterExt();
    TPrinterExt(const TPrinterExt&) = delete;
    TPrinterExt& operator=(const TPrinterExt&) = delete;

    const std::string& PrinterName() const { return m_printerName; }
    // Painted from the paper's top left corner (full page), at the printer's high resolution.
    QPrinter& Printer() { return *m_printer; }

    // The page of the stored settings, for reports on the printer and the Output window's Print
    // alike: the paper of the stored name, landscape when the orientation is above 0. The paper
    // is, in this order:
    // - the printer's own paper of that name or keyword ("US Legal", "LEGAL"), or, for a Windows
    //   paper name ("Legal, 8 1/2- by 14-inches"), the printer's paper of that size (FindPaper);
    // - for a Windows paper name whose size the printer does not list, that size all the same:
    //   the page is laid out on the paper the settings name and the queue fits it to what it has;
    // - for "Default" and "Custom" (no size of their own), the printer's default paper;
    // - for any other name, Letter.
    void SetStoredPage(const std::string& paperName, uint32_t orientation);
    // The printer's bin of that name; an unknown name leaves the choice to the printer.
    void SetBin(const std::string& name);
    // 1 one-sided, 2 vertical (long edge), 3 horizontal (short edge); any other value leaves the
    // printer's own setting.
    void SetDuplex(int32_t duplex);
    // Copies below 1 print once.
    void SetCopies(int32_t copies, bool collate);
    void SetJobTitle(const std::string& title);

    // After a print dialog on Printer(): the printer chosen there takes the job, and a file
    // chosen there ("Print to File") is written instead of a job.
    void TakeDialogChoice();
    bool PrintsToFile() const { return m_toFile; }

    const std::string& BinKeyword() const { return m_binKeyword; }
    // The options the job is handed over with: paper, copies and collation, sides, orientation,
    // bin, and what else the print dialog asked the printing system for (pages per sheet, banner
    // pages, priority).
    JobOptions Options() const;

    // After the painter has ended on Printer(): hands the pages to the printer's queue. Returns
    // the job number (0 when printing to a file); throws ZebError 2512 naming the printer when
    // the queue refuses it.
    int Submit();

private:
    std::string m_printerName;
    std::unique_ptr<QPrinter> m_printer;
    QTemporaryFile m_spool;
    std::string m_binKeyword;
    JobOptions m_dialogOptions;
    bool m_duplexChosen = false;
    bool m_toFile = false;
};

} // namespace zeb::output
