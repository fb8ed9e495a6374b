#pragma once
// An interaction for tests: every question asked is recorded, and answered from a script of
// expected answers given in advance. A question beyond the script is answered with its default
// button and flagged, so that a test can assert that nothing unexpected was asked.

#include "platform/Interaction.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zeb::test {

class ScriptedInteraction : public Interaction {
public:
    // Answers, in order, for the next ShowMessage calls.
    void Answer(MessageResult result) { m_answers.push_back(result); }
    // Answers, in order, for the next ChooseFile / ChooseFolder calls (nullopt: cancelled).
    void Choose(std::optional<std::string> path) { m_choices.push_back(std::move(path)); }

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override;

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    const std::vector<FileRequest>& FileRequests() const { return m_fileRequests; }
    // Texts of the messages shown, in order.
    std::vector<std::string> Texts() const;
    // Questions asked after the script ran out.
    int Unscripted() const { return m_unscripted; }
    bool ScriptUsedUp() const { return m_answers.empty() && m_choices.empty(); }

private:
    std::deque<MessageResult> m_answers;
    std::deque<std::optional<std::string>> m_choices;
    std::vector<MessageRequest> m_messages;
    std::vector<FileRequest> m_fileRequests;
    int m_unscripted = 0;
};

} // namespace zeb::test
