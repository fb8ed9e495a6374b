/*
 * Tests how a field's input mask filters keystrokes. EffectiveFormat turns a stored format and a
 * length into the mask actually used. FormatKey looks up the mask character at a position and
 * returns the character to store, possibly upper-cased or replaced, or no value to refuse the key.
 * Tests pass formats through EffectiveFormat first, the way a field would.
 */
#include "platform/FEditFormat.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(FEditFormat, EffectiveFormat)
{
    // An empty format becomes X and lower case is upper-cased. A one-character format with length
    // 15 is repeated 15 times, while the two-character formats come back unchanged.
    EXPECT_EQ(EffectiveFormat("", 0), "X");
    EXPECT_EQ(EffectiveFormat("g", 0), "G");
    EXPECT_EQ(EffectiveFormat("9", 15), std::string(15, '9'));
    EXPECT_EQ(EffectiveFormat("99", 2), "99");
    EXPECT_EQ(EffectiveFormat("A9", 1), "A9");
}

TEST(FEditFormat, KeysByFormatCharacter)
{
    // '/' and '-' are literal mask characters: any key stores the literal itself. D, G, T and U
    // upper-case what they accept.
    const struct {
        const char* format;
        char key;
        char result; // 0: refused
    } cases[] = {
        {"5", '0', '0'},  {"5", '5', '5'},  {"5", '6', 0},    {"9", '9', '9'},  {"0", '1', 0},
        {"A", 'q', 'q'},  {"A", 'Q', 'Q'},  {"A", '1', 0},    {"A", '\'', 0},
        {"D", 'a', 'A'},  {"D", '7', '7'},  {"D", '~', '~'},  {"D", '@', '@'},  {"D", '\\', '\\'},
        {"D", '`', '`'},  {"D", ' ', 0},    {"D", '*', 0},    {"F", '!', '!'},  {"F", '+', 0},
        {"G", 'm', 'M'},  {"G", 'F', 'F'},  {"G", 'x', 0},
        {"N", 'a', 'a'},  {"N", '\'', '\''}, {"N", '-', '-'}, {"N", '1', 0},    {"N", ' ', 0},
        {"R", '+', '+'},  {"R", '.', '.'},  {"R", '3', '3'},  {"R", ',', 0},
        {"T", 't', 'T'},  {"T", 'f', 'F'},  {"T", 'y', 0},
        {"U", 'a', 'A'},  {"U", '1', '1'},  {"X", 'a', 'a'},  {"X", ' ', ' '},
        {"/", 'a', '/'},  {"-", '9', '-'},
    };
    for (const auto& c : cases) {
        // The key goes through unsigned char, so a byte above 127 cannot become a negative code
        // point; position 0 reads the first mask character.
        const auto got = FormatKey(EffectiveFormat(c.format, 0), 0, static_cast<unsigned char>(c.key));
        if (c.result == 0)
            EXPECT_FALSE(got.has_value()) << c.format << " '" << c.key << "'";
        else
            EXPECT_EQ(got.value_or(0), static_cast<char32_t>(c.result)) << c.format << " '" << c.key << "'";
    }
}

TEST(FEditFormat, UpperCaseCoversTheCodePageLetters)
{
    const std::string format = EffectiveFormat("U", 0);
    // U upper-cases letters beyond ASCII too: ÿ becomes Ÿ, which lies outside Latin-1, and š
    // becomes Š. ÷ and ß pass through unchanged.
    EXPECT_EQ(FormatKey(format, 0, U'\u00e9'), U'\u00c9');
    EXPECT_EQ(FormatKey(format, 0, U'\u00ff'), U'\u0178');
    EXPECT_EQ(FormatKey(format, 0, U'\u0161'), U'\u0160');
    EXPECT_EQ(FormatKey(format, 0, U'\u00f7'), U'\u00f7');
    EXPECT_EQ(FormatKey(format, 0, U'\u00df'), U'\u00df');
    // G refuses é even though it upper-cases, so accented letters are not accepted by every
    // upper-casing mask.
    EXPECT_FALSE(FormatKey(EffectiveFormat("G", 0), 0, U'\u00e9').has_value());
}

TEST(FEditFormat, PositionsBeyondTheFormatAcceptAnything)
{
    // Past the end of the mask no check applies, so position 1 of a one-character mask takes any
    // key. Inside the mask the rule still holds, so 'a' at position 1 of 99 is refused.
    EXPECT_EQ(FormatKey("9", 1, U'x'), U'x');
    EXPECT_EQ(FormatKey("G", 3, U'\u00e9'), U'\u00e9');
    EXPECT_FALSE(FormatKey("99", 1, U'a').has_value());
}

} // namespace
} // namespace zeb
