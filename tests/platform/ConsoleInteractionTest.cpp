// The interaction of a run without a display: every message a line on the error stream, answered
// with its dialog's default button; errors reach the hook that ends the run.

#include "platform/ConsoleInteraction.h"

#include "platform/Clock.h"
#include "platform/HelpContexts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zeb {
namespace {

TEST(ConsoleInteraction, MessagesBecomeLinesWithoutTheirNumberPrefix)
{
    const struct {
        MessageRequest request;
        MessageResult answer;
        const char* line;
    } cases[] = {
        {{MessageType::Error, "Error 2532: Unable to open X", ButtonOk | ButtonHelp, 500, {}}, MessageResult::Ok,
         "Error 2532: Unable to open X\n"},
        {{MessageType::Error, "2543|Save Error: /x/KORVAZEB.INI", ButtonCancel, 2543, {}}, MessageResult::Cancel,
         "Error: Save Error: /x/KORVAZEB.INI\n"},
        {{MessageType::Warning, "Output window has been modified. Do you wish to save Untitled?",
          ButtonYes | ButtonNo | ButtonCancel, 0, {}},
         MessageResult::Yes, "Warning: Output window has been modified. Do you wish to save Untitled? (answered Yes)\n"},
        {{MessageType::Information, "3 reports written.", ButtonOk, 0, {}}, MessageResult::Ok,
         "Information: 3 reports written.\n"},
        {{MessageType::Confirmation, "Replace this occurence?", ButtonYes | ButtonNo | ButtonCancel | ButtonAll, 0, {}},
         MessageResult::Yes, "Confirm: Replace this occurence? (answered Yes)\n"},
        {{MessageType::Plain, "Please wait", ButtonOk, 0, "Administration"}, MessageResult::Ok,
         "Administration: Please wait\n"},
        // A bar that does not follow a number is part of the text.
        {{MessageType::Error, "Unable to open a|b", ButtonOk, 0, {}}, MessageResult::Ok, "Error: Unable to open a|b\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        ConsoleInteraction console(out);
        EXPECT_EQ(console.ShowMessage(c.request), c.answer);
        EXPECT_EQ(out.str(), c.line);
    }
}

TEST(ConsoleInteraction, EachErrorReachesTheHook)
{
    std::ostringstream out;
    ConsoleInteraction console(out);
    int hooked = 0;
    console.SetErrorHook([&hooked] { ++hooked; });
    ShowMessage(MessageType::Warning, "careful", ButtonOk);
    console.ShowMessage({MessageType::Warning, "careful", ButtonOk, 0, {}});
    console.ShowMessage({MessageType::Error, "broken", ButtonOk, 0, {}});
    console.ShowMessage({MessageType::Error, "broken again", ButtonOk, 0, {}});
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(console.Errors(), 2);
}

// A lock another workstation holds is waited for, without counting as a failure, until the same
// "Try again?" has been coming back for the wait limit; then the run gives up with an error.
TEST(ConsoleInteraction, LockQuestionsAreAnsweredYesUntilTheWaitRunsOut)
{
    FixedClock clock(1'000'000);
    SetClock(&clock);
    std::ostringstream out;
    ConsoleInteraction console(out);
    int hooked = 0;
    console.SetErrorHook([&hooked] { ++hooked; });
    const MessageRequest locked{MessageType::Error, "DB.DAT is locked by another workstation. Try again?",
                                ButtonYes | ButtonNo | ButtonHelp, help::TableLocked, {}};

    // One wait that ends in time, then a new one after a pause: both start their own limit.
    for (int second = 0; second < ConsoleInteraction::LockWait; second += 3) {
        clock.Set(1'000'000 + second);
        EXPECT_EQ(console.ShowMessage(locked), MessageResult::Yes) << second;
    }
    clock.Set(1'000'000 + 100);
    EXPECT_EQ(console.ShowMessage(locked), MessageResult::Yes);
    EXPECT_EQ(hooked, 0);

    // The second wait runs out.
    for (int second = 3; second < ConsoleInteraction::LockWait; second += 3) {
        clock.Set(1'000'000 + 100 + second);
        EXPECT_EQ(console.ShowMessage(locked), MessageResult::Yes) << second;
    }
    clock.Set(1'000'000 + 100 + ConsoleInteraction::LockWait);
    EXPECT_EQ(console.ShowMessage(locked), MessageResult::No);
    EXPECT_EQ(hooked, 1);
    EXPECT_NE(out.str().find("Try again? (answered No: no workstation let go within 30 s)\n"), std::string::npos);

    // Another error with Yes and No is no lock question: answered as any box, and an error.
    const MessageRequest other{MessageType::Error, "Erase the scale scores?", ButtonYes | ButtonNo, 2121, {}};
    EXPECT_EQ(console.ShowMessage(other), MessageResult::Yes);
    EXPECT_EQ(hooked, 2);
    SetClock(nullptr);
}

TEST(ConsoleInteraction, FileChoicesTakeWhatEnterWouldAccept)
{
    std::ostringstream out;
    ConsoleInteraction console(out);
    FileRequest save;
    save.mode = FileRequest::Mode::Save;
    save.title = "Save output";
    save.folder = "/reports";
    save.fileName = "Untitled";
    save.defaultExtension = "RTF";
    EXPECT_EQ(console.ChooseFile(save), std::optional<std::string>("/reports/Untitled.RTF"));
    save.fileName = "/elsewhere/kept.txt";
    EXPECT_EQ(console.ChooseFile(save), std::optional<std::string>("/elsewhere/kept.txt"));

    FileRequest open;
    open.title = "Import Data";
    open.folder = "/imports";
    open.mustExist = true;
    EXPECT_EQ(console.ChooseFile(open), std::nullopt);
    EXPECT_EQ(console.ChooseFolder("Output folder", "/x"), std::nullopt);
    EXPECT_EQ(out.str(), "Save output: /reports/Untitled.RTF\nSave output: /elsewhere/kept.txt\n"
                         "Import Data: no file chosen (no display)\nOutput folder: no folder chosen (no display)\n");
    EXPECT_EQ(console.Errors(), 0);
}

} // namespace
} // namespace zeb
