#include "ToolInteraction.h"

#include <cstdio>

namespace zeb::zebdb {

MessageResult ToolInteraction::ShowMessage(const MessageRequest& request)
{
    const bool question = (request.buttons & ButtonYes) && (request.buttons & ButtonNo);
    if (!question) {
        std::fprintf(stderr, "zebdb: %s\n", request.text.c_str());
        return DefaultResult(request.buttons);
    }
    // Each refused lock is asked about again after the store's own retries; keep saying Yes
    // until the wait is used up.
    const auto now = std::chrono::steady_clock::now();
    if (!m_waiting) {
        m_waiting = true;
        m_since = now;
        std::fprintf(stderr, "zebdb: %s Waiting up to %lld s.\n", request.text.c_str(),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(m_lockWait).count()));
    }
    if (now - m_since < m_lockWait)
        return MessageResult::Yes;
    m_waiting = false;
    m_gaveUp = true;
    return MessageResult::No;
}

} // namespace zeb::zebdb
