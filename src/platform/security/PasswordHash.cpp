#include "PasswordHash.h"

#include "platform/ZebError.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace zeb {

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string HashPassword(const std::string& password)
{
    if (!SodiumReady())
        throw ZebError("Unable to start the password routines");
    char hash[crypto_pwhash_STRBYTES] = {};
    // The interactive limits (64 MiB, two passes) keep the check at start-up and at the end of an
    // administration quick while still costing a guesser the same memory for every guess.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ZebError("Unable to protect the security password: not enough memory");
    return std::string(hash);
}

bool VerifyPassword(const std::string& hash, const std::string& typed)
{
    if (!SodiumReady() || !LooksLikePasswordHash(hash))
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    std::memcpy(stored, hash.data(), hash.size());
    return crypto_pwhash_str_verify(stored, typed.data(), typed.size()) == 0;
}

bool LooksLikePasswordHash(const std::string& text)
{
    if (text.size() >= crypto_pwhash_STRBYTES || text.rfind("$argon2", 0) != 0)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace zeb
