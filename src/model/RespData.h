#pragma once
// TRespData: one respondent in memory. Every window that shows or changes a respondent, the
// respondent store, import and export, the scorer and the reports work on it.
//
// The record is a packed body of 243 bytes (TRespBody) plus ScoreSource, which is never stored.
// Body layout (little-endian integers; strings are a length byte and the capacity's characters,
// Windows-1252):
//
//   OFFSET  SIZE  FIELD        DESCRIPTION
//        0     4  FreeLink     the record-file engine's free-list link, 0 in a live record;
//                              carried through unchanged
//        4     5  Signature    string[4], always "ZEB"
//        9     2  Version      signed 16-bit layout version, always 1
//       11    26  LastName     string[25]
//       37    26  FirstName    string[25]
//       63    26  MiddleName   string[25]
//       89    16  IDNumber     string[15], digits as typed
//      105     2  Gender       string[1], "M", "F" or empty
//      107     2  Age          signed 16-bit, 0 = not given
//      109    96  Responses    one character per item, item 1 first: "1".."5" an answer,
//                              "*" no response (the cleared state), " " deliberately left blank
//                              by the response editor; anything outside "12345" is missing
//      205    32  ScaleScores  8 x signed 32-bit raw scale scores typed from paper, index 1..8
//                              (ScaleValues.h); all zero = none typed
//      237     6  Reserved     3 x signed 16-bit, written as zero, ignored on read
//
// The stored form in the data file (227 bytes, StoredResp.h) keeps bytes 0..204 and holds the
// scale scores as 16-bit values.
//
// Text results (ListText, FullName, IDText) are Windows-1252 like the fields they are built from;
// convert them (platform/Cp1252.h) only where they meet the user interface.

#include "model/PackedFields.h"
#include "model/ScaleValues.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zeb {

inline constexpr char NoResponse = '*';
inline constexpr std::string_view ValidResponses = "12345";

// What the scorer last scored a record from (TRespData::ScoreSource).
inline constexpr std::int32_t ScoreSourceNone = 0;
inline constexpr std::int32_t ScoreSourceResponses = 1;
inline constexpr std::int32_t ScoreSourceScaleScores = 2;

// The 96 response characters of the body. operator[] takes the item number, 1..96.
class TResponseChars {
public:
    char& operator[](int item);
    char operator[](int item) const;
    std::string_view View() const { return {m_chars, ItemCount}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    // Copies up to 96 characters; items the text does not reach are set to "*".
    TResponseChars& operator=(std::string_view responses);
    TResponseChars& operator=(const std::string& responses) { return *this = std::string_view(responses); }
    TResponseChars& operator=(const char* responses) { return *this = std::string_view(responses); }

private:
    char m_chars[ItemCount];
};

// The eight typed scale scores of the body. operator[] takes the index, 1..8.
class TPackedScaleScores {
public:
    TInt32& operator[](int index);
    std::int32_t operator[](int index) const;
    TScaleValues Values() const;
    operator TScaleValues() const { return Values(); }
    TPackedScaleScores& operator=(const TScaleValues& values);

private:
    TInt32 m_values[ScaleCount];
};

// The 243-byte body. Only types of alignment 1, so the layout is exactly the table above.
struct TRespBody {
    TInt32 FreeLink;
    TShortString<4> Signature;
    TInt16 Version;
    TShortString<25> LastName;
    TShortString<25> FirstName;
    TShortString<25> MiddleName;
    TShortString<15> IDNumber;
    TShortString<1> Gender;
    TInt16 Age;
    TResponseChars Responses;
    TPackedScaleScores ScaleScores;
    TInt16 Reserved[3];
};

inline constexpr std::size_t RespBodySize = 243;

static_assert(std::is_standard_layout_v<TRespBody> && std::is_trivially_copyable_v<TRespBody>);
static_assert(sizeof(TRespBody) == RespBodySize);
static_assert(offsetof(TRespBody, FreeLink) == 0);
static_assert(offsetof(TRespBody, Signature) == 4);
static_assert(offsetof(TRespBody, Version) == 9);
static_assert(offsetof(TRespBody, LastName) == 11);
static_assert(offsetof(TRespBody, FirstName) == 37);
static_assert(offsetof(TRespBody, MiddleName) == 63);
static_assert(offsetof(TRespBody, IDNumber) == 89);
static_assert(offsetof(TRespBody, Gender) == 105);
static_assert(offsetof(TRespBody, Age) == 107);
static_assert(offsetof(TRespBody, Responses) == 109);
static_assert(offsetof(TRespBody, ScaleScores) == 205);
static_assert(offsetof(TRespBody, Reserved) == 237);

namespace detail {
// Response character -> value, so that scoring a response is one table look-up.
struct TResponseValueTable {
    std::uint8_t value[256]{};
    constexpr TResponseValueTable()
    {
        for (int i = 0; i < 5; ++i)
            value[static_cast<unsigned char>(ValidResponses[static_cast<std::size_t>(i)])] = static_cast<std::uint8_t>(i + 1);
    }
};
inline constexpr TResponseValueTable ResponseValueOf{};
} // namespace detail

class TRespData : public TRespBody {
public:
    // Set by the scorer: ScoreSourceNone, ScoreSourceResponses or ScoreSourceScaleScores.
    std::int32_t ScoreSource = ScoreSourceNone;

    TRespData() { Clear(); }

    // All body bytes zero, Signature "ZEB", Version 1, every response "*", ScoreSource 0.
    void Clear();
    // Copies the body and ScoreSource.
    void Assign(const TRespData& source);

    // The body as bytes, for the stored form and for tests of the layout.
    const std::uint8_t* BodyBytes() const { return reinterpret_cast<const std::uint8_t*>(static_cast<const TRespBody*>(this)); }
    void SetBodyBytes(const std::uint8_t* bytes);

    // The respondent's line in the database list, for example "Smith, John A : Male [1234]".
    std::string ListText() const;
    // ListText appended to `text` (the database list builds all its lines in one buffer).
    void AppendListText(std::string& text) const;
    // First, middle and last name in reading order: "John A Smith".
    std::string FullName() const;
    // IDNumber without leading and trailing blanks.
    std::string IDText() const;

    // 1..5 for the characters "1".."5", 0 (missing) for every other character.
    static int ResponseValue(char response) { return detail::ResponseValueOf.value[static_cast<unsigned char>(response)]; }
    // At least one of the (first 96) characters is an answer.
    static bool HasResponses(std::string_view responses);
    // At least one of the eight values is above 0 (negative values count as none typed).
    static bool HasScaleScores(const TScaleValues& scaleScores);
    // Some item has different response values; every non-answer counts as the same (missing).
    // Items beyond the end of a shorter text count as missing.
    static bool ResponsesDiffer(std::string_view a, std::string_view b);
    static bool ScaleScoresDiffer(const TScaleValues& a, const TScaleValues& b);

    // Settles working responses that disagree with working typed scale scores by asking the
    // user which to erase (ReconcileScores.cpp). Both are changed in place. Returns whether the
    // caller may go on; false when the user cancelled.
    static bool ReconcileScores(std::string& responses, TScaleValues& scaleScores);
};

} // namespace zeb
