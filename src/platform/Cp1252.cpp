/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 to 0xFF map to the
 * code point of the same value. Bytes 0x80..0x9F go through the HighControls table. The reverse
 * direction searches that table and writes '?' for any code point outside the code page, counting
 * it in unconverted.
 */
#include "Cp1252.h"

#include <cstdint>

namespace zeb {

namespace {

// Unicode code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp)
{
    // The encoded length follows the code point range: 0x20AC is below 0x10000 and becomes the
    // three bytes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char FromCodePoint(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // A linear search over the 32 table entries; entries such as 0x0081 map back to their own
    // byte.
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    AppendCp1252AsUtf8(out, text);
    return out;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII, most of any text, go over in one piece.
        std::size_t plain = i;
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80)
            ++plain;
        out.append(text, i, plain - i);
        if (plain == text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[plain]);
        // Byte 0xE9 becomes U+00E9, written as C3 A9, while byte 0x80 takes the code point in
        // HighControls[0].
        AppendUtf8(out, byte < 0xA0 ? HighControls[byte - 0x80] : byte);
        i = plain + 1;
    }
}

std::string Utf8ToCp1252(const std::string& text)
{
    std::size_t unconverted = 0;
    return Utf8ToCp1252(text, unconverted);
}

std::string Utf8ToCp1252(const std::string& text, std::size_t& unconverted)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4. A
        // continuation byte or anything from 0xF8 up gives 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end gives one '?' for that byte, and
        // decoding resumes at the next byte.
        if (length == 0 || i + length > text.size()) {
            out += '?';
            ++unconverted;
            ++i;
            continue;
        }
        // 0x7F >> length keeps only the lead byte's payload bits: 0x1F for 2, 0x0F for 3, 0x07 for
        // 4.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++unconverted;
            // Only the lead byte is skipped, so the bytes after it are read again as possible
            // leads.
            ++i;
            continue;
        }
        const char converted = FromCodePoint(cp);
        // A literal '?' in the input is not counted as unconverted.
        if (converted == '?' && cp != U'?')
            ++unconverted;
        out += converted;
        i += length;
    }
    return out;
}

} // namespace zeb
