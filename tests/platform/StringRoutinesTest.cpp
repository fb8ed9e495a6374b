/*
 * Pins down small text helpers: padding, space trimming, extraction of bar-separated fields,
 * number parsing that depends on a process-wide decimal separator, float formatting, digit checks,
 * prefix search and a plural suffix. Tests that change the separator with SetDecimalSeparator set
 * it back to '.' at the end, because the setting outlives the test.
 */
#include "platform/StringRoutines.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(StringRoutines, PaddingKeepsLongerTexts)
{
    // Padding never truncates: a text at or over the width comes back unchanged.
    EXPECT_EQ(PadLeft("123", '0', 6), "000123");
    EXPECT_EQ(PadLeft("1234567", '0', 6), "1234567");
    EXPECT_EQ(PadRight("ab", ' ', 4), "ab  ");
    EXPECT_EQ(PadRight("abcde", ' ', 4), "abcde");
    EXPECT_EQ(PadRight("", 'x', 0), "");
}

TEST(StringRoutines, TrimmingRemovesOnlySpaces)
{
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    // Only the space character counts as trimmable; tabs stay.
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimRightSpaces(" a "), " a");
    EXPECT_EQ(TrimLeftSpaces(" a "), "a ");
    EXPECT_EQ(TrimSpaces("   "), "");
}

TEST(StringRoutines, ExtractFieldCountsFromOne)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
    } cases[] = {
        {"Ok|Cancel", 1, "Ok"}, {"Ok|Cancel", 2, "Cancel"}, {"Ok", 2, ""}, {"", 1, ""},
        {"a||c", 2, ""},        {"a||c", 3, "c"},           {"a|", 2, ""},  {"Ok|Cancel", 3, ""},
    };
    // Fields count from 1. A missing field, an empty one between two bars and one after a trailing
    // bar all give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(ExtractField(c.text, '|', c.n), c.field) << c.text << " field " << c.n;
}

TEST(StringRoutines, StrToFloatDefFollowsTheDecimalSeparator)
{
    struct Case {
        char separator;
        const char* text;
        double expected;
    } cases[] = {
        {'.', "0.75", 0.75}, {'.', " 1.5 ", 1.5}, {'.', "-2", -2},   {'.', "1e2", 100},
        {'.', "1,0", -1},    {'.', "", -1},       {'.', "abc", -1},  {'.', "1.2.3", -1},
        {'.', ".5", 0.5},    {'.', "5.", 5},      {'.', ".", -1},    {'.', "1e", -1},
        {',', "1,0", 1.0},   {',', "0.75", -1},   {',', "0,25", 0.25},
    };
    // Surrounding spaces are allowed and an exponent is read. Any other character, a second
    // separator, a lone separator or the wrong separator falls back to the default.
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, -1), c.expected) << "'" << c.text << "' with " << c.separator;
    }
    // A separator given explicitly holds whatever the user's number format is.
    EXPECT_DOUBLE_EQ(StrToFloatDef("0.5", -1, '.'), 0.5);
    // The third argument overrides the global separator for this call only.
    EXPECT_DOUBLE_EQ(StrToFloatDef("0,5", -1, '.'), -1);
    // Restores '.' so later tests parse with the usual separator.
    SetDecimalSeparator('.');
}

TEST(StringRoutines, StrToIntDefReadsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"95", 95},   {" 10 ", 10}, {"-5", -5},          {"+7", 7},   {"", -1},          {"-", -1},
        {"+", -1},    {"+-3", -1},  {"9a", -1},          {"1.5", -1}, {"2147483647", 2147483647},
        {"2147483648", -1},        {"00000095", 95},
    };
    // Only an optional sign followed by decimal digits is read, with leading zeros allowed.
    // 2147483647 is the largest value accepted; one more falls back to the default.
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntDef(c.text, -1), c.expected) << "'" << c.text << "'";
}

TEST(StringRoutines, FloatToTextIsShortestAndReadsBack)
{
    // FloatToText writes the shortest text that reads back as the same float, so 0.1f gives 0.1
    // and 1.0f drops its fraction.
    EXPECT_EQ(FloatToText(0.75f), "0.75");
    EXPECT_EQ(FloatToText(1.0f), "1");
    EXPECT_EQ(FloatToText(0.1f), "0.1");
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToText(0.75f), "0,75");
    // With ',' as separator, the text from FloatToText parses back through StrToFloatDef to the
    // same float.
    EXPECT_FLOAT_EQ(static_cast<float>(StrToFloatDef(FloatToText(1.3f), 0)), 1.3f);
    SetDecimalSeparator('.');
}

TEST(StringRoutines, IsAllDigits)
{
    EXPECT_TRUE(IsAllDigits("0123"));
    // An empty string does not count as all digits.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits(" 1"));
}

TEST(StringRoutines, FindPrefix)
{
    const std::vector<std::string> papers = {"Letter", "  A4 - 210 x 297 mm", "A5", "Legal"};
    // With false the match ignores case and leading spaces; with true it is exact. The result is
    // the index of the first match, or -1. An empty prefix matches the first item.
    EXPECT_EQ(FindPrefix(papers, " a4", false), 1);
    EXPECT_EQ(FindPrefix(papers, "a4", true), -1);
    EXPECT_EQ(FindPrefix(papers, "A5", true), 2);
    EXPECT_EQ(FindPrefix(papers, "Le", true), 0);
    EXPECT_EQ(FindPrefix(papers, "LEG", false), 3);
    EXPECT_EQ(FindPrefix(papers, "", true), 0);
    EXPECT_EQ(FindPrefix(papers, "", false), 0);
    EXPECT_EQ(FindPrefix({}, "", false), -1);
    // A prefix longer than the item does not match.
    EXPECT_EQ(FindPrefix(papers, "Letters", true), -1);
}

TEST(StringRoutines, PluralSuffix)
{
    EXPECT_STREQ(PluralSuffix(true), "s");
    EXPECT_STREQ(PluralSuffix(false), "");
}

} // namespace
} // namespace zeb
