#include "StringRoutines.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zeb {

std::string PadRight(const std::string& text, char ch, int width)
{
    if (static_cast<int>(text.size()) >= width)
        return text;
    return text + std::string(width - text.size(), ch);
}

std::string PadLeft(const std::string& text, char ch, int width)
{
    if (static_cast<int>(text.size()) >= width)
        return text;
    return std::string(width - text.size(), ch) + text;
}

std::string TrimRightSpaces(const std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeftSpaces(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimSpaces(const std::string& text) { return TrimLeftSpaces(TrimRightSpaces(text)); }

const char* PluralSuffix(bool plural) { return plural ? "s" : ""; }

std::string ExtractField(const std::string& text, char delimiter, int n)
{
    std::string rest = text;
    std::string field;
    for (int i = 0; i < n; ++i) {
        const auto at = rest.find(delimiter);
        if (at == std::string::npos) {
            field = rest;
            rest.clear();
        } else {
            field = rest.substr(0, at);
            rest.erase(0, at + 1);
        }
    }
    return field;
}

namespace {
char g_decimalSeparator = '.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

char DecimalSeparator() { return g_decimalSeparator; }

void SetDecimalSeparator(char separator) { g_decimalSeparator = separator; }

double StrToFloatDef(const std::string& text, double fallback) { return StrToFloatDef(text, fallback, g_decimalSeparator); }

double StrToFloatDef(const std::string& text, double fallback, char separator)
{
    const std::string trimmed = TrimSpaces(text);
    // Check the shape first, so that only the user's separator is accepted and nothing is
    // left over; then let the C library convert the same text written with a point.
    std::string normalized;
    std::size_t i = 0;
    const std::size_t n = trimmed.size();
    if (i < n && (trimmed[i] == '+' || trimmed[i] == '-'))
        normalized += trimmed[i++];
    int digits = 0;
    while (i < n && IsDigit(trimmed[i])) {
        normalized += trimmed[i++];
        ++digits;
    }
    if (i < n && trimmed[i] == separator) {
        normalized += '.';
        ++i;
        while (i < n && IsDigit(trimmed[i])) {
            normalized += trimmed[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return fallback;
    if (i < n && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        normalized += 'e';
        ++i;
        if (i < n && (trimmed[i] == '+' || trimmed[i] == '-'))
            normalized += trimmed[i++];
        int exponentDigits = 0;
        while (i < n && IsDigit(trimmed[i])) {
            normalized += trimmed[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return fallback;
    }
    if (i != n)
        return fallback;
    double value = 0;
    const auto [end, ec] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    if (ec != std::errc() || end != normalized.data() + normalized.size())
        return fallback;
    return value;
}

int32_t StrToIntDef(const std::string& text, int32_t fallback)
{
    std::string trimmed = TrimSpaces(text);
    // from_chars takes a minus sign but not a plus sign.
    if (!trimmed.empty() && trimmed[0] == '+' && (trimmed.size() == 1 || trimmed[1] != '-'))
        trimmed.erase(0, 1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size())
        return fallback;
    return value;
}

std::string FloatToText(float value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    for (char& c : text)
        if (c == '.')
            c = g_decimalSeparator;
    return text;
}

bool IsAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int FindPrefix(const std::vector<std::string>& list, const std::string& key, bool exact)
{
    const std::string wanted = exact ? key : UpperCase(TrimSpaces(key));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = exact ? list[i] : UpperCase(TrimLeftSpaces(list[i]));
        if (entry.compare(0, wanted.size(), wanted) == 0 && entry.size() >= wanted.size())
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace zeb
