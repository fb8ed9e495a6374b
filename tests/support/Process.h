#pragma once
// Starting the project's own programs from tests: real processes with their own environment,
// standard output and error captured, a time limit, and a handle to stop a long-running one.

#include <map>
#include <string>
#include <vector>

namespace zeb::test {

// build/bin/<name>, from the ZEB_BIN_DIR the test runner is given.
std::string BinPath(const std::string& name);

struct ProcessResult {
    int exitCode = -1;     // -1 when killed by a signal or timed out
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
    double seconds = 0;
};

struct ProcessOptions {
    std::map<std::string, std::string> environment; // added to (or replacing in) the current one
    std::string workingDirectory;
    std::string input;                              // written to standard input, then closed
    double timeoutSeconds = 60;
    std::string outputFile;                         // RunningProcess: standard output goes here
    bool endsWithTest = false;                      // SIGTERM when the test process ends, killed or not
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// The lines of a text (a program's output, a script), without their line ends.
std::vector<std::string> TextLines(const std::string& text);

// A process that keeps running until stopped (or until the object goes).
class RunningProcess {
public:
    RunningProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ProcessOptions& options = {});
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    int Pid() const { return m_pid; }
    bool Running();
    // Sends the signal and waits for the end; returns the exit code (-1 after a signal).
    int Stop(int signal);
    // Waits up to the time given; returns the exit code, or nothing while it still runs.
    bool WaitExit(double seconds, int& exitCode);

private:
    int m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
};

} // namespace zeb::test
