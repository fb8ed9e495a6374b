/*
 * Sets up a private CUPS print server for tests, with PDF-writing cups-pdf queues. The constructor
 * points this process's printing at a socket in a temporary folder, checks what the server needs,
 * copies the server and backend binaries, writes their configuration and starts cupsd. It then
 * waits until lpstat reports the scheduler running. Any failed step leaves the reason in m_why and
 * no server running. AddQueue writes a cups-pdf configuration and a generated driver description
 * per queue, and the destructor removes those configurations. WaitForJobs lets active jobs drain,
 * then reports each job's state, IPP attributes and output PDF.
 */
#include "PrivateCups.h"

#include "Process.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace zeb::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* CupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
// cups-pdf reads its configuration from this folder, in a file named after the instance in the
// device address.
constexpr const char* CupsPdfConfigFolder = "/etc/cups";

// One paper choice for the driver description: keyword is the option value, name its shown text,
// sizes in points (1/72 inch).
struct PaperSize {
    const char* keyword;
    const char* name;
    int width;  // points
    int height;
};

const PaperSize PaperSizes[] = {
    {"Letter", "US Letter", 612, 792}, {"A4", "A4", 595, 842},           {"Legal", "US Legal", 612, 1008},
    {"Executive", "Executive", 522, 756}, {"A5", "A5", 420, 595},
};

// Throws for a keyword not in the table, so a queue asking for an unknown paper fails at AddQueue.
const PaperSize& FindPaper(const std::string& keyword)
{
    for (const PaperSize& size : PaperSizes)
        if (keyword == size.keyword)
            return size;
    throw std::runtime_error("no test paper size " + keyword);
}

// Returns the first executable found in the fixed folder list, or an empty string, which the
// constructor treats as not installed.
std::string FindTool(const std::string& name)
{
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (access((folder + name).c_str(), X_OK) == 0)
            return folder + name;
    return {};
}

// The driver description of a fictitious PostScript laser printer. Copies are left to the
// filters (cupsManualCopies), so that the PDF the backend writes holds every copy.
std::string DriverDescription(const std::string& model, const PrivateCups::QueueSetup& queue)
{
    std::string ppd = "*PPD-Adobe: \"4.3\"\n"
                      "*FormatVersion: \"4.3\"\n"
                      "*FileVersion: \"1.0\"\n"
                      "*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n"
                      "*PCFileName: \"HALVARD.PPD\"\n"
                      "*Manufacturer: \"Halvard\"\n"
                      "*Product: \"(" + model + ")\"\n"
                      "*ModelName: \"" + model + "\"\n"
                      "*ShortNickName: \"" + model + "\"\n"
                      "*NickName: \"" + model + "\"\n"
                      "*PSVersion: \"(3010.000) 0\"\n"
                      "*LanguageLevel: \"3\"\n"
                      "*ColorDevice: True\n"
                      "*DefaultColorSpace: RGB\n"
                      "*FileSystem: False\n"
                      "*Throughput: \"20\"\n"
                      "*LandscapeOrientation: Plus90\n"
                      "*TTRasterizer: Type42\n"
                      "*cupsVersion: 2.4\n"
                      "*cupsManualCopies: True\n";
    // PageSize and PageRegion get the same choices and the same default.
    for (const char* option : {"PageSize", "PageRegion"}) {
        ppd += std::string("*OpenUI *") + option + ": PickOne\n*OrderDependency: 10 AnySetup *" + option +
               "\n*Default" + option + ": " + queue.defaultPaper + "\n";
        for (const std::string& keyword : queue.papers) {
            const PaperSize& size = FindPaper(keyword);
            ppd += std::string("*") + option + " " + size.keyword + "/" + size.name + ": \"<</PageSize[" +
                   std::to_string(size.width) + " " + std::to_string(size.height) +
                   "]/ImagingBBox null>>setpagedevice\"\n";
        }
        ppd += std::string("*CloseUI: *") + option + "\n";
    }
    ppd += "*DefaultImageableArea: " + queue.defaultPaper + "\n*DefaultPaperDimension: " + queue.defaultPaper + "\n";
    for (const std::string& keyword : queue.papers) {
        const PaperSize& size = FindPaper(keyword);
        const std::string w = std::to_string(size.width), h = std::to_string(size.height);
        // An 18-point margin on every side: Letter (612 x 792) gets "18 18 594 774".
        ppd += std::string("*ImageableArea ") + size.keyword + "/" + size.name + ": \"18 18 " +
               std::to_string(size.width - 18) + " " + std::to_string(size.height - 18) + "\"\n";
        ppd += std::string("*PaperDimension ") + size.keyword + "/" + size.name + ": \"" + w + " " + h + "\"\n";
    }
    // The first bin is the default. "Auto" is shown as "Automatic" and any other bin as "<bin>
    // Tray", so "Upper" becomes "Upper Tray".
    if (!queue.bins.empty()) {
        ppd += "*OpenUI *InputSlot/Paper Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
               "*DefaultInputSlot: " + queue.bins.front() + "\n";
        for (const std::string& bin : queue.bins)
            ppd += "*InputSlot " + bin + "/" + (bin == "Auto" ? std::string("Automatic") : bin + " Tray") + ": \"\"\n";
        ppd += "*CloseUI: *InputSlot\n";
    }
    // Offers three two-sided choices, with off as the default.
    if (queue.duplex)
        ppd += "*OpenUI *Duplex/Two-Sided: PickOne\n*OrderDependency: 30 AnySetup *Duplex\n*DefaultDuplex: None\n"
               "*Duplex None/Off: \"\"\n*Duplex DuplexNoTumble/Long Edge: \"\"\n*Duplex DuplexTumble/Short Edge: \"\"\n"
               "*CloseUI: *Duplex\n";
    ppd += "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    return ppd;
}

