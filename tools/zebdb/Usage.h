#pragma once
// The command line of zebdb and its help text.

#include <string>
#include <vector>

namespace zeb::zebdb {

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitProblems = 1; // check found problems
inline constexpr int ExitNothingDone = 1; // import found no respondent to import
inline constexpr int ExitUsage = 2;    // the command line was wrong
inline constexpr int ExitFailed = 3;   // the operation failed

struct CommandLine {
    bool help = false;
    bool quiet = false;
    bool verbose = false;
    int lockWaitSeconds = 30;
    std::string command;
    std::vector<std::string> arguments; // after the command: the database, then FILE or ID
};

// Parses the arguments after the program name; false with a message when they are wrong.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The number of arguments the command takes after its name, or -1 for an unknown command.
int ArgumentCount(const std::string& command);

extern const char* const UsageText;

} // namespace zeb::zebdb
