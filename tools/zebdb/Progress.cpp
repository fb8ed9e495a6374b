/*
 * Draws a one-line progress bar on standard error. Drawing happens only when the caller wants it
 * and standard error is a terminal, and Update throttles redraws in time. Finish, which the
 * destructor also calls, erases the line once something has been drawn.
 */
#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace zeb::zebdb {
namespace {

constexpr int BarWidth = 30;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

bool Progress::Enabled() { return isatty(STDERR_FILENO) == 1; }

Progress::Progress(std::string label, std::uint64_t total, bool wanted)
    : m_label(std::move(label)), m_total(total), m_enabled(wanted && Enabled()), m_last(std::chrono::steady_clock::now())
{
}

Progress::~Progress() { Finish(); }

void Progress::Update(std::uint64_t done, std::uint64_t respondents)
{
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first call always draws because m_drawn is still false; later calls within 100 ms are
    // dropped, not queued, so the bar can lag the last value until the next call.
    if (m_drawn && now - m_last < RedrawInterval)
        return;
    m_last = now;
    Draw(done, respondents);
}

void Progress::Draw(std::uint64_t done, std::uint64_t respondents)
{
    // done is clamped to the total; e.g. total 1000, done 250 gives 0.25, 7 filled cells of 30
    // (7.5 truncated) and 25%. A zero total shows an empty bar at 0%.
    const double fraction = m_total == 0 ? 0.0 : static_cast<double>(done > m_total ? m_total : done) / static_cast<double>(m_total);
    const int filled = static_cast<int>(fraction * BarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BarWidth - filled), '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%  %llu respondent%s", m_label.c_str(), bar.c_str(), static_cast<int>(fraction * 100),
                 static_cast<unsigned long long>(respondents), respondents == 1 ? "" : "s");
    std::fflush(stderr);
    m_drawn = true;
}

void Progress::Finish()
{
    if (!m_drawn)
        return;
    // The carriage return goes back to the start of the line and the ANSI erase-to-end-of-line
    // sequence wipes the bar. Resetting m_drawn makes a second Finish, such as the destructor's,
    // write nothing.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_drawn = false;
}

} // namespace zeb::zebdb
