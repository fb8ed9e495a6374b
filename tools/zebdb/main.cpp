// zebdb: the respondent database from the command line, for administrators and scripts.
// See Usage.cpp for the commands; every command works through the program's own respondent
// store (network and safe mode), so it can run while workstations have the database open.

#include "Commands.h"
#include "ToolInteraction.h"
#include "Usage.h"

#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// A numbered error as the program shows it ("Error 3526: Unknown import file type"), with the
// system's reason when a file-system failure lies behind it.
std::string Describe(const zeb::ZebError& error)
{
    const zeb::NumberedMessage parts = zeb::SplitNumberedMessage(error.what());
    std::string text = parts.numberText.empty() ? parts.text : "Error " + parts.numberText + ": " + parts.text;
    if (error.SystemError() != 0)
        text += std::string(": ") + std::strerror(error.SystemError());
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zeb::zebdb;
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        std::fprintf(stderr, "zebdb: %s\nTry 'zebdb --help' for more information.\n", error.c_str());
        return ExitUsage;
    }
    if (line.help) {
        std::fputs(UsageText, stdout);
        return ExitOk;
    }

    ToolInteraction interaction{std::chrono::seconds(line.lockWaitSeconds)};
    zeb::ScopedInteraction scoped(interaction);
    try {
        return RunCommand(line, interaction);
    } catch (const zeb::SilentAbort&) {
        std::fprintf(stderr, "zebdb: %s\n",
                     interaction.GaveUp() ? "another workstation kept the database locked; nothing more was done"
                                          : "stopped");
    } catch (const zeb::ZebError& e) {
        std::fprintf(stderr, "zebdb: %s\n", Describe(e).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zebdb: %s\n", e.what());
    }
    return ExitFailed;
}
