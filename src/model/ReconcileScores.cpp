// TRespData::ReconcileScores: the questions asked when a respondent holds both responses and
// typed scale scores that disagree. Kept apart from RespData.cpp because it needs the scorer.

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Interaction.h"

namespace zeb {
namespace {

constexpr int EraseScaleScoresHelp = 3052;
constexpr int EraseResponsesHelp = 3053;
constexpr unsigned QuestionButtons = ButtonYes | ButtonNo | ButtonCancel | ButtonHelp;

MessageResult Ask(const char* text, int helpContext)
{
    return CurrentInteraction().ShowMessage({MessageType::Error, text, QuestionButtons, helpContext, {}});
}

} // namespace

bool TRespData::ReconcileScores(std::string& responses, TScaleValues& scaleScores)
{
    for (;;) {
        if (!HasResponses(responses) || !HasScaleScores(scaleScores))
            return true;
        TZEBScoreResp scorer;
        TScaleValues scored;
        scorer.ScoreResponses(responses, scored);
        if (!ScaleScoresDiffer(scored, scaleScores))
            return true;

        const MessageResult eraseScores =
            Ask("Scale scores and responses do not match. Erase scale scores?", EraseScaleScoresHelp);
        if (eraseScores == MessageResult::Yes) {
            scaleScores.Fill(0);
            continue;
        }
        if (eraseScores != MessageResult::No)
            return false; // Cancel, or the box closed without an answer

        const MessageResult eraseResponses =
            Ask("Scale scores and responses do not match. Erase responses?", EraseResponsesHelp);
        if (eraseResponses == MessageResult::Yes) {
            responses.assign(ItemCount, NoResponse);
            continue;
        }
        if (eraseResponses != MessageResult::No)
            return false;
        // No to both: ask the first question again.
    }
}

} // namespace zeb
