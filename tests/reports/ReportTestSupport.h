#pragma once
// What the report handler tests share: reading the recorded calls, and a fixture with a scored
// respondent, settings and a recording writer.

#include "RecordingWriter.h"

#include "reports/ReportHandler.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"

#include "FixedTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::test {

inline std::string Repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline int Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The texts written, in order (the first argument of every WriteText).
inline std::vector<std::string> Texts(const std::vector<std::string>& calls)
{
    std::vector<std::string> texts;
    for (const std::string& call : calls)
        if (call.rfind("WriteText(\"", 0) == 0)
            texts.push_back(call.substr(11, call.rfind("\",") - 11));
    return texts;
}

inline bool Contains(const std::vector<std::string>& texts, std::string_view part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

// Ada N Okafor, female, 41, every item answered "3"; report font 11 points, language 0, on
// 5 March 2007.
class ReportFixture : public ::testing::Test {
protected:
    ReportFixture()
    {
        settings.OutputFont.Size = 11;
        settings.ReportLanguage = 0;
        settings.MaxMissingItems = 10;
        settings.MissingResponses = 1;
        record.LastName = "Okafor";
        record.FirstName = "Ada";
        record.MiddleName = "N";
        record.IDNumber = "  4711 ";
        record.Gender = "F";
        record.Age = 41;
        record.Responses = Repeat("3", ItemCount);
    }

    // Scores the record and attaches it to the handler.
    void Attach(TReportHandler& handler)
    {
        scorer.Attach(record);
        scorer.Score();
        handler.Attach(record, scorer, settings);
    }

    // Steps a handler to its end; the calls it made.
    std::vector<std::string> Run(TReportHandler& handler)
    {
        writer.Calls.clear();
        int steps = 0;
        while (!handler.NextStep())
            EXPECT_LT(++steps, 100) << "the report never ends";
        EXPECT_TRUE(handler.NextStep()) << "a finished report stays finished";
        return writer.Calls;
    }

    ClockGuard clock{LocalMoment(2007, 3, 5, 10, 0)};
    TDefaults settings;
    TRespData record;
    TZEBScoreResp scorer;
    RecordingWriter writer;
};

} // namespace zeb::test
