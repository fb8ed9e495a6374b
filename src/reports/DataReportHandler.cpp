/*
 * Writes the Data report one step per call: NextStep hands WriteStep to the base class's
 * PerformStep, and every value goes out through Line as one plain "KEY = value" paragraph, for
 * example "AGE = 42". Whether a step writes anything depends on ScoredFromScaleScores and, for the
 * score lines, on the missing-response settings.
 */
#include "reports/DataReportHandler.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"

namespace zeb {

namespace {

constexpr int ResponseLines = 6;
constexpr int ResponsesPerLine = 16;
// MissingResponses: the question is asked on screen; 0 says so in the report file.
constexpr uint32_t WarnOnScreen = 1;

// Writes values[1] to values[ScaleCount] separated by commas with no spaces; index 0 is never
// written.
std::string Joined(const TScaleValues& values)
{
    std::string text;
    for (int index = 1; index <= ScaleCount; ++index) {
        if (index > 1)
            text += ',';
        text += std::to_string(values[index]);
    }
    return text;
}

} // namespace

bool TDataReportHandler::NextStep()
{
    return PerformStep(LastStep, ProgressDivisor, [this](int32_t step) { WriteStep(step); });
}

void TDataReportHandler::Line(const std::string& key, const std::string& value)
{
    Writer().WriteText(key + " = " + value, 0, true, StylePlain);
}

void TDataReportHandler::WriteStep(int32_t step)
{
    ReportWriter& w = Writer();
    const TRespData& r = *Respondent;
    const TZEBScoreResp& s = *Scores;
    const bool fromResponses = !ScoredFromScaleScores();
    switch (step) {
    case 0:
        w.MoveToEnd();
        if (w.CursorPosition() > 0)
            w.PageBreak();
        break;
    case 1:
        w.ResetParagraph();
        Line("LNM", r.LastName.Str());
        Line("FNM", r.FirstName.Str());
        Line("MNM", r.MiddleName.Str());
        Line("IDN", r.IDNumber.Str());
        Line("SEX", GenderText(r.Gender.View()));
        Line("AGE", std::to_string(r.Age));
        break;
    case 2:
        if (fromResponses) {
            // Each response exactly as stored, whatever the character.
            for (int line = 0; line < ResponseLines; ++line) {
                std::string values;
                for (int k = 1; k <= ResponsesPerLine; ++k) {
                    if (k > 1)
                        values += ", ";
                    values += r.Responses[line * ResponsesPerLine + k];
                }
                const std::string key = "R0" + std::to_string(line + 1);
                Line(key, values);
            }
        }
        break;
    case 3: {
        const TDefaults& settings = ReportSettings();
        // With typed scores the lines always appear. From responses they appear only when
        // MissingCount is at most MaxMissingItems, or when the setting is WarnOnScreen. For
        // example, with MaxMissingItems 5, MissingCount 7 and MissingResponses 0, all three lines
        // are left out.
        if (!fromResponses || settings.MaxMissingItems >= s.MissingCount || settings.MissingResponses == WarnOnScreen) {
            const bool male = r.Gender == "M";
            Line("RAW", Joined(s.RawScores));
            Line("TSC", Joined(male ? s.MaleT : s.FemaleT));
            Line("PCT", Joined(male ? s.MalePercentile : s.FemalePercentile));
        }
        break;
    }
    case 4:
        if (fromResponses) {
            Line("MIS", std::to_string(s.MissingCount));
            Line("PSC", std::to_string(s.PercentScorable));
        }
        break;
    case 5:
        Repaint();
        break;
    }
}

} // namespace zeb
