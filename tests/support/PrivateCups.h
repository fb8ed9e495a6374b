#pragma once
// A private print server for tests: its own cupsd with its own configuration, spool folder and
// socket in a temporary folder (never the machine's print service), and queues whose printer is
// the cups-pdf backend, so that every print job ends as a PDF file the test can read.
//
// The queues' driver descriptions are written here: a fictitious laser printer with the paper
// sizes, bins and duplex a test asks for. Copies are made by the print filters (so collated and
// uncollated copies both show in the output), and PDF is turned into PostScript by a renderer
// that keeps the text readable for pdftotext.
//
// The process's CUPS_SERVER points at the private socket from construction on, also when the
// server could not be started, so that nothing a test does reaches a real printer. Construct it
// before the test touches any printer. cups-pdf runs only as root and reads its configuration
// from /etc/cups: each queue gets a uniquely named file there (cups-pdf-<instance>.conf) that
// sends its output into the temporary folder; the file is removed with the server. The server
// and the backend run as private copies of the installed binaries, out of reach of the machine's
// AppArmor profiles for them.

#include "TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zeb::test {

class RunningProcess;

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Whether the server runs; otherwise why not (for the test's skip message).
    bool Available() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }
    const std::string& Socket() const { return m_socket; }

    struct QueueSetup {
        // Keywords of the paper sizes: Letter, A4, Legal, Executive, A5.
        std::vector<std::string> papers = {"Letter", "A4", "Legal"};
        std::string defaultPaper = "A4";
        // Keywords of the bins, each shown as "<keyword> Tray" (Auto as "Automatic").
        std::vector<std::string> bins = {"Auto", "Upper", "Lower"};
        bool duplex = true;
    };
    // Adds an enabled queue; throws std::runtime_error when the server refuses it.
    void AddQueue(const std::string& name, const QueueSetup& queue);
    void AddQueue(const std::string& name) { AddQueue(name, QueueSetup{}); }
    void RemoveQueue(const std::string& name);
    void SetDefault(const std::string& name);
    // Stops the queue from accepting jobs (a submitted job is refused).
    void RejectJobs(const std::string& name);

    struct Job {
        int id = 0;
        std::string state;                        // "completed", "aborted", ...
        std::map<std::string, std::string> attributes; // IPP job attributes as text
        std::string output;                       // the PDF file cups-pdf wrote, empty when none
    };
    // Waits until no job is pending or printing (at most the given time), then gives every job
    // the server has seen, in job order.
    std::vector<Job> WaitForJobs(double timeoutSeconds = 60);

private:
    std::string RunTool(const std::string& tool, const std::vector<std::string>& arguments);

    TempDir m_dir;
    std::string m_socket;
    std::string m_why;
    std::unique_ptr<RunningProcess> m_cupsd;
    std::vector<std::string> m_configFiles;
};

} // namespace zeb::test
