/*
 * Writes and reads the "number|text" message form: one constructor parses a number from the start
 * of a message, and another composes a message from a number and a text. SplitNumberedMessage is
 * the single parser behind both Number and Text.
 */
#include "ZebError.h"

#include <charconv>

namespace zeb {

ZebError::ZebError(const std::string& message)
    : std::runtime_error(message), m_number(SplitNumberedMessage(message).number)
{
}

ZebError::ZebError(const std::string& message, int systemError) : ZebError(message) { m_systemError = systemError; }

ZebError::ZebError(int number, const std::string& text, int engineCode, int systemError)
    : std::runtime_error(ErrorPrefix(number) + text), m_number(number), m_engineCode(engineCode),
      m_systemError(systemError)
{
}

std::string ZebError::Text() const { return SplitNumberedMessage(what()).text; }

std::string ErrorPrefix(int number) { return std::to_string(number) + "|"; }

NumberedMessage SplitNumberedMessage(const std::string& message)
{
    NumberedMessage result;
    const auto bar = message.find('|');
    if (bar == std::string::npos) {
        result.text = message;
        return result;
    }
    result.numberText = message.substr(0, bar);
    result.text = message.substr(bar + 1);
    const char* first = result.numberText.data();
    const char* last = first + result.numberText.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The entire prefix must be an int: "12a|x" keeps numberText "12a" but leaves number 0, while
    // "-5|x" gives -5.
    if (ec == std::errc() && end == last)
        result.number = value;
    return result;
}

} // namespace zeb
