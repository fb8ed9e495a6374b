#pragma once
// What the benchmark programs share: running the registered benchmarks while keeping each one's
// time per iteration, so that a program can print its ratio against the anchor measured in the
// same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zeb::bench {

// Keeps the CPU and the real time per iteration of every benchmark that ran without error, in
// the benchmark's time unit; with repetitions, the median of them. A benchmark is named as it
// was registered, with its argument when it has one: "BM_EngineAdd/0", "BM_ScoreReusedScorer".
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Times times{run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(), {}};
            for (const auto& [counter, value] : run.counters)
                times.counters[counter] = value.value;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = times;
            else if (run.run_type == Run::RT_Iteration)
                m_iterations[name] = times;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The times of a benchmark; -1 when it did not run or failed.
    double CpuTime(const std::string& name) const { return Find(name).cpu; }
    double RealTime(const std::string& name) const { return Find(name).real; }
    // A counter the benchmark set (its median with repetitions); -1 when there is none.
    double Counter(const std::string& name, const std::string& counter) const
    {
        const Times times = Find(name);
        auto it = times.counters.find(counter);
        return it == times.counters.end() ? -1 : it->second;
    }

private:
    struct Times {
        double cpu = -1;
        double real = -1;
        std::map<std::string, double> counters;
    };

    Times Find(const std::string& name) const
    {
        if (auto it = m_medians.find(name); it != m_medians.end())
            return it->second;
        if (auto it = m_iterations.find(name); it != m_iterations.end())
            return it->second;
        return {};
    }

    std::map<std::string, Times> m_medians;
    std::map<std::string, Times> m_iterations;
};

// Reads the benchmark options of the command line and runs the benchmarks they select through
// `reporter`. False, after saying so, when the command line holds anything else.
inline bool RunBenchmarks(int& argc, char** argv, TimesReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// Both times measured, so that a ratio can be printed.
inline bool BothMeasured(double value, double anchor) { return value > 0 && anchor > 0; }

} // namespace zeb::bench
