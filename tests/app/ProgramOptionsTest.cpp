// What the program decides before any window: --help and --version, and whether it may run
// without a display.

#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace zeb {
namespace {

// The first element is the program file and is never read as an option; "--help" or "-h" counts at
// any later position, even after other switches, while a switch that only contains "help" in its
// file name stays a normal run.
TEST(ProgramOptions, HelpAndVersionAnywhereOnTheLine)
{
    EXPECT_EQ(ReadProgramOption({"zeb", "/XA", "--help"}), ProgramOption::Help);
    EXPECT_EQ(ReadProgramOption({"zeb", "-h"}), ProgramOption::Help);
    EXPECT_EQ(ReadProgramOption({"zeb", "--version"}), ProgramOption::Version);
    EXPECT_EQ(ReadProgramOption({"--help"}), ProgramOption::Run); // the program file itself
    EXPECT_EQ(ReadProgramOption({"zeb", "/DOhelp.DAT"}), ProgramOption::Run);
}

TEST(ProgramOptions, DisplayChoice)
{
    // Each case pairs an environment and arguments with the expected choice: a display that is
    // missing or does not answer starts on the offscreen platform only with /XA, in either letter
    // case, and a display-less platform asked for by variable or by -platform is Unattended with
    // /XA and Missing without it.
    const struct {
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        DisplayChoice choice;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, {"zeb"}, DisplayChoice::Display},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"zeb"}, DisplayChoice::Display},
        {{}, {"zeb"}, DisplayChoice::Missing},
        {{}, {"zeb", "/xa"}, DisplayChoice::UseOffscreen},
        {{{"DISPLAY", ":7"}}, {"zeb"}, DisplayChoice::Missing}, // a display that does not answer
        {{{"DISPLAY", ":7"}}, {"zeb", "/XA"}, DisplayChoice::UseOffscreen},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, {"zeb"}, DisplayChoice::Missing},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"zeb", "/XA"}, DisplayChoice::Unattended},
        {{{"DISPLAY", ":0"}}, {"zeb", "-platform", "minimal", "/XA"}, DisplayChoice::Unattended},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {"zeb", "/XA"}, DisplayChoice::Missing},
        {{{"QT_QPA_PLATFORM", "xcb:nomitshm"}, {"DISPLAY", ":0"}}, {"zeb"}, DisplayChoice::Display},
        {{{"QT_QPA_PLATFORM", "vnc"}}, {"zeb"}, DisplayChoice::Display},
    };
    for (const auto& c : cases) {
        // An unset name reads as an empty string, so unset and empty variables look the same to
        // ChooseDisplay.
        const auto environment = [&c](const char* name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::string() : it->second;
        };
        // Only ":0" answers here, so ":7" plays a dead display without any real X server.
        const auto answers = [](const std::string& display) { return display == ":0"; };
        // The last argument is printed to tell a failing case apart.
        EXPECT_EQ(ChooseDisplay(c.arguments, environment, answers), c.choice) << c.arguments.back();
    }
}

TEST(ProgramOptions, ADisplayNobodyListensOnDoesNotAnswer)
{
    // Nothing listens on a free local display number, and a name that is not a display cannot
    // answer; a display on another host counts as answering.
    EXPECT_FALSE(LocalXDisplayAnswers(":59999"));
    EXPECT_FALSE(LocalXDisplayAnswers("not a display"));
    EXPECT_TRUE(LocalXDisplayAnswers("otherhost:0"));
}

} // namespace
} // namespace zeb
