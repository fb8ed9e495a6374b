/*
 * Records every request before answering it from first-in, first-out queues. When a queue is
 * empty, the request counts as unscripted and gets a fallback answer.
 */
#include "ScriptedInteraction.h"

namespace zeb::test {

MessageResult ScriptedInteraction::ShowMessage(const MessageRequest& request)
{
    m_messages.push_back(request);
    if (m_answers.empty()) {
        ++m_unscripted;
        // DefaultResult is given the request's buttons.
        return DefaultResult(request.buttons);
    }
    const MessageResult answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedInteraction::ChooseFile(const FileRequest& request)
{
    m_fileRequests.push_back(request);
    if (m_choices.empty()) {
        ++m_unscripted;
        // An unscripted file request gets nullopt, as if cancelled.
        return std::nullopt;
    }
    auto choice = m_choices.front();
    m_choices.pop_front();
    return choice;
}

std::optional<std::string> ScriptedInteraction::ChooseFolder(const std::string& title, const std::string& folder)
{
    FileRequest request;
    request.title = title;
    request.folder = folder;
    // Folder requests go through ChooseFile with only title and folder set, so they share its
    // answer queue and its record.
    return ChooseFile(request);
}

std::vector<std::string> ScriptedInteraction::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& message : m_messages)
        texts.push_back(message.text);
    return texts;
}

} // namespace zeb::test
