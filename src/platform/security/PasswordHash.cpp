#include "PasswordHash.h"

#include "platform/ZebError.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <string_view>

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

namespace {

// Reads what `text` holds at `at` and moves past it; false when it is not there.
bool Take(const std::string& text, std::size_t& at, std::string_view expected)
{
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    return true;
}

bool TakeNumber(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && at - start < 10 && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at > start;
}

// `count` characters of the Base64 alphabet the hash string uses (no padding).
bool TakeBase64(const std::string& text, std::size_t& at, std::size_t count)
{
    if (text.size() - at < count)
        return false;
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(at + count);
    const bool ok = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), end,
                                [](char c) {
                                    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                           || c == '+' || c == '/';
                                });
    at += count;
    return ok;
}

// Encoded lengths of the 16-byte salt and the 32-byte hash that crypto_pwhash_str writes.
constexpr std::size_t SaltChars = 22;
constexpr std::size_t HashChars = 43;
static_assert(crypto_pwhash_SALTBYTES == 16);

} // namespace

bool LooksLikePasswordHash(const std::string& text)
{
    // The whole string, part by part: a hash cut short (a damaged record) still begins with
    // "$argon2" but could never be matched, and taking it would lock every user out.
    std::size_t at = 0;
    return text.size() < crypto_pwhash_STRBYTES && (Take(text, at, "$argon2id$") || Take(text, at, "$argon2i$"))
           && Take(text, at, "v=19$m=") && TakeNumber(text, at) && Take(text, at, ",t=") && TakeNumber(text, at)
           && Take(text, at, ",p=") && TakeNumber(text, at) && Take(text, at, "$") && TakeBase64(text, at, SaltChars)
           && Take(text, at, "$") && TakeBase64(text, at, HashChars) && at == text.size();
}

} // namespace zeb
