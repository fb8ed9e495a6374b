#pragma once
// The key rule of the formatted edit box TFEdit, kept apart from the widget so that it can be
// tested without a display.
//
// The format says, position by position, which keys may be typed there; positions beyond its
// end accept any key:
//   "0".."9"  a digit from "0" up to that digit
//   "A"       a letter A-Z or a-z
//   "D", "F"  after upper-casing: a letter, a digit or one of ! # $ % & ' ( ) - . ^ _ { } ~ @ \ `
//   "G"       after upper-casing: "F" or "M"
//   "N"       a letter, an apostrophe or a hyphen
//   "R"       a digit, "+", "-" or "."
//   "T"       after upper-casing: "F" or "T"
//   "U"       any key, upper-cased
//   "X"       any key
//   other c   any key, replaced by c itself (a fixed character of the layout)

#include <optional>
#include <string>

namespace zeb {

// The format as the box uses it: upper case, "X" when empty, and its last character repeated up
// to `maxLength` when that is longer (so "9" on a 15-character box acts as fifteen "9"s).
std::string EffectiveFormat(const std::string& format, int maxLength);

// The character to insert for a key typed at `position` (counted from 0), or nothing when the
// key is refused. Control keys (below 32) are not passed here: the box always lets them through.
std::optional<char32_t> FormatKey(const std::string& effectiveFormat, int position, char32_t key);

} // namespace zeb
