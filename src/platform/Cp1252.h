#pragma once
// Record and file strings are 8-bit Windows-1252, as stored. These convert them to and from
// UTF-8 at the edge of the user interface. Bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, so that every byte
// survives a round trip; characters outside the code page become "?".

#include <cstddef>
#include <string>
#include <string_view>

namespace zeb {

std::string Cp1252ToUtf8(const std::string& text);
// The same, appended to `out` (no string of its own: for long runs of lines).
void AppendCp1252AsUtf8(std::string& out, std::string_view text);
std::string Utf8ToCp1252(const std::string& text);
// The same, counting in `unconverted` the characters that became "?" (a "?" of the text itself
// is not counted).
std::string Utf8ToCp1252(const std::string& text, std::size_t& unconverted);

} // namespace zeb
