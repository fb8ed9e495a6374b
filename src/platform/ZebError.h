#pragma once
// The program's numbered-error convention.
//
// An operation that fails throws a ZebError whose message is the error number in decimal, a "|"
// and the message proper ("2543|Save Error: /path/KORVAZEB.INI"). The number doubles as the help
// context of the error's help topic. A message without "|" is a platform or run-time failure and
// has no number. A user's refusal to retry a lock throws SilentAbort, which nobody shows.

#include <stdexcept>
#include <string>

namespace zeb {

//
// The error carries its message number and, when an engine failure caused it, the engine's code
// as members: callers read them from the error they caught, never from the engine's status,
// which any later engine call (a close on the way out, for example) resets.
class ZebError : public std::runtime_error {
public:
    // A message as it stands; a "<number>|" at its start is taken as its number.
    explicit ZebError(const std::string& message);
    // A message as it stands, with the system's error (errno) behind it.
    ZebError(const std::string& message, int systemError);
    ZebError(int number, const std::string& text, int engineCode = 0, int systemError = 0);

    // The message number, 0 when the message has none.
    int Number() const { return m_number; }
    // The engine's code of the failure behind the error; 0 when none was involved.
    int EngineCode() const { return m_engineCode; }
    // The operating system's error number (errno) behind it, 0 when there is none; a tool may
    // add its text ("Permission denied") to the message.
    int SystemError() const { return m_systemError; }
    // The text after the first "|", or the whole message when there is no "|".
    std::string Text() const;

private:
    int m_number = 0;
    int m_engineCode = 0;
    int m_systemError = 0;
};

// Thrown when the user declines to go on (for example No to "Try again?"): the operation ends
// and no message is shown. Its text keeps the numbered form for logs and tests.
class SilentAbort : public ZebError {
public:
    using ZebError::ZebError;
};

// "<number>|": callers append the message.
std::string ErrorPrefix(int number);

// Splits a message at its first "|": number text (empty when there is no "|") and message.
struct NumberedMessage {
    std::string numberText;
    int number = 0;
    std::string text;
};
NumberedMessage SplitNumberedMessage(const std::string& message);

} // namespace zeb
