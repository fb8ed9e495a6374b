#pragma once
// Small string routines whose exact rules several parts of the program rely on (fixed-width
// export fields, message button captions, margins in the settings file, paper lists).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

// The text with `ch` appended (PadRight) or put in front (PadLeft) until it is `width`
// characters long; a longer text is returned unchanged.
std::string PadRight(const std::string& text, char ch, int width);
std::string PadLeft(const std::string& text, char ch, int width);

// Only the space character (code 32) is trimmed; tabs stay.
std::string TrimRightSpaces(const std::string& text);
std::string TrimLeftSpaces(const std::string& text);
std::string TrimSpaces(const std::string& text);

// "s" when true: "3 respondents", "1 respondent".
const char* PluralSuffix(bool plural);

// The n-th field (from 1) of the text cut at every delimiter; a field beyond the last is empty.
std::string ExtractField(const std::string& text, char delimiter, int n);

// The decimal separator of the user's number format. The application sets it from the user's
// locale at start; the default is the point.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The text read as a decimal number in the user's number format (leading and trailing spaces,
// a sign, digits with the decimal separator, an exponent), or `fallback` when it is not one.
double StrToFloatDef(const std::string& text, double fallback);
// The same with a given decimal separator, for boxes whose keys allow only that one.
double StrToFloatDef(const std::string& text, double fallback, char separator);
// The text read as a whole decimal number (leading and trailing spaces and a sign allowed) that
// fits 32 bits, or `fallback` when it is not one.
int32_t StrToIntDef(const std::string& text, int32_t fallback);

// The shortest decimal text that reads back as the same single-precision value, written with
// the user's decimal separator ("0.75", "1").
std::string FloatToText(float value);

// True when the text is not empty and holds only the digits 0 to 9.
bool IsAllDigits(std::string_view text);

// Index of the first entry that begins with the key, or -1.
// exact: case-sensitive comparison of the key as given.
// not exact: the key is upper-cased and trimmed; an entry matches when, without its leading
// spaces and upper-cased, it begins with the key. An empty key matches the first entry.
int FindPrefix(const std::vector<std::string>& list, const std::string& key, bool exact);

// ASCII upper and lower case; other bytes (Windows-1252 letters included) stay as they are.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

} // namespace zeb
