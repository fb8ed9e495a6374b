#pragma once
// Field types of the packed respondent record. Every type here has alignment 1 and no padding,
// so a struct built from them has exactly the byte layout its members spell out, on any
// compiler and without packing pragmas. Integers are kept as little-endian two's complement
// bytes; strings are length-prefixed 8-bit (Windows-1252) strings of fixed capacity.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace zeb {

// A little-endian integer of sizeof(T) bytes at any address.
template <typename T>
class TPackedInt {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using U = std::make_unsigned_t<T>;

public:
    constexpr operator T() const
    {
        U value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<U>(value | (static_cast<U>(m_bytes[i]) << (8 * i)));
        return static_cast<T>(value);
    }

    constexpr TPackedInt& operator=(T value)
    {
        const U bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return *this;
    }

private:
    std::uint8_t m_bytes[sizeof(T)];
};

using TInt16 = TPackedInt<std::int16_t>;
using TInt32 = TPackedInt<std::int32_t>;

// One length byte (0..Capacity) followed by Capacity character bytes. Assigning a longer text
// keeps its first Capacity characters; the bytes after the text are set to zero. A length byte
// above the capacity (a damaged record) reads as the full capacity.
template <int Capacity>
class TShortString {
    static_assert(Capacity > 0 && Capacity < 256);

public:
    static constexpr int capacity = Capacity;

    int Length() const { return m_length > Capacity ? Capacity : m_length; }
    bool Empty() const { return m_length == 0; }
    std::string_view View() const { return {m_chars, static_cast<std::size_t>(Length())}; }
    std::string Str() const { return std::string(View()); }
    operator std::string() const { return Str(); }

    TShortString& operator=(std::string_view text)
    {
        const std::size_t n = text.size() < Capacity ? text.size() : Capacity;
        m_length = static_cast<std::uint8_t>(n);
        if (n > 0) // an empty view may have no data pointer
            std::memcpy(m_chars, text.data(), n);
        std::memset(m_chars + n, 0, Capacity - n);
        return *this;
    }
    TShortString& operator=(const std::string& text) { return *this = std::string_view(text); }
    TShortString& operator=(const char* text) { return *this = std::string_view(text); }

    friend bool operator==(const TShortString& a, std::string_view b) { return a.View() == b; }

    // The length byte as stored, which may exceed the capacity in a damaged record.
    std::uint8_t RawLength() const { return m_length; }

private:
    std::uint8_t m_length;
    char m_chars[Capacity];
};

} // namespace zeb