std::string JobStateText(int state)
{
    // Any state outside the seven IPP job states comes out as "unknown".
    switch (state) {
    case IPP_JSTATE_PENDING: return "pending";
    case IPP_JSTATE_HELD: return "held";
    case IPP_JSTATE_PROCESSING: return "processing";
    case IPP_JSTATE_STOPPED: return "stopped";
    case IPP_JSTATE_CANCELED: return "canceled";
    case IPP_JSTATE_ABORTED: return "aborted";
    case IPP_JSTATE_COMPLETED: return "completed";
    default: return "unknown";
    }
}

std::map<std::string, std::string> JobAttributes(int id)
{
    std::map<std::string, std::string> attributes;
    // Asks the server for every attribute of one job and turns each value into text; the map is
    // empty when no response comes.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return attributes;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute;
         attribute = ippNextAttribute(response)) {
        // Attributes without a name only separate groups in the response, so they are skipped.
        if (!ippGetName(attribute))
            continue;
        char value[1024];
        ippAttributeString(attribute, value, sizeof value);
        attributes[ippGetName(attribute)] = value;
    }
    ippDelete(response);
    return attributes;
}

// Removes the cups-pdf configurations that servers of test processes no longer running left
// behind (a test that was killed).
void RemoveStaleConfigurations()
{
    std::error_code ignored;
    // Matches the names AddQueue gives (pid and queue number). kill(pid, 0) failing with ESRCH
    // means no such process exists, so only files left by dead processes are removed.
    const std::regex ours("cups-pdf-zebtest([0-9]+)x[0-9]+\\.conf");
    for (const auto& entry : fs::directory_iterator(CupsPdfConfigFolder, ignored)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, ours) && kill(std::stoi(match[1]), 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), ignored);
    }
}

void MakeFolder(const std::string& path)
{
    fs::create_directories(path);
    // Owner has full access; group and others may read and enter, so the server's own user can
    // reach the folders.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

} // namespace

