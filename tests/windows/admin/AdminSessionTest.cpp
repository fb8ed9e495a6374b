// The administration script and its session, without a display: small scripts driven through
// the window's buttons as a respondent would press them.

#include "Process.h"

#include "windows/AdminSession.h"
#include "windows/AdminScript.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// A session on a script with three items, its errors collected.
struct Respondent {
    // The defaults fit ThreeItems: three items, with a blank in each answer position so that no
    // item starts answered.
    explicit Respondent(const std::string& script, const std::string& answers = "   ", int itemCount = 3)
    {
        session.SetScript(TAdminScript(test::TextLines(script)));
        session.SetItemCount(itemCount);
        session.SetAnswers(answers);
        // The handler captures this, so errors always land in this object's vector; a copied or
        // moved Respondent would still report into the original.
        session.SetErrorHandler([this](const std::string& message) { errors.push_back(message); });
    }

    // Presses buttons: '1'..'5' a choice, '>' Next, '<' Back, '?' Help or OK. Returns true when
    // a press asked the window to close; `refused` counts the Next presses that were refused.
    bool Press(const std::string& keys)
    {
        bool close = false;
        for (const char key : keys) {
            if (key >= '1' && key <= '5') {
                // Subtracting '0' turns the key into the choice number, so '3' presses choice 3.
                session.ChoiceButtonClick(key - '0');
            } else if (key == '>') {
                bool unanswered = false;
                // The click comes before `|| close`, so every Next press reaches the session even
                // after an earlier press asked to close, and close stays true once it is set.
                close = session.RightButtonClick(&unanswered) == TAdminSession::Outcome::Close || close;
                // unanswered starts false for each press, so refused grows by one for each refused
                // Next and not for each key.
                refused += unanswered ? 1 : 0;
            } else if (key == '<') {
                close = session.LeftButtonClick() == TAdminSession::Outcome::Close || close;
            } else if (key == '?') {
                // Any other character matches no branch and is skipped, so a blank in the keys
                // does nothing.
                session.MiddleButtonClick();
            }
        }
        return close;
    }

    // A reference comes back, so a caller that holds it sees the screen change with later presses.
    const TAdminScreen& Screen() const { return session.Screen(); }

    TAdminSession session;
    std::vector<std::string> errors;
    int refused = 0;
};

// The line before @#1 is the closing section, and @D1 in it fills the first done line. Step 1's
// @IL has no text, step 2 gives the back button a caption and step 3 leaves it alone, which the
// back-button test relies on.
const std::string ThreeItems = "Closing notes are not commands\n"
                               "@D1All done\n"
                               "@#1\n"
                               "@IETitle|Choose an answer|&Continue\n"
                               "@IL\n"
                               "@IN1\n"
                               "@IQFirst\n"
                               "@#2\n"
                               "@IL< &Back\n"
                               "@IN2\n"
                               "@IQSecond\n"
                               "@#3\n"
                               "@IN3\n"
                               "@IQThird\n";

