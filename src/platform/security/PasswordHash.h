#pragma once
// The security password is kept only as a salted, memory-hard hash (Argon2id through libsodium),
// never in clear. A hash is a printable text beginning with "$argon2"; verifying a typed password
// against it takes a noticeable fraction of a second by design, which is what makes guessing slow.

#include <string>

namespace zeb {

// Starts libsodium once; every routine of this library calls it. False if it cannot start.
bool SodiumReady();

// A new hash of the password (a fresh random salt every time). Throws ZebError when the hash
// cannot be made (out of memory).
std::string HashPassword(const std::string& password);

// True when `typed` is the password the hash was made from.
bool VerifyPassword(const std::string& hash, const std::string& typed);

// True when the text has the whole shape of a hash this program writes (a cut-off hash does not).
bool LooksLikePasswordHash(const std::string& text);

} // namespace zeb
