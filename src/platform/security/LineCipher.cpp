/*
 * Enciphers one line with XChaCha20-Poly1305 under a 32-byte key hashed from the text key. The
 * 24-byte nonce is a keyed hash of the plain line. The nonce, ciphertext and tag are
 * Base64-encoded into a NUL-free string. DecipherLine undoes this, rejects oversized stored text
 * before decoding, and fails on a wrong key or damaged data.
 */
#include "LineCipher.h"

#include "PasswordHash.h"

#include <sodium.h>

#include <vector>

namespace zeb {

namespace {

constexpr char KeyContext[] = "ZEB administration line cipher 1";
constexpr std::size_t NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int Base64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

struct CipherKey {
    unsigned char bytes[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    explicit CipherKey(const std::string& textKey)
    {
        // The cipher key is a BLAKE2b hash of the text key, keyed with the fixed context string so
        // that it differs from other hashes of the same text.
        crypto_generichash(bytes, sizeof bytes, Bytes(textKey), textKey.size(),
                           reinterpret_cast<const unsigned char*>(KeyContext), sizeof KeyContext - 1);
    }
    // The derived key is wiped when it goes out of scope.
    ~CipherKey() { sodium_memzero(bytes, sizeof bytes); }
};

} // namespace

std::optional<std::string> EncipherLine(const std::string& text, const std::string& key)
{
    if (text.size() > MaxCipherText || key.size() > MaxCipherText || !SodiumReady())
        return std::nullopt;
    const CipherKey cipherKey(key);
    std::vector<unsigned char> raw(NonceSize + text.size() + TagSize);
    // Because the nonce depends only on the line and the key, enciphering the same line twice
    // gives identical output.
    crypto_generichash(raw.data(), NonceSize, Bytes(text), text.size(), cipherKey.bytes, sizeof cipherKey.bytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(raw.data() + NonceSize, &length, Bytes(text), text.size(), nullptr, 0,
                                               nullptr, raw.data(), cipherKey.bytes);
    std::string stored(sodium_base64_ENCODED_LEN(raw.size(), Base64Variant), '\0');
    sodium_bin2base64(stored.data(), stored.size(), raw.data(), raw.size(), Base64Variant);
    // bin2base64 ends with a NUL inside the buffer; cutting there leaves only Base64 characters.
    stored.resize(stored.find('\0'));
    return stored;
}

// For 254 characters: 24 + 254 + 16 = 294 bytes, which is 98 groups of 3, so 392 characters.
std::size_t MaxStoredLineSize()
{
    // ENCODED_LEN counts the terminating NUL that sodium_bin2base64 writes.
    return sodium_base64_ENCODED_LEN(NonceSize + MaxCipherText + TagSize, Base64Variant) - 1;
}

std::optional<std::string> DecipherLine(const std::string& stored, const std::string& key)
{
    if (key.size() > MaxCipherText || !SodiumReady())
        return std::nullopt;
    if (stored.size() > MaxStoredLineSize())
        return std::nullopt;
    // The stored text's length is enough room, since decoding always shrinks the data.
    std::vector<unsigned char> raw(stored.size());
    std::size_t rawSize = 0;
    if (sodium_base642bin(raw.data(), raw.size(), stored.data(), stored.size(), nullptr, &rawSize, nullptr,
                          Base64Variant) != 0
        || rawSize < NonceSize + TagSize)
        return std::nullopt;
    const CipherKey cipherKey(key);
    std::string text(rawSize - NonceSize - TagSize, '\0');
    unsigned long long length = 0;
    // The tag is checked first, so a wrong key leaves the call failing instead of writing garbage
    // text.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &length, nullptr,
                                                   raw.data() + NonceSize, rawSize - NonceSize, nullptr, 0, raw.data(),
                                                   cipherKey.bytes)
        != 0)
        return std::nullopt;
    text.resize(length);
    return text;
}

} // namespace zeb
