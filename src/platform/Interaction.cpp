#include "Interaction.h"

#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

namespace zeb {

MessageResult DefaultResult(unsigned buttons)
{
    if (buttons & ButtonOk) return MessageResult::Ok;
    if (buttons & ButtonYes) return MessageResult::Yes;
    if (buttons & ButtonRetry) return MessageResult::Retry;
    if (buttons & ButtonNo) return MessageResult::No;
    if (buttons & ButtonCancel) return MessageResult::Cancel;
    if (buttons & ButtonAbort) return MessageResult::Abort;
    if (buttons & ButtonIgnore) return MessageResult::Ignore;
    if (buttons & ButtonAll) return MessageResult::All;
    return MessageResult::Ok;
}

std::string MessageTitle(const MessageRequest& request)
{
    if (!request.caption.empty())
        return request.caption;
    switch (request.type) {
    case MessageType::Error: return "Error";
    case MessageType::Warning: return "Warning";
    case MessageType::Information: return "Information";
    case MessageType::Confirmation: return "Confirm";
    case MessageType::Plain: break;
    }
    return {};
}

std::string ShownText(const std::string& text)
{
    const NumberedMessage parts = SplitNumberedMessage(text);
    return IsAllDigits(parts.numberText) ? parts.text : text;
}

namespace {

class DefaultButtonInteraction : public Interaction {
public:
    MessageResult ShowMessage(const MessageRequest& request) override { return DefaultResult(request.buttons); }
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

DefaultButtonInteraction g_defaultInteraction;
Interaction* g_current = &g_defaultInteraction;

} // namespace

Interaction& CurrentInteraction() { return *g_current; }

ScopedInteraction::ScopedInteraction(Interaction& interaction) : m_previous(g_current) { g_current = &interaction; }

ScopedInteraction::~ScopedInteraction() { g_current = m_previous; }

} // namespace zeb
