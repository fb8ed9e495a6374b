#pragma once
// The interaction of a program without a user: messages go to standard error, and the store's
// "Try again?" questions about locks held by other workstations are answered Yes until a time
// limit has passed, then No (which ends the operation with a silent abort). The limit counts
// from the first question of one wait: the commands end a wait (EndWait) whenever the store got
// on with its work, so that a long import meeting many short locks never runs out of it.

#include "platform/Interaction.h"

#include <chrono>

namespace zeb::zebdb {

class ToolInteraction : public Interaction {
public:
    explicit ToolInteraction(std::chrono::milliseconds lockWait) : m_lockWait(lockWait) {}

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }

    // A question answered No because the wait ran out.
    bool GaveUp() const { return m_gaveUp; }
    // The store got what it waited for (or asked nothing): the next question starts a new wait.
    void EndWait() { m_waiting = false; }

private:
    std::chrono::milliseconds m_lockWait;
    bool m_waiting = false;
    bool m_gaveUp = false;
    std::chrono::steady_clock::time_point m_since;
};

} // namespace zeb::zebdb
