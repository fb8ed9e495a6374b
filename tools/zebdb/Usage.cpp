/*
 * Turns the words after the program name into a CommandLine and holds the help text.
 * ParseCommandLine reads options until a lone "--"; the first other word becomes the command and
 * the rest its arguments, so options may also follow the command. Then ArgumentCount checks the
 * command and how many arguments it got. A help request skips these checks.
 */
#include "Usage.h"

#include <charconv>

namespace zeb::zebdb {

const char* const UsageText =
    "Usage: zebdb [options] COMMAND DATABASE [FILE | ID]\n"
    "\n"
    "Works on a respondent database (DATABASE.DAT with its .IX and .DIA files) through the same\n"
    "store as the program, so it may run while workstations have the database open.\n"
    "\n"
    "Commands:\n"
    "  create DB          create a new, empty respondent database\n"
    "  import DB FILE     add every respondent of FILE as a new respondent; the extension gives\n"
    "                     the format: .CSV comma-delimited, .TAB tab-delimited, .TXT fixed-format\n"
    "                     (a name without an extension gets .CSV). Files are Windows-1252 text,\n"
    "                     or UTF-8 when they begin with a byte order mark\n"
    "  export DB FILE     write every respondent with their scores to FILE, format as for import\n"
    "  list DB            one line per respondent: identifier and name\n"
    "  stat DB            data file header, index key header and coordination state\n"
    "  check DB           verify the database files; prints each problem found\n"
    "  rebuild DB         rebuild the data file and the index (identifiers are renumbered)\n"
    "  dump DB ID         every field of the respondent with identifier ID\n"
    "  delete DB ID       delete the respondent with identifier ID\n"
    "\n"
    "A database name without an extension gets .DAT.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this text\n"
    "  -q, --quiet        no progress bar (it is shown only when standard error is a terminal)\n"
    "  --wait=SECONDS     how long to keep retrying when another workstation holds a lock\n"
    "                     (default 30)\n"
    "\n"
    "Exit codes: 0 done; 1 check found problems, or import found no respondent to import;\n"
    "2 wrong command line; 3 the operation failed.\n";

// Counts include the database name: "import" needs DB and FILE, so 2.
int ArgumentCount(const std::string& command)
{
    if (command == "create" || command == "list" || command == "stat" || command == "check" || command == "rebuild")
        return 1;
    if (command == "import" || command == "export" || command == "dump" || command == "delete")
        return 2;
    return -1;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error)
{
    // After "--", every word counts as the command or an argument, even one such as "-q".
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            line.help = true;
        } else if (!optionsEnded && (arg == "-q" || arg == "--quiet")) {
            line.quiet = true;
        } else if (!optionsEnded && (arg == "-v" || arg == "--verbose")) {
            line.verbose = true;
        } else if (!optionsEnded && arg.rfind("--wait=", 0) == 0) {
            // Skips the seven characters of "--wait=", so "--wait=45" leaves "45".
            const std::string value = arg.substr(7);
            int seconds = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The whole value must parse: "30s" stops early, an empty value or one too large for
            // an int sets ec, and "-5" parses but is refused. "--wait=0" is allowed. When the
            // option is repeated, the last one wins.
            if (ec != std::errc() || end != value.data() + value.size() || seconds < 0) {
                error = "--wait needs a number of seconds";
                return false;
            }
            line.lockWaitSeconds = seconds;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Only reached for words of two or more characters, so a lone "-" falls through to the
            // command or its arguments.
            error = "unknown option " + arg;
            return false;
        } else if (line.command.empty()) {
            line.command = arg;
        } else {
            line.arguments.push_back(arg);
        }
    }
    // With help asked for, a missing or unknown command is not an error.
    if (line.help)
        return true;
    if (line.command.empty()) {
        error = "no command given";
        return false;
    }
    const int count = ArgumentCount(line.command);
    if (count < 0) {
        error = "unknown command " + line.command;
        return false;
    }
    // A wrong count names what the command takes, e.g. "dump db" gives "dump takes a database name
    // and an identifier".
    if (static_cast<int>(line.arguments.size()) != count) {
        error = line.command + " takes " + (count == 1 ? "a database name" : "a database name and " +
                std::string(line.command == "import" || line.command == "export" ? "a file name" : "an identifier"));
        return false;
    }
    return true;
}

} // namespace zeb::zebdb
