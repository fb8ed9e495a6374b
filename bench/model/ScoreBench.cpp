// Scoring speed: nanoseconds per respondent scored from responses, the way a report run or an
// export scores (a new scorer per respondent, attach, score), against an anchor measured in the
// same run: summing the values of the 96 responses of the same respondents, the least any
// scoring must do.

#include "model/ZEBScoreResp.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zeb;

// Respondents with answers "1".."5" and now and then a blank or "*", so that proration runs.
const std::vector<TRespData>& Respondents()
{
    static const std::vector<TRespData> respondents = [] {
        std::mt19937 rng(42);
        std::vector<TRespData> list(256);
        for (TRespData& r : list) {
            std::string responses(96, '3');
            for (char& c : responses) {
                const unsigned roll = rng() % 100;
                c = roll < 3 ? '*' : roll < 4 ? ' ' : static_cast<char>('1' + rng() % 5);
            }
            r.Responses = responses;
        }
        return list;
    }();
    return respondents;
}

void BM_ScoreNewScorerPerRespondent(benchmark::State& state)
{
    std::vector<TRespData> respondents = Respondents();
    std::size_t i = 0;
    for (auto _ : state) {
        TZEBScoreResp scorer;
        scorer.Attach(respondents[i++ % respondents.size()]);
        scorer.Score();
        benchmark::DoNotOptimize(scorer.CombinedPercentile);
        benchmark::DoNotOptimize(scorer.PercentScorable);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ScoreReusedScorer(benchmark::State& state)
{
    std::vector<TRespData> respondents = Respondents();
    TZEBScoreResp scorer;
    std::size_t i = 0;
    for (auto _ : state) {
        scorer.Attach(respondents[i++ % respondents.size()]);
        scorer.Score();
        benchmark::DoNotOptimize(scorer.CombinedPercentile);
        benchmark::DoNotOptimize(scorer.PercentScorable);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AnchorSumOf96Responses(benchmark::State& state)
{
    const std::vector<TRespData>& respondents = Respondents();
    std::size_t i = 0;
    for (auto _ : state) {
        const TRespData& r = respondents[i++ % respondents.size()];
        int sum = 0;
        for (int item = 1; item <= ItemCount; ++item)
            sum += TRespData::ResponseValue(r.Responses[item]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ScoreNewScorerPerRespondent)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ScoreReusedScorer)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AnchorSumOf96Responses)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    // CPU time rather than wall time: the machine is shared.
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    const double perRespondent = reporter.CpuTime("BM_ScoreNewScorerPerRespondent");
    const double reused = reporter.CpuTime("BM_ScoreReusedScorer");
    const double anchor = reporter.CpuTime("BM_AnchorSumOf96Responses");
    if (zeb::bench::BothMeasured(perRespondent, anchor)) {
        std::printf("\nscore from responses, new scorer per respondent: %.1f ns/respondent\n", perRespondent);
        if (reused > 0)
            std::printf("score from responses, one scorer reused:         %.1f ns/respondent\n", reused);
        std::printf("anchor, sum of 96 response values:               %.1f ns/respondent\n", anchor);
        std::printf("ratio (scoring / anchor):                        %.1f\n", perRespondent / anchor);
    }
    return 0;
}
