// The respondent list's lines and their alphabetical order: sorting anew against a stable sort
// of the folded texts, and a refill sorted by the list shown before it against sorting anew.

#include "windows/ListLines.h"

#include "model/RespData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace zeb {
namespace {

// A small random number source of its own, so that every run sees the same lines.
class Numbers {
public:
    std::uint32_t Below(std::uint32_t below)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return (m_seed >> 8) % below;
    }

private:
    std::uint32_t m_seed = 12345;
};

std::string KeyOf(int number)
{
    char key[8];
    std::snprintf(key, sizeof key, "%05d", number);
    return key;
}

TEST(ListLinesTest, SortOfManyLinesAgreesWithComparingWholeFoldedTexts)
{
    // Lines that share long beginnings (in groups large and small), differ only in letter case
    // (also the accented letters of the code page), begin with other lines or equal them;
    // sorted, they must stand as a stable sort by the folded texts puts them.
    const std::vector<std::string> stems = {"Lindqvist", "lindqvist", "LINDQVISTSSON", "Lind", "\xC9mile",
                                            "\xE9mile", "\x8A\xE1rka", "\x9A\xC1RKA", "\x9Fvonne", "\xFFvonne",
                                            "A\xF7" "B", "a\xD7" "b", "Aa", "AA", "a", "", "Van der Berg", "van der berg-Smith"};
    const std::vector<std::string> firstNames = {"", "Pat", "pat", "Ann", "Annabel Marguerite"};
    Numbers numbers;
    TListLines lines;
    std::vector<std::string> texts;
    for (int i = 0; i < 12000; ++i) {
        TRespData r;
        // One stem in two, so that thousands of lines share their first eight bytes.
        std::string last = stems[i % 2 == 0 ? 0 : numbers.Below(static_cast<std::uint32_t>(stems.size()))];
        const std::uint32_t extra = numbers.Below(13);
        for (std::uint32_t k = 0; k < extra; ++k)
            last += "azAZ@[`{9 -"[numbers.Below(11)];
        r.LastName = last.substr(0, 25);
        r.FirstName = firstNames[numbers.Below(static_cast<std::uint32_t>(firstNames.size()))];
        r.Gender = numbers.Below(3) == 0 ? "" : numbers.Below(2) == 0 ? "M" : "F";
        if (numbers.Below(4) != 0)
            r.IDNumber = std::to_string(numbers.Below(1000));
        lines.Add(r, KeyOf(i + 1));
        texts.push_back(r.ListText());
    }
    std::vector<std::size_t> expected(texts.size());
    std::iota(expected.begin(), expected.end(), std::size_t{0});
    std::stable_sort(expected.begin(), expected.end(),
                     [&texts](std::size_t a, std::size_t b) { return FoldCase(texts[a]) < FoldCase(texts[b]); });
    lines.Sort();
    ASSERT_EQ(lines.Count(), texts.size());
    for (std::size_t row = 0; row < lines.Count(); ++row) {
        const std::size_t want = expected[row];
        ASSERT_EQ(lines.Key(row).View(), KeyOf(static_cast<int>(want + 1)))
            << "row " << row << ": " << lines.Text(row) << " where " << texts[want] << " belongs";
    }
}

// A respondent of the refill tests: key, and the list text's name.
struct Entry {
    int key;
    std::string name;
};

TListLines LinesOf(const std::vector<Entry>& entries)
{
    TListLines lines;
    for (const Entry& entry : entries) {
        TRespData r;
        r.LastName = entry.name;
        r.FirstName = "Pat";
        lines.Add(r, KeyOf(entry.key));
    }
    return lines;
}

std::vector<std::string> Shown(const TListLines& lines)
{
    std::vector<std::string> shown;
    for (std::size_t row = 0; row < lines.Count(); ++row)
        shown.push_back(std::string(lines.Key(row).View()) + " " + std::string(lines.Text(row)));
    return shown;
}

// The lines as a stable sort by their folded texts puts them.
std::vector<std::string> SortedByFoldedText(std::vector<std::string> shown)
{
    std::stable_sort(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
        return FoldCase(a.substr(6)) < FoldCase(b.substr(6));
    });
    return shown;
}

TEST(ListLinesTest, NamesHoldingZeroBytesAreOrderedByAllTheirBytes)
{
    // A damaged record's name may hold zero bytes, also at the end of a group of eight (where a
    // zero otherwise ends a text); the bytes after them still count, in a sort anew and in a
    // refill that places an edited line among the kept ones.
    using namespace std::string_literals;
    std::vector<Entry> entries = {{1, "Lindqvi\0B"s},        {2, "Lindqvistssonab\0B"s}, {3, "lindqvi\0a"s},
                                  {4, "Lindqvi"s},            {5, "Lindqvistssonab\0A"s}, {6, "Lindqvi\0"s},
                                  {7, "LINDQVI\0A"s},        {8, "Lindqvistssonab"s},
                                  {9, "Moreau\0\0B"s},         {10, "Moreau\0\0A"s}};
    TListLines sorted = LinesOf(entries);
    sorted.Sort();
    EXPECT_EQ(Shown(sorted), SortedByFoldedText(Shown(LinesOf(entries))));

    entries[3].name = "Lindqvi\0AA"s;
    TListLines refilled = LinesOf(entries);
    refilled.Sort(sorted);
    EXPECT_EQ(Shown(refilled), SortedByFoldedText(Shown(LinesOf(entries))));
}