TEST(AdminScriptTest, CommandsSplitIntoGroupTargetAndText)
{
    struct Case {
        const char* line;
        bool command;
        char group;
        char target;
        const char* text;
    };
    // The cases show the rules: group and target come back upper case, and the text keeps its
    // leading blank. Group C takes no target, so its text starts right after the letter. The '@'
    // must open the line and be followed by a group.
    const Case cases[] = {
        {"@CCaption", true, 'C', 0, "Caption"},
        {"@C", true, 'C', 0, ""},
        {"@IQA question", true, 'I', 'Q', "A question"},
        {"@IL", true, 'I', 'L', ""},
        {"@iq lower case", true, 'I', 'Q', " lower case"},
        {"@H8last", true, 'H', '8', "last"},
        {"@", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"Note @IQ", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto command = ParseAdminCommand(c.line);
        // ASSERT ends the case on a mismatch, so the checks below never dereference an empty
        // result.
        ASSERT_EQ(command.has_value(), c.command);
        if (!command)
            continue;
        EXPECT_EQ(command->group, c.group);
        EXPECT_EQ(command->target, c.target);
        EXPECT_EQ(command->text, c.text);
    }
}

TEST(AdminScriptTest, MarkersAreWholeLinesAndBodiesEndAtAnyStepMark)
{
    const TAdminScript script(test::TextLines("closing 1\n"
                                    "closing 2\n"
                                    "@#1\n"
                                    "a\n"
                                    "text with @# inside\n"
                                    "b\n"
                                    "@#2 \n"
                                    "c\n"
                                    "@#3\n"
                                    "d\n"
                                    "@#3\n"
                                    "e\n"));
    EXPECT_EQ(script.ClosingSection().first, 0);
    EXPECT_EQ(script.ClosingSection().end, 2);
    ASSERT_TRUE(script.StepBody(1));
    EXPECT_EQ(script.StepBody(1)->first, 3);
    EXPECT_EQ(script.StepBody(1)->end, 4); // ends at the line with "@#" in its middle
    EXPECT_FALSE(script.StepBody(2));      // "@#2 " has a trailing blank
    ASSERT_TRUE(script.StepBody(3));
    EXPECT_EQ(script.StepBody(3)->first, 9); // the first of two equal markers
    EXPECT_FALSE(script.StepBody(0));
    // A script that opens with a marker has an empty closing section, with end 0.
    EXPECT_EQ(TAdminScript(test::TextLines("@#1\nx\n")).ClosingSection().end, 0);
}

// The paths through a script, each from the window opening on step 1.
struct PathCase {
    const char* name;
    std::string script;
    std::string answers;
    const char* keys;
    TAdminPage page;
    // The expected questionNumber on the screen, which can differ from the step, as on the closing
    // page.
    int question;
    int step;
    // Expected GetAnswers text, one character per item.
    const char* answersAfter;
    const char* error; // substring of the one error expected, or nullptr for none
    bool close;
};

class AdminPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(AdminPathTest, EndsWhereExpected)
{
    const PathCase& c = GetParam();
    Respondent run(c.script, c.answers);
    // Each case starts with RunStep(1), as the window does on opening. The first case shows that
    // this leaves the Help page up.
    run.session.RunStep(1);
    const bool close = run.Press(c.keys);
    EXPECT_EQ(run.Screen().page, c.page);
    EXPECT_EQ(run.Screen().questionNumber, c.question);
    EXPECT_EQ(run.session.CurrentStep(), c.step);
    EXPECT_EQ(run.session.GetAnswers(), c.answersAfter);
    EXPECT_EQ(close, c.close);
    if (c.error) {
        // When an error substring is given, exactly one message must have been reported.
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_NE(run.errors[0].find(c.error), std::string::npos) << run.errors[0];
    } else {
        // The streamed message is built only when the expectation fails, that is when errors is
        // not empty, so errors[0] exists then.
        EXPECT_TRUE(run.errors.empty()) << run.errors[0];
    }
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence of from is replaced.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Keys run left to right through Press. For example, in "?2>" the '?' leaves Help for item 1, the
// '2' picks choice 2 and the '>' moves to step 2, giving answers "2* ". In "?1>2>3>" the last Next
// goes past step 3 to step 4, the closing page.
const PathCase PathCases[] = {
    {"OpensOnHelpWithStepOneRun", ThreeItems, "   ", "", TAdminPage::Help, 1, 1, "*  ", nullptr, false},
    {"NextWithoutAnswerStays", ThreeItems, "   ", "?>", TAdminPage::Item, 1, 1, "*  ", nullptr, false},
    {"AnswerThenNextMoves", ThreeItems, "   ", "?2>", TAdminPage::Item, 2, 2, "2* ", nullptr, false},
    {"SecondClickTakesTheAnswerBack", ThreeItems, "   ", "?22>", TAdminPage::Item, 1, 1, "*  ", nullptr, false},
    {"StoredAnswerIsChosenAgain", ThreeItems, "4x ", "?>", TAdminPage::Item, 2, 2, "4* ", nullptr, false},
    {"PastTheLastStepShowsTheClosingPage", ThreeItems, "   ", "?1>2>3>", TAdminPage::Done, 3, 4, "123", nullptr,
     false},
    {"FinishedClosesTheClosingPage", ThreeItems, "   ", "?1>2>3>>", TAdminPage::Done, 3, 4, "123", nullptr, true},
    {"BackFromTheClosingPageShowsTheLastItem", ThreeItems, "   ", "?1>2>3><", TAdminPage::Item, 3, 3, "123",
     nullptr, false},
    {"BackGoesOneStepBackEachTime", ThreeItems, "   ", "?1>2><<", TAdminPage::Item, 1, 1, "12*", nullptr, false},
    {"BackFromStepOneEndsTheAdministration", ThreeItems, "   ", "<", TAdminPage::Item, 1, 1, "*  ",
     "3501|Unexpected end of administration.", true},
    {"MarkerWithTrailingBlankIsNotFound", Replace(ThreeItems, "@#2\n", "@#2 \n"), "   ", "?1>", TAdminPage::Item, 1,
     1, "1  ", "3501|Unexpected end of administration.", false},
    {"InNinetySevenShowsTheClosingPage", Replace(ThreeItems, "@IN2\n", "@IN97\n"), "   ", "?1>", TAdminPage::Done, 1,
     2, "1  ", nullptr, false},
    {"InThatIsNotANumberFailsTheStep", Replace(ThreeItems, "@IN2\n", "@INtwo\n"), "   ", "?1>", TAdminPage::Item, 1,
     2, "1  ", "'two' is not a valid item number", false},
    {"InZeroFailsTheStep", Replace(ThreeItems, "@IN2\n", "@IN0\n"), "   ", "?1>", TAdminPage::Item, 1, 2, "1  ",
     "no item 0", false},
};

// The generator uses each case's name as the test name, so the names must be unique and be valid
// test-name characters.
INSTANTIATE_TEST_SUITE_P(Paths, AdminPathTest, testing::ValuesIn(PathCases),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(AdminSessionTest, BackButtonHiddenByAnEmptyTextUntilALaterStepShowsIt)
{
    Respondent run(ThreeItems);
    run.session.RunStep(1);
    // Step 1's @IL has no text, which hides the back button.
    EXPECT_FALSE(run.Screen().itemLeft.Visible());
    run.Press("?1>");
    EXPECT_TRUE(run.Screen().itemLeft.Visible());
    EXPECT_EQ(run.Screen().itemLeft.caption, "< &Back");
    run.Press("2>");
    EXPECT_TRUE(run.Screen().itemLeft.Visible()); // step 3 leaves it as step 2 set it
    // Two Backs run step 1 again, and its empty @IL hides the button once more.
    run.Press("<<");
    EXPECT_FALSE(run.Screen().itemLeft.Visible());
}

TEST(AdminSessionTest, FailedStepKeepsWhatItSetUpBeforeTheError)
{
    // @IQSecond now comes before an invalid @IN, so step 2 shows its question before failing. The
    // number stays 1 from step 1, and the later @IQ never runs.
    Respondent run(Replace(ThreeItems, "@IN2\n@IQSecond\n", "@IQSecond\n@INtwo\n@IQNot reached\n"));
    run.session.RunStep(1);
    run.Press("?1>");
    EXPECT_EQ(run.Screen().question, "Second");
    EXPECT_EQ(run.Screen().questionNumber, 1);
    EXPECT_EQ(run.session.CurrentStep(), 2);
}

TEST(AdminSessionTest, EveryCommandReachesItsTarget)
{
    // Step 1 sets every target the checks below read: H1..H8 and HM for the Help page, I1..I5
    // captions and IV..IZ texts for the choices, and IE split on '|' into title, message and
    // button. The @X line belongs to an unknown group and is passed over.
    Respondent run("@D1Thanks\n@D2Press Finished\n@D3Bye\n"
            "@#1\n"
            "@CQuestionnaire\n"
            "@H1h1\n@H2h2\n@H3h3\n@H4h4\n@H5h5\n@H6h6\n@H7h7\n@H8h8\n@HM&Start\n"
            "@I1&A\n@I2&B\n@I3&C\n@I4&D\n@I5&E\n"
            "@IEOops|Pick one|&Go on\n"
            "@IIRead this\n"
            "@ILPrev\n@IMAbout\n@IRForward\n"
            "@IVv\n@IWw\n@IXx\n@IYy\n@IZz\n"
            "@IN2\n@IQQuestion two\n"
            "@X unknown groups are notes\n"
            "@#2\n"
            "@DL< &Back\n"
            "@DR\n"
            "@IN4\n",
            "   ");
    run.session.RunStep(1);
    // screen is a reference, so the checks after the press read the page that the press changed.
    const TAdminScreen& screen = run.Screen();
    EXPECT_EQ(screen.caption, "Questionnaire");
    EXPECT_EQ(screen.helpLines, (std::array<std::string, 8>{"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"}));
    EXPECT_EQ(screen.helpMiddle.caption, "&Start");
    EXPECT_EQ(screen.choiceCaptions, (std::array<std::string, 5>{"&A", "&B", "&C", "&D", "&E"}));
    EXPECT_EQ(screen.choiceTexts, (std::array<std::string, 5>{"v", "w", "x", "y", "z"}));
    EXPECT_EQ(run.session.Notice().title, "Oops");
    EXPECT_EQ(run.session.Notice().message, "Pick one");
    EXPECT_EQ(run.session.Notice().button, "&Go on");
    EXPECT_EQ(screen.instructions, "Read this");
    EXPECT_EQ(screen.itemLeft.caption, "Prev");
    EXPECT_EQ(screen.itemMiddle.caption, "About");
    EXPECT_EQ(screen.itemRight.caption, "Forward");
    EXPECT_EQ(screen.questionNumber, 2);
    EXPECT_EQ(screen.question, "Question two");
    // This is still true here because only step 2's empty @DR clears it and hides that button.
    EXPECT_TRUE(screen.doneRightIsDefault);

    // Next runs step 2, whose @IN4 leaves the session on the Done page.
    run.Press("?1>");
    EXPECT_EQ(screen.page, TAdminPage::Done);
    EXPECT_EQ(screen.doneLines, (std::array<std::string, 3>{"", "", ""})); // step 2 exists: no closing section
    EXPECT_TRUE(screen.doneLeft.Visible());
    EXPECT_FALSE(screen.doneRight.Visible());
    EXPECT_FALSE(screen.doneRightIsDefault);
    // Choice 1 went to item 2, the one shown with number 2, so it lands in the second position.
    EXPECT_EQ(run.session.GetAnswers(), " 1 ");
}

TEST(AdminSessionTest, ClosingSectionRunsWhenTheAdministrationMovesPastItsLastStep)
{
    Respondent run(ThreeItems);
    run.session.RunStep(1);
    run.Press("?1>2>3>");
    EXPECT_EQ(run.Screen().doneLines[0], "All done");
    // Help from the closing page is not offered, but the page rule still holds: |2 - 1| = 1.
    run.session.MiddleButtonClick();
    EXPECT_EQ(run.Screen().page, TAdminPage::Help);
}

} // namespace
} // namespace zeb
