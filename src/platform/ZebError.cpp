#include "ZebError.h"

#include <charconv>

namespace zeb {

ZebError::ZebError(int number, const std::string& text) : std::runtime_error(ErrorPrefix(number) + text) {}

int ZebError::Number() const { return SplitNumberedMessage(what()).number; }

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
    if (ec == std::errc() && end == last)
        result.number = value;
    return result;
}

} // namespace zeb
