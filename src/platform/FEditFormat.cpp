/*
 * Decides, for each position of a formatted edit box, whether a typed key is accepted and which
 * character goes in. EffectiveFormat normalises the format once; FormatKey then looks up the rule
 * character at the caret position, and its upper-casing covers only the letters Windows-1252 can
 * hold.
 */
#include "FEditFormat.h"

#include "platform/StringRoutines.h"

#include <cstring>

namespace zeb {

namespace {

// Only ASCII letters count, so accented letters are refused under "A" and "N" and under the
// upper-casing rules.
bool IsLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Upper case of the letters a name or password can hold in Windows-1252: ASCII, the Latin-1
// letters, and the few others of the code page.
char32_t Upper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // Latin-1 lower-case letters move down by 0x20, for example 0xE9 to 0xC9. 0xF7 is the division
    // sign and is skipped; 0xDF lies outside the range and is unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0xFF: return 0x178;  // y with diaeresis
    case 0x161: return 0x160; // s with caron
    case 0x153: return 0x152; // oe
    case 0x17E: return 0x17D; // z with caron
    default: return c;
    }
}

} // namespace

std::string EffectiveFormat(const std::string& format, int maxLength)
{
    // Upper-casing makes a lower-case rule letter such as "d" act like "D".
    std::string effective = UpperCase(format);
    if (effective.empty())
        effective = "X";
    // The format is never cut short; for example, "A0" on a 4-character box becomes "A000".
    if (maxLength > static_cast<int>(effective.size()))
        effective.append(maxLength - effective.size(), effective.back());
    return effective;
}

std::optional<char32_t> FormatKey(const std::string& effectiveFormat, int position, char32_t key)
{
    // Negative positions are also passed through unchanged.
    if (position < 0 || position >= static_cast<int>(effectiveFormat.size()))
        return key;
    const char rule = effectiveFormat[position];
    const char32_t upper = Upper(key);
    if (rule >= '0' && rule <= '9') {
        // For example, rule '5' accepts '0' to '5' and refuses '6'.
        if (key >= '0' && key <= static_cast<char32_t>(rule))
            return key;
        return std::nullopt;
    }
    switch (rule) {
    case 'A':
        return IsLetter(key) ? std::optional<char32_t>(key) : std::nullopt;
    case 'D':
    case 'F':
        // Without the nonzero test, strchr would find the string's terminator and accept key 0.
        // Code points of 128 and above are refused here.
        if (IsLetter(upper) || IsDigit(upper) || (upper < 128 && upper && std::strchr("!#$%&'()-.^_{}~@\\`", static_cast<char>(upper))))
            return upper;
        return std::nullopt;
    case 'G':
        return upper == 'F' || upper == 'M' ? std::optional<char32_t>(upper) : std::nullopt;
    case 'N':
        return IsLetter(key) || key == '\'' || key == '-' ? std::optional<char32_t>(key) : std::nullopt;
    case 'R':
        return IsDigit(key) || key == '+' || key == '-' || key == '.' ? std::optional<char32_t>(key) : std::nullopt;
    case 'T':
        return upper == 'F' || upper == 'T' ? std::optional<char32_t>(upper) : std::nullopt;
    case 'U':
        return upper;
    case 'X':
        return key;
    default:
        // Going through unsigned char keeps a rule byte above 127 as code point 128 to 255. A
        // format such as "99/99" therefore inserts '/' at position 2 whatever key is typed.
        return static_cast<char32_t>(static_cast<unsigned char>(rule));
    }
}

} // namespace zeb
