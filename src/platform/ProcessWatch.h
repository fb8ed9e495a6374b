#pragma once
// The task-manager watch: while the system-modal message form is up (a respondent is at the
// keyboard), programs that could end or look into the questionnaire are closed as soon as they
// start. The watched program names are a setting, [Administration] "Watched Processes" in
// KORVAZEB.INI, a comma-separated list compared without regard to letter case; without it the
// common Linux system monitors and "taskmgr.exe" are watched.
//
// Processes are read from /proc. A process matches when the file name of its program, of its
// first argument, or its short name (/proc/<pid>/comm) is on the list. Ending is immediate
// (SIGKILL), as a task manager would end a task; a zombie (already ended, not yet reaped) is
// not a running process. The watching program never ends itself.

#include <functional>
#include <string>
#include <vector>

namespace zeb {

struct RunningProcess {
    int pid = 0;
    std::string programName; // file name of /proc/<pid>/exe, when readable
    std::string argumentName; // file name of the first argument
    std::string shortName;    // /proc/<pid>/comm (at most 15 characters)
};

std::vector<RunningProcess> ListRunningProcesses();

// Names in lower case.
std::vector<std::string> DefaultWatchedProcessNames();
// "a, B ,c" -> {"a", "b", "c"}; empty entries are dropped.
std::vector<std::string> ParseProcessNameList(const std::string& text);
// The names in use: those set last, else those of the settings file, else the defaults.
const std::vector<std::string>& WatchedProcessNames();
void SetWatchedProcessNames(std::vector<std::string> names);
// Reads [Administration] "Watched Processes" from a settings file; a missing key gives the
// defaults.
void LoadWatchedProcessNames(const std::string& iniPath);

bool IsWatchedProcess(const RunningProcess& process, const std::vector<std::string>& watchedNames);

struct WatchResult {
    int ended = 0;            // processes ended
    std::vector<int> failed;  // processes that could not be ended
};

// Ends every running process whose name is watched. `endProcess` ends one process and reports
// success; by default it sends SIGKILL.
using ProcessEnder = std::function<bool(int pid)>;
WatchResult EndWatchedProcesses(const std::vector<std::string>& watchedNames, const ProcessEnder& endProcess = {});

} // namespace zeb
