/*
 * Answers messages when there is no display. ShowMessage writes each message as one line, chooses
 * the default answer, counts errors and calls the error hook. Lock "try again" questions go
 * through KeepWaiting, which measures with CurrentClock how long the same question has kept
 * returning. ChooseFile completes only save requests that carry a proposed name, and ChooseFolder
 * always declines.
 */
#include "ConsoleInteraction.h"

#include "platform/Clock.h"
#include "platform/HelpContexts.h"
#include "platform/FileRoutines.h"

#include <ostream>

namespace zeb {

namespace {

const char* ResultName(MessageResult result)
{
    switch (result) {
    case MessageResult::Ok: return "OK";
    case MessageResult::Cancel: return "Cancel";
    case MessageResult::Yes: return "Yes";
    case MessageResult::No: return "No";
    case MessageResult::Abort: return "Abort";
    case MessageResult::Retry: return "Retry";
    case MessageResult::Ignore: return "Ignore";
    case MessageResult::All: return "All";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

// A question is a message with more than one answer (Help is not an answer).
bool IsQuestion(unsigned buttons)
{
    const unsigned answers = buttons & ~static_cast<unsigned>(ButtonHelp);
    // answers & (answers - 1) clears the lowest set bit, so the result is nonzero only with two or
    // more answer buttons: Yes|No is a question, Ok|Help is not.
    return (answers & (answers - 1)) != 0;
}

// The store's question about a lock held elsewhere, known by its help page.
bool IsRetryQuestion(const MessageRequest& request)
{
    return request.helpContext == help::TableLocked || request.helpContext == help::RecordInUse;
}

// A pause this long between two askings means the first wait ended and a new one began.
constexpr std::time_t NewWaitAfter = 10;

} // namespace

std::string MessageLine(const MessageRequest& request)
{
    const std::string title = MessageTitle(request);
    const std::string text = ShownText(request.text);
    // The title is added in front only when the text does not already begin with it.
    if (title.empty() || text.compare(0, title.size(), title) == 0)
        return text;
    return title + ": " + text;
}

ConsoleInteraction::ConsoleInteraction(std::ostream& out) : m_out(out) {}

MessageResult ConsoleInteraction::ShowMessage(const MessageRequest& request)
{
    if (IsRetryQuestion(request)) {
        // Yes answers are not counted as errors; only the final No is.
        if (KeepWaiting(request.text)) {
            m_out << MessageLine(request) << " (answered Yes)" << std::endl;
            return MessageResult::Yes;
        }
        m_out << MessageLine(request) << " (answered No: no workstation let go within " << LockWait << " s)"
              << std::endl;
        ++m_errors;
        if (m_errorHook)
            m_errorHook();
        return MessageResult::No;
    }
    const MessageResult answer = DefaultResult(request.buttons);
    m_out << MessageLine(request);
    if (IsQuestion(request.buttons))
        m_out << " (answered " << ResultName(answer) << ")";
    m_out << std::endl;
    if (request.type == MessageType::Error) {
        ++m_errors;
        if (m_errorHook)
            m_errorHook();
    }
    return answer;
}

bool ConsoleInteraction::KeepWaiting(const std::string& question)
{
    const std::time_t now = CurrentClock().Now();
    // A different question, or a gap of more than NewWaitAfter seconds since the last asking,
    // restarts the wait. For a question asked every 5 s from t=0, the answer is Yes up to t=25 and
    // No at t=30.
    if (question != m_waitQuestion || now - m_lastAsked > NewWaitAfter) {
        m_waitQuestion = question;
        m_waitSince = now;
    }
    m_lastAsked = now;
    if (now - m_waitSince < LockWait)
        return true;
    // Clearing the question makes any later asking start a fresh wait.
    m_waitQuestion.clear();
    return false;
}

std::optional<std::string> ConsoleInteraction::ChooseFile(const FileRequest& request)
{
    if (request.mode != FileRequest::Mode::Save || request.fileName.empty()) {
        m_out << request.title << ": no file chosen (no display)" << std::endl;
        return std::nullopt;
    }
    std::string name = request.fileName;
    // The request's folder is put in front only when the name has no folder of its own, and the
    // default extension is added only when the name has none.
    if (ExtractFileDir(name).empty() && !request.folder.empty())
        name = IncludeBackslash(request.folder) + name;
    if (ExtractFileExt(name).empty() && !request.defaultExtension.empty())
        name += "." + request.defaultExtension;
    m_out << request.title << ": " << name << std::endl;
    return name;
}

std::optional<std::string> ConsoleInteraction::ChooseFolder(const std::string& title, const std::string&)
{
    m_out << title << ": no folder chosen (no display)" << std::endl;
    return std::nullopt;
}

} // namespace zeb
