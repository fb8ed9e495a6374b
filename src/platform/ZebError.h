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

class ZebError : public std::runtime_error {
public:
    explicit ZebError(const std::string& message) : std::runtime_error(message) {}
    ZebError(int number, const std::string& text);

    // The number before the first "|", 0 when there is none or it is not a number.
    int Number() const;
    // The text after the first "|", or the whole message when there is no "|".
    std::string Text() const;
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
