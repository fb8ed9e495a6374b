/*
 * Checks TRespData::ReconcileScores, which settles a record whose typed scale scores disagree with
 * its responses by asking, through the installed interaction, whether to erase one or the other.
 * Each test scripts the answers on a ScriptedInteraction before a ScopedInteraction installs it.
 * It then inspects the questions recorded and whether the responses or the scores came back
 * erased. The cases pin which inputs ask nothing, the order in which the two questions alternate,
 * and that Cancel returns false with both inputs left as they were.
 */
#include "model/RespData.h"

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

using test::ScriptedInteraction;

// Ninety-six '3' answers; a reverse-keyed 1 counts 5 and a 5 counts 1, so a 3 scores 3 on every
// item whichever way it is keyed.
const std::string AllThrees(96, '3');
// All '*', the filler Clear puts in every response byte, so it holds no answer at all.
const std::string NoAnswers(96, '*');
// What 96 responses "3" score whatever the key.
const TScaleValues ScoresOfAllThrees{{48, 48, 48, 48, 48, 48, 105, 288}};
// Differs from ScoresOfAllThrees at the first and the last index, so a comparison with the scored
// AllThrees always finds a mismatch.
const TScaleValues Mismatched{{40, 48, 48, 48, 48, 48, 105, 280}};

// Questions must carry these exact texts; help context 3052 goes with EraseScales and 3053 with
// EraseResponses in the checks below.
const char* const EraseScales = "Scale scores and responses do not match. Erase scale scores?";
const char* const EraseResponses = "Scale scores and responses do not match. Erase responses?";

// Cases where ReconcileScores must return true without a question and leave both inputs untouched:
// one side has nothing to compare, or the two agree.
TEST(ReconcileScores, NothingToSettleAsksNothing)
{
    TScaleValues none;
    TScaleValues negative;
    negative.Fill(-3);
    std::string oneItemMissing = AllThrees;
    // A blank is a missing item, so this leaves 95 answers of '3'.
    oneItemMissing[0] = ' ';

    const struct {
        const char* what;
        std::string responses;
        TScaleValues scores;
    } cases[] = {
        {"no scale scores", AllThrees, none},
        {"only negative scale scores", AllThrees, negative},
        {"no answers", NoAnswers, Mismatched},
        {"scores equal the scored responses", AllThrees, ScoresOfAllThrees},
        // Compared with the prorated scores, so one missing item still matches.
        {"equal after proration", oneItemMissing, ScoresOfAllThrees},
    };
    for (const auto& c : cases) {
        // A fresh interaction for each case, so the recorded messages belong to that case alone.
        ScriptedInteraction ui;
        ScopedInteraction scope(ui);
        std::string responses = c.responses;
        TScaleValues scores = c.scores;
        EXPECT_TRUE(TRespData::ReconcileScores(responses, scores)) << c.what;
        EXPECT_TRUE(ui.Messages().empty()) << c.what;
        EXPECT_EQ(responses, c.responses) << c.what;
        EXPECT_EQ(scores, c.scores) << c.what;
    }
}

// After No to the erase-scores question the erase-responses question follows, and No to that one
// starts over with the first, until Yes or Cancel ends it.
TEST(ReconcileScores, QuestionsAndAnswers)
{
    using R = MessageResult;
    const struct {
        const char* what;
        std::vector<R> answers;
        bool result;
        std::vector<int> helpContexts; // of the questions asked, in order
        bool scoresErased;
        bool responsesErased;
    } cases[] = {
        {"Yes erases the scale scores", {R::Yes}, true, {3052}, true, false},
        {"Cancel at the first question", {R::Cancel}, false, {3052}, false, false},
        {"No then Yes erases the responses", {R::No, R::Yes}, true, {3052, 3053}, false, true},
        {"No then Cancel", {R::No, R::Cancel}, false, {3052, 3053}, false, false},
        {"No twice asks the first question again", {R::No, R::No, R::Cancel}, false, {3052, 3053, 3052}, false, false},
        {"No twice, then Yes", {R::No, R::No, R::Yes}, true, {3052, 3053, 3052}, true, false},
        {"No twice, then No and Yes", {R::No, R::No, R::No, R::Yes}, true, {3052, 3053, 3052, 3053}, false, true},
    };
    for (const auto& c : cases) {
        ScriptedInteraction ui;
        for (R answer : c.answers)
            ui.Answer(answer);
        ScopedInteraction scope(ui);
        std::string responses = AllThrees;
        TScaleValues scores = Mismatched;

        EXPECT_EQ(TRespData::ReconcileScores(responses, scores), c.result) << c.what;

        // Every scripted answer must be consumed, and no question may be asked beyond the script.
        EXPECT_TRUE(ui.ScriptUsedUp()) << c.what;
        EXPECT_EQ(ui.Unscripted(), 0) << c.what;
        ASSERT_EQ(ui.Messages().size(), c.helpContexts.size()) << c.what;
        for (std::size_t i = 0; i < c.helpContexts.size(); ++i) {
            const MessageRequest& m = ui.Messages()[i];
            EXPECT_EQ(m.type, MessageType::Error) << c.what;
            // Every question is an error box offering Yes, No, Cancel and Help.
            EXPECT_EQ(m.buttons, unsigned(ButtonYes | ButtonNo | ButtonCancel | ButtonHelp)) << c.what;
            EXPECT_EQ(m.helpContext, c.helpContexts[i]) << c.what;
            EXPECT_EQ(m.text, c.helpContexts[i] == 3052 ? EraseScales : EraseResponses) << c.what;
        }
        // Erased scale scores equal a default-constructed TScaleValues; erased responses equal
        // NoAnswers.
        EXPECT_EQ(scores, c.scoresErased ? TScaleValues{} : Mismatched) << c.what;
        EXPECT_EQ(responses, c.responsesErased ? NoAnswers : AllThrees) << c.what;
    }
}

TEST(ReconcileScores, UnattendedRunErasesTheScaleScores)
{
    // Without an installed interaction every question takes its default button (Yes).
    std::string responses = AllThrees;
    TScaleValues scores = Mismatched;
    // Returns true as though Yes were given to the first question, so only the scores are erased.
    EXPECT_TRUE(TRespData::ReconcileScores(responses, scores));
    EXPECT_EQ(scores, TScaleValues{});
    EXPECT_EQ(responses, AllThrees);
}

} // namespace
} // namespace zeb
