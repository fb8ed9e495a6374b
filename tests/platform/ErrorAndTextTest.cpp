/*
 * Checks three small platform pieces through their public calls. The first is numbered error
 * messages, split as number, bar, text. The second is the default answer a message box picks from
 * its set of buttons. The third is conversion between the Windows-1252 code page and UTF-8. Each
 * test builds its input inline and compares exact strings, so no files or clock are involved.
 */
#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(NumberedErrors, SplitAtTheFirstBar)
{
    const ZebError error(2532, "Unable to open|x");
    // what() joins number and text with a bar; only the first bar separates them, so the bar
    // inside the text stays part of Text().
    EXPECT_STREQ(error.what(), "2532|Unable to open|x");
    EXPECT_EQ(error.Number(), 2532);
    EXPECT_EQ(error.Text(), "Unable to open|x");

    // Without a bar there is no number: numberText is empty, number is 0 and the whole message is
    // the text.
    const auto plain = SplitNumberedMessage("I/O error 32");
    EXPECT_EQ(plain.numberText, "");
    EXPECT_EQ(plain.number, 0);
    EXPECT_EQ(plain.text, "I/O error 32");

    // A number part that is not all digits is kept as text but reads as 0.
    const auto bad = SplitNumberedMessage("12a|text");
    EXPECT_EQ(bad.numberText, "12a");
    EXPECT_EQ(bad.number, 0);
    EXPECT_EQ(ErrorPrefix(2543), "2543|");
}

TEST(Interaction, DefaultButtonFollowsTheDialogRule)
{
    // Together these rank Ok above Yes, Yes above Cancel and Retry above Cancel.
    EXPECT_EQ(DefaultResult(ButtonYes | ButtonNo | ButtonOk), MessageResult::Ok);
    EXPECT_EQ(DefaultResult(ButtonYes | ButtonNo | ButtonCancel), MessageResult::Yes);
    EXPECT_EQ(DefaultResult(ButtonRetry | ButtonCancel), MessageResult::Retry);
    EXPECT_EQ(DefaultResult(ButtonCancel), MessageResult::Cancel);
    EXPECT_EQ(ShowMessage(MessageType::Confirmation, "Go?", ButtonYes | ButtonNo), MessageResult::Yes);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Bytes 1 to 255 leave NUL out, so the string holds every non-zero byte once.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x95"), "\xE2\x80\xA2"); // the report bullet
    EXPECT_EQ(Cp1252ToUtf8("O'N\xE9il"), "O'N\xC3\xA9il");
    std::string line = "00017  ";
    AppendCp1252AsUtf8(line, "\x80 M\xFCller\x9F");
    EXPECT_EQ(line, "00017  \xE2\x82\xAC M\xC3\xBCller\xC5\xB8") << "appended after what the line holds";
    // A character outside the code page, here a three-byte UTF-8 sequence, becomes a single '?',
    // and so does a lone lead byte cut short.
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");
}

} // namespace
} // namespace zeb
