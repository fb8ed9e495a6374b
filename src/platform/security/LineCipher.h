#pragma once
// The cipher routine pair of the enciphered administration files: one line of text is enciphered
// with a text key and comes back as a text without any NUL byte, so that records can be ended
// by NUL on disk.
//
// Stored text of one line (before encoding):
//
//   offset   size   contents
//   0        24     nonce: BLAKE2b-192 of the plain line, keyed with the line's cipher key
//   24       n      the line enciphered with XChaCha20 under the cipher key
//   24+n     16     Poly1305 tag over the enciphered line
//
// The cipher key is BLAKE2b-256 of the text key. The whole is written in URL-safe Base64 without
// padding ("A".."Z", "a".."z", "0".."9", "-", "_"). The nonce is derived from the line itself, so
// that a file saved twice is byte for byte the same while two different lines never share a key
// stream; the tag makes a line deciphered under the wrong key (a renamed file) or a damaged line
// fail instead of turning into garbage.

#include <optional>
#include <string>

namespace zeb {

// Lines and keys longer than this cannot be enciphered.
constexpr std::size_t MaxCipherText = 254;

// The length of the stored text of the longest line; no longer stored text can decipher.
std::size_t MaxStoredLineSize();

// The stored text of a line, or nothing when the line or the key is too long.
std::optional<std::string> EncipherLine(const std::string& text, const std::string& key);
// The line back, or nothing when the stored text was not made with this key or is damaged.
std::optional<std::string> DecipherLine(const std::string& stored, const std::string& key);

} // namespace zeb
