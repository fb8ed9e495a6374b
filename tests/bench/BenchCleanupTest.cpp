// A benchmark removes what it made: the engine benchmark's tables (up to about 160 MB) live in
// a folder of its own under the temporary folder, which is gone when the program ends.

#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeb {
namespace {

TEST(Benchmarks, LeaveNothingInTheTemporaryFolder)
{
    test::TempDir temporary;
    test::ProcessOptions options;
    options.environment["TMPDIR"] = temporary.Path();
    options.timeoutSeconds = 300;
    // One short pass is enough to make the folder and its files.
    const test::ProcessResult run = test::RunProcess(test::BinPath("engine_bench"),
        {"--benchmark_filter=BM_SqliteStoreAdd/0/", "--benchmark_min_time=0.01"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("BM_SqliteStoreAdd/0"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "left behind in " << temporary.Path();
}

} // namespace
} // namespace zeb
