#pragma once
// A progress bar on standard error for long imports and exports, drawn only when standard error
// is a terminal (scripts and logs get nothing), redrawn at most a few times a second, and wiped
// when done.

#include <chrono>
#include <cstdint>
#include <string>

namespace zeb::zebdb {

class Progress {
public:
    // `wanted`: false for --quiet, which shows no bar even on a terminal.
    Progress(std::string label, std::uint64_t total, bool wanted);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Done so far (same unit as the total: bytes or respondents) and respondents handled.
    void Update(std::uint64_t done, std::uint64_t respondents);
    // Clears the bar's line.
    void Finish();

    static bool Enabled();

private:
    void Draw(std::uint64_t done, std::uint64_t respondents);

    std::string m_label;
    std::uint64_t m_total;
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_last;
};

} // namespace zeb::zebdb