struct RefillCase {
    const char* name;
    bool previousSorted;
    // Makes the respondents of the refill from those of the list shown before.
    std::function<std::vector<Entry>(std::vector<Entry>, Numbers&)> change;
};

class RefillSortTest : public testing::TestWithParam<RefillCase> {};

// A name from a few stems in both letter cases, so that many lines have equal texts (their order
// of entry decides) or share long beginnings.
std::string NameFrom(Numbers& numbers)
{
    static const char* const stems[] = {"Berg", "berg", "Lindqvist", "LINDQVIST", "Moreau", "\xC9mile"};
    return std::string(stems[numbers.Below(6)]) + std::to_string(numbers.Below(40));
}

TEST_P(RefillSortTest, OrderEqualsSortingAnew)
{
    Numbers numbers;
    std::vector<Entry> before;
    // Keys ten apart, so that respondents can be added between them.
    for (int i = 0; i < 3000; ++i)
        before.push_back({10 * (i + 1), NameFrom(numbers)});
    TListLines previous = LinesOf(before);
    if (GetParam().previousSorted)
        previous.Sort();
    const std::vector<Entry> after = GetParam().change(before, numbers);

    TListLines refilled = LinesOf(after);
    refilled.Sort(previous);
    TListLines anew = LinesOf(after);
    anew.Sort();
    EXPECT_EQ(Shown(refilled), Shown(anew));

    // The refilled list is the previous one of the next refill.
    TListLines next = LinesOf(after);
    next.Sort(refilled);
    EXPECT_EQ(Shown(next), Shown(anew));
}

std::vector<Entry> EditSome(std::vector<Entry> entries, Numbers& numbers, std::size_t every)
{
    for (std::size_t i = 3; i < entries.size(); i += every)
        entries[i].name = NameFrom(numbers);
    return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefillSortTest,
    testing::Values(
        RefillCase{"NothingChanged", true, [](std::vector<Entry> e, Numbers&) { return e; }},
        RefillCase{"AFewEdited", true, [](std::vector<Entry> e, Numbers& n) { return EditSome(std::move(e), n, 97); }},
        RefillCase{"OneEditedToTheSameTextInOtherCase", true,
                   [](std::vector<Entry> e, Numbers&) {
                       e[7].name = FoldCase(e[7].name);
                       return e;
                   }},
        RefillCase{"AddedFirstBetweenAndLast", true,
                   [](std::vector<Entry> e, Numbers& n) {
                       std::vector<Entry> out{{1, NameFrom(n)}};
                       for (std::size_t i = 0; i < e.size(); ++i) {
                           out.push_back(e[i]);
                           if (i % 101 == 0)
                               out.push_back({e[i].key + 5, e[i].name}); // an equal text, entered later
                       }
                       out.push_back({99990, NameFrom(n)});
                       return out;
                   }},
        RefillCase{"SomeDeleted", true,
                   [](std::vector<Entry> e, Numbers&) {
                       std::vector<Entry> out;
                       for (std::size_t i = 0; i < e.size(); ++i)
                           if (i % 89 != 0 && i + 1 != e.size())
                               out.push_back(e[i]);
                       return out;
                   }},
        RefillCase{"AddedEditedAndDeleted", true,
                   [](std::vector<Entry> e, Numbers& n) {
                       std::vector<Entry> out;
                       for (std::size_t i = 0; i < e.size(); ++i) {
                           if (i % 53 == 0)
                               continue;
                           out.push_back(e[i]);
                           if (i % 61 == 0)
                               out.back().name = NameFrom(n);
                           if (i % 67 == 0)
                               out.push_back({e[i].key + 1, NameFrom(n)});
                       }
                       return out;
                   }},
        RefillCase{"EverythingDeleted", true, [](std::vector<Entry>, Numbers&) { return std::vector<Entry>{}; }},
        RefillCase{"MostEdited", true, [](std::vector<Entry> e, Numbers& n) { return EditSome(std::move(e), n, 2); }},
        RefillCase{"PreviousListNotSorted", false, [](std::vector<Entry> e, Numbers& n) { return EditSome(std::move(e), n, 97); }},
        RefillCase{"KeysInAnotherOrder", true,
                   [](std::vector<Entry> e, Numbers& n) {
                       // Whatever order the keys come in, the lines are only ever placed by
                       // their texts.
                       std::reverse(e.begin(), e.end());
                       e.insert(e.begin() + 100, Entry{55555, NameFrom(n)});
                       return e;
                   }}),
    [](const testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zeb
