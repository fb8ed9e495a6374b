// The two administration files the build puts beside the program: they decipher to their plain
// form under content/admin, run from step 1 to the closing page through all 96 items, and
// give the same items in the same order, one in U.S. and one in international spelling.

#include "platform/Cp1252.h"
#include "platform/security/EncryptedStringList.h"
#include "windows/AdminSession.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace zeb {
namespace {

// Returns the variable's value, or an empty string when it is unset. An unset ZEB_BIN_DIR then
// yields a path such as "/ZEBADMIN.USA" instead of building a std::string from a null pointer.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> Deciphered(const std::string& name)
{
    TEncryptedStringList list;
    // The enciphered file comes from the build's binary folder. Its deciphered lines are what the
    // first test compares with the plain text under the source folder.
    list.LoadFromFile(Env("ZEB_BIN_DIR") + "/" + name);
    return list.Lines();
}

std::vector<std::string> PlainLines(const std::string& name)
{
    // The plain file is split on '\n' only, and each piece is converted from UTF-8 to Cp1252 so
    // that it can equal a deciphered line byte for byte.
    const std::string text = test::ReadFileBytes(Env("ZEB_SOURCE_DIR") + "/content/admin/" + name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // When no newline is left, end is npos and substr takes the rest of the text. For
        // "a\n\nb\n", start goes 0, 2, 3, 5 and the result is {"a", "", "b"}, with no empty line
        // added for the final newline.
        const std::size_t end = text.find('\n', start);
        lines.push_back(Utf8ToCp1252(text.substr(start, end - start)));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// U.S. and international spellings of the words the files use.
const std::pair<const char*, const char*> Spellings[] = {
    {"analyze", "analyse"},     {"behavior", "behaviour"},   {"canceled", "cancelled"},
    {"center", "centre"},       {"color", "colour"},         {"favor", "favour"},
    {"fulfills", "fulfils"},    {"honor", "honour"},         {"judgment", "judgement"},
    {"organization", "organisation"}, {"organize", "organise"}, {"prioritize", "prioritise"},
    {"recognized", "recognised"},
};

std::string International(std::string text)
{
    // Each U.S. word is replaced only as a whole word, regardless of case. Because of \b,
    // "analyze" does not match inside "analyzed", so only the listed forms are swapped.
    for (const auto& [us, intl] : Spellings)
        text = std::regex_replace(text, std::regex(std::string("\\b") + us + "\\b", std::regex::icase), intl);
    return text;
}

bool HasWord(const std::string& text, const char* word)
{
    // Whole-word search, regardless of case, with the same \b rule as International.
    return std::regex_search(text, std::regex(std::string("\\b") + word + "\\b", std::regex::icase));
}

// Everything a respondent reads, screen by screen, in the order of a run that answers item n
// with (n mod 5) + 1 and goes on to the closing page.
struct Walk {
    // Every non-item text, in order: help lines, the caption, the notice joined as
    // title|message|button, each item's instructions and choice texts, the closing lines and the
    // closing buttons' captions.
    std::vector<std::string> texts;
    // The question text of each item reached, in item order.
    std::vector<std::string> items;
    // One digit per answered item, built here so that it can be compared with what the session
    // hands back.
    std::string answers;
    // Messages from the session's error handler. The first one ends the walk early.
    std::vector<std::string> errors;
    // Page shown after Next on the last item.
    TAdminPage lastPage = TAdminPage::Item;
    // Question number shown after Back from the closing page.
    int lastQuestion = 0;
};

Walk WalkThrough(const std::vector<std::string>& lines)
{
    Walk walk;
    TAdminSession session;
    session.SetScript(TAdminScript(lines));
    // All items start blank: one space per item.
    session.SetAnswers(std::string(AdminItemCount, ' '));
    session.SetItemCount(AdminItemCount);
    session.SetErrorHandler([&walk](const std::string& message) { walk.errors.push_back(message); });
    // The screen is taken once as a reference and read again after each call, so every check sees
    // the state the last click left.
    const TAdminScreen& screen = session.Screen();
    session.RunStep(1);
    EXPECT_EQ(screen.page, TAdminPage::Help);
    for (const auto& line : screen.helpLines)
        walk.texts.push_back(line);
    walk.texts.push_back(screen.caption);
    // An empty message shows up as "||", which the first test rejects.
    walk.texts.push_back(session.Notice().title + "|" + session.Notice().message + "|" + session.Notice().button);
    session.MiddleButtonClick();
    // Stopping at the first error keeps a broken script from producing a failure for each of the
    // 96 items.
    for (int item = 1; item <= AdminItemCount && walk.errors.empty(); ++item) {
        EXPECT_EQ(screen.page, TAdminPage::Item);
        EXPECT_EQ(screen.questionNumber, item);
        EXPECT_EQ(session.CurrentStep(), item);
        EXPECT_EQ(screen.itemLeft.Visible(), item > 1) << "item " << item;
        EXPECT_TRUE(screen.itemRight.Visible() && screen.itemMiddle.Visible()) << "item " << item;
        walk.items.push_back(screen.question);
        walk.texts.push_back(screen.instructions);
        for (const auto& text : screen.choiceTexts)
            walk.texts.push_back(text);
        // Item n gets (n mod 5) + 1: item 1 gets 2, item 4 gets 5 and item 5 gets 1, so all five
        // buttons are used.
        session.ChoiceButtonClick(item % 5 + 1);
        walk.answers += static_cast<char>('0' + item % 5 + 1);
        session.RightButtonClick();
    }
    for (const auto& line : screen.doneLines)
        walk.texts.push_back(line);
    walk.lastPage = screen.page;
    walk.texts.push_back(screen.doneLeft.caption + "|" + screen.doneRight.caption);
    // The session's answers must match the digits chosen, beginning "23451".
    EXPECT_EQ(session.GetAnswers(), walk.answers);
    // Back from the closing page shows the last item with its answer.
    session.LeftButtonClick();
    walk.lastQuestion = screen.questionNumber;
    // Item 96 was answered 96 mod 5 + 1 = 2. Index 96 % 5 = 1 is therefore the second button, so
    // choiceValues counts from zero.
    EXPECT_TRUE(screen.choiceValues[96 % 5]);
    return walk;
}

TEST(AdminFilesTest, EachFileDeciphersToItsPlainFormAndRunsToTheClosingPage)
{
    for (const char* variant : {"USA", "CDN"}) {
        SCOPED_TRACE(variant);
        const auto lines = Deciphered(std::string("ZEBADMIN.") + variant);
        // The file name differs from the deciphered one: "ZEBADMIN-USA.txt" under content/admin.
        EXPECT_EQ(lines, PlainLines(std::string("ZEBADMIN-") + variant + ".txt"));
        const Walk walk = WalkThrough(lines);
        // The streamed message is built only when the expectation fails, so front() is reached
        // only when at least one error exists.
        EXPECT_TRUE(walk.errors.empty()) << walk.errors.front();
        EXPECT_EQ(walk.items.size(), 96u);
        EXPECT_EQ(walk.lastPage, TAdminPage::Done);
        EXPECT_EQ(walk.lastQuestion, 96);
        for (const auto& text : walk.texts)
            EXPECT_FALSE(text.empty() || text.find("||") != std::string::npos) << "a text is missing";
        for (const auto& item : walk.items)
            EXPECT_FALSE(item.empty());
    }
}

TEST(AdminFilesTest, BothFilesGiveTheSameItemsInTheSameOrderInTheirOwnSpelling)
{
    const Walk usa = WalkThrough(Deciphered("ZEBADMIN.USA"));
    const Walk cdn = WalkThrough(Deciphered("ZEBADMIN.CDN"));
    ASSERT_EQ(usa.items.size(), cdn.items.size());
    int spelledDifferently = 0;
    for (std::size_t i = 0; i < usa.items.size(); ++i) {
        // The international item must equal the U.S. item once the listed spellings are swapped.
        EXPECT_EQ(International(usa.items[i]), cdn.items[i]) << "item " << i + 1;
        spelledDifferently += usa.items[i] != cdn.items[i] ? 1 : 0;
    }
    // Requiring more than five differing items keeps two identical files, which would pass the
    // swap check if no listed word appeared, from passing.
    EXPECT_GT(spelledDifferently, 5);
    ASSERT_EQ(usa.texts.size(), cdn.texts.size());
    for (std::size_t i = 0; i < usa.texts.size(); ++i)
        EXPECT_EQ(International(usa.texts[i]), cdn.texts[i]);
    // Only items are checked for foreign spellings. Other texts are covered by the swap check
    // above.
    for (const auto& [us, intl] : Spellings) {
        for (const auto& text : usa.items)
            EXPECT_FALSE(HasWord(text, intl)) << "U.S. file: " << text;
        for (const auto& text : cdn.items)
            EXPECT_FALSE(HasWord(text, us)) << "international file: " << text;
    }
    // Every item is a statement of its own.
    std::vector<std::string> sorted = usa.items;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal statements sit next to each other. adjacent_find returning end means
    // all items are distinct.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

} // namespace
} // namespace zeb