PrivateCups::PrivateCups() : m_socket(m_dir.File("cups.sock"))
{
    // From here on this process prints only to the private server, running or not.
    setenv("CUPS_SERVER", m_socket.c_str(), 1);
    // Passing null makes libcups pick the server from the environment again, which is now the
    // private socket.
    cupsSetServer(nullptr);

    const std::string cupsd = FindTool("cupsd");
    // Each failed check sets m_why and returns before anything is started.
    if (geteuid() != 0) {
        m_why = "the cups-pdf printer runs only as root";
        return;
    }
    if (cupsd.empty() || FindTool("lpadmin").empty() || access(CupsPdfBackend, X_OK) != 0) {
        m_why = "cups and printer-driver-cups-pdf are not installed (scripts/install-deps.sh)";
        return;
    }
    if (access(CupsPdfConfigFolder, W_OK) != 0) {
        m_why = std::string("cannot write the cups-pdf configuration into ") + CupsPdfConfigFolder;
        return;
    }

    RemoveStaleConfigurations();
    // The filters run as the server's own user, which must reach the spool folders.
    MakeFolder(m_dir.Path());
    for (const char* folder : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out", "pdfspool", "bin/backend"})
        MakeFolder(m_dir.File(folder));
    // The server and the cups-pdf backend run as copies of their own: where AppArmor is on, the
    // machine's profiles for the installed binaries keep cups-pdf to the system's folders and
    // its one configuration file, and the queues here write into this folder. The filters are
    // the installed ones.
    const std::string serverCopy = m_dir.File("bin/cupsd");
    const std::string backendCopy = m_dir.File("bin/backend/cups-pdf");
    try {
        // copy_file throws when the target already exists; that error is caught below.
        fs::copy_file(cupsd, serverCopy);
        fs::copy_file(CupsPdfBackend, backendCopy);
        // CUPS runs a backend that only its owner may access as root, which cups-pdf needs.
        fs::permissions(backendCopy, fs::perms::owner_all);
        for (const char* folder : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
            fs::create_directory_symlink(std::string("/usr/lib/cups/") + folder, m_dir.File("bin/") + folder);
    } catch (const fs::filesystem_error& error) {
        m_why = std::string("cannot set up the private print server: ") + error.what();
        return;
    }
    std::string files;
    // Points every folder and log of the server into the temporary folder.
    for (const auto& [directive, folder] : std::vector<std::pair<std::string, std::string>>{
             {"ServerRoot", "conf"}, {"ServerBin", "bin"}, {"RequestRoot", "spool"}, {"TempDir", "spool/tmp"},
             {"CacheDir", "cache"}, {"StateDir", "state"}, {"AccessLog", "log/access_log"},
             {"ErrorLog", "log/error_log"}, {"PageLog", "log/page_log"}})
        files += directive + " " + m_dir.File(folder) + "\n";
    WriteFileBytes(m_dir.File("conf/cups-files.conf"), files);
    // The server listens only on the private socket, and its policy lets any user do any operation
    // and see job details.
    WriteFileBytes(m_dir.File("conf/cupsd.conf"), "Listen " + m_socket +
                                                      "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                      "<Policy default>\n  JobPrivateAccess all\n"
                                                      "  JobPrivateValues none\n  <Limit All>\n"
                                                      "    Order deny,allow\n  </Limit>\n</Policy>\n");
    // A test that is killed takes its server with it.
    ProcessOptions serverOptions;
    serverOptions.endsWithTest = true;
    m_cupsd = std::make_unique<RunningProcess>(
        serverCopy,
        std::vector<std::string>{"-f", "-c", m_dir.File("conf/cupsd.conf"), "-s", m_dir.File("conf/cups-files.conf")},
        serverOptions);
    // Up to 100 checks 100 ms apart, about ten seconds in all; a server that has already exited
    // ends the wait early.
    for (int i = 0; i < 100; ++i) {
        if (RunTool("lpstat", {"-r"}).find("scheduler is running") != std::string::npos)
            return;
        if (!m_cupsd->Running())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Reached on timeout or early exit; the server handle is dropped so the destructor has nothing
    // to stop.
    m_why = "the private cupsd did not start (see " + m_dir.File("log/error_log") + ")";
    m_cupsd.reset();
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd)
        m_cupsd->Stop(SIGTERM);
    // Removes the per-queue configurations from the system folder, including those of queues whose
    // later setup steps threw.
    for (const std::string& file : m_configFiles)
        unlink(file.c_str());
}

std::string PrivateCups::RunTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    ProcessOptions options;
    // CUPS_SERVER is set for the child as well; a tool that exits nonzero throws with its error
    // output.
    options.environment["CUPS_SERVER"] = m_socket;
    options.timeoutSeconds = 30;
    const ProcessResult result = RunProcess(FindTool(tool), arguments, options);
    if (result.exitCode != 0)
        throw std::runtime_error(tool + " failed: " + result.err);
    return result.out;
}

void PrivateCups::AddQueue(const std::string& name, const QueueSetup& queue)
{
    // cups-pdf finds its configuration by the name after "cups-pdf:/" in the device address.
    const std::string instance = "zebtest" + std::to_string(getpid()) + "x" + std::to_string(m_configFiles.size());
    const std::string config = std::string(CupsPdfConfigFolder) + "/cups-pdf-" + instance + ".conf";
    // Recorded before the file is written, so the destructor removes it even if a later step
    // throws.
    m_configFiles.push_back(config);
    // Makes cups-pdf write its PDFs into "out", where WaitForJobs looks for them.
    WriteFileBytes(config, "Out " + m_dir.File("out") + "\nAnonDirName " + m_dir.File("out") + "\nSpool " +
                               m_dir.File("pdfspool") + "\nLog " + m_dir.File("log") + "\nGrp root\nLabel 2\n");
    const std::string ppd = m_dir.File(name + ".ppd");
    WriteFileBytes(ppd, DriverDescription("Halvard " + name, queue));
    // -E enables the queue and accepts jobs; the device address carries the instance name that
    // selects the configuration above.
    RunTool("lpadmin", {"-p", name, "-E", "-v", "cups-pdf:/" + instance, "-P", ppd, "-o",
                        "pdftops-renderer-default=pdftocairo"});
}

void PrivateCups::RemoveQueue(const std::string& name)
{
    RunTool("lpadmin", {"-x", name});
}

void PrivateCups::SetDefault(const std::string& name)
{
    RunTool("lpadmin", {"-d", name});
}

void PrivateCups::RejectJobs(const std::string& name)
{
    // The queue stays but refuses new jobs.
    RunTool("cupsreject", {name});
}

std::vector<PrivateCups::Job> PrivateCups::WaitForJobs(double timeoutSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        cups_job_t* jobs = nullptr;
        // The list is only counted and freed at once. The loop ends when no job is active, on an
        // error count, or at the deadline; jobs still active then are reported in their current
        // state.
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active <= 0 || std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<Job> result;
    cups_job_t* jobs = nullptr;
    // Lists every job, finished ones included.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        Job job;
        job.id = jobs[i].id;
        job.state = JobStateText(jobs[i].state);
        job.attributes = JobAttributes(job.id);
        // Matches a file name ending in "job_<id>.pdf": for job 7, "x-job_7.pdf" matches but
        // "x-job_17.pdf" does not. If several files match, the last one found is kept.
        const std::regex label(".*job_" + std::to_string(job.id) + "\\.pdf");
        for (const auto& entry : fs::directory_iterator(m_dir.File("out")))
            if (std::regex_match(entry.path().filename().string(), label))
                job.output = entry.path().string();
        result.push_back(job);
    }
    cupsFreeJobs(count, jobs);
    // The result is in job-id order, whatever order the server lists them in.
    std::sort(result.begin(), result.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return result;
}

} // namespace zeb::test
