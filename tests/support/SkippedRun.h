#pragma once
// Test programs whose tests need a private server the machine may not be able to start (a print
// server, an X server) tell ctest when they could not do their work: they write a line that
// starts with "ZEB-SKIP:", which the test's SKIP_REGULAR_EXPRESSION turns into "Skipped" in
// ctest's summary, so that such a run is never counted as passed. ctest reports a program whose
// output matches as skipped whatever its exit code: the line is written only when no test
// failed, so that it never hides a failure.

#include <cstdio>
#include <string>

namespace zeb::test {

inline void ReportSkippedRun(const std::string& why)
{
    std::printf("ZEB-SKIP: %s\n", why.c_str());
    std::fflush(stdout);
}

} // namespace zeb::test

// The main function of a Qt Test program whose tests need a server (as QTEST_MAIN for widget
// tests). The test object's public ServerMissing() gives an empty text when the server ran,
// else why it did not; the run is then reported as skipped unless a test failed.
#define ZEB_QTEST_MAIN_NEEDING_SERVER(TestObject)                                                                    \
    int main(int argc, char* argv[])                                                                                 \
    {                                                                                                                \
        QApplication app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                     \
        TestObject tc;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        const int failed = QTest::qExec(&tc, argc, argv);                                                            \
        const std::string why = tc.ServerMissing();                                                                  \
        if (failed == 0 && !why.empty())                                                                             \
            zeb::test::ReportSkippedRun(why);                                                                        \
        return failed;                                                                                               \
    }
