#pragma once
// What the keyed store does to record bytes on their way to and from the data file: every byte
// from offset 4 to the end goes through a fixed byte-to-byte substitution that is its own
// inverse, so the same call scrambles and unscrambles. Bytes 0..3 are the engine's free-chain
// link and are never touched: a live record still starts with four zero bytes on disk.
//
// The map is part of the file format: a data file written with one map can only be read with
// the same map. It is made once, at compile time, from a fixed seed (ScrambleMap below), and a
// test pins some of its values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zeb {

inline constexpr std::size_t ScrambleStart = 4;

namespace detail {

// 128 pairs of byte values swapped with each other: the values 0..255 shuffled with a fixed
// linear congruential sequence, then taken two by two. No value maps to itself.
constexpr std::array<std::uint8_t, 256> MakeScrambleMap()
{
    std::array<std::uint8_t, 256> order{};
    for (int i = 0; i < 256; ++i)
        order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x5A45420Bu;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t swap = order[static_cast<std::size_t>(i)];
        order[static_cast<std::size_t>(i)] = order[j];
        order[j] = swap;
    }
    std::array<std::uint8_t, 256> map{};
    for (std::size_t i = 0; i < 256; i += 2) {
        map[order[i]] = order[i + 1];
        map[order[i + 1]] = order[i];
    }
    return map;
}

constexpr bool IsInvolutionWithoutFixedPoints(const std::array<std::uint8_t, 256>& map)
{
    for (std::size_t i = 0; i < 256; ++i) {
        if (map[map[i]] != i || map[i] == i)
            return false;
    }
    return true;
}

} // namespace detail

inline constexpr std::array<std::uint8_t, 256> ScrambleMap = detail::MakeScrambleMap();
static_assert(detail::IsInvolutionWithoutFixedPoints(ScrambleMap));

// Scrambles (or unscrambles) bytes 4.. of the record in place. Every record read or written
// passes here, so it goes eight bytes at a time: one load and one store a word instead of one a
// byte (the byte loop the compiler makes of the plain form stalls on its own stores).
inline void Scramble(std::span<std::uint8_t> record)
{
    std::uint8_t* bytes = record.data();
    const std::size_t size = record.size();
    std::size_t i = ScrambleStart;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        std::uint64_t mapped = 0;
        for (int b = 0; b < 64; b += 8)
            mapped |= std::uint64_t{ScrambleMap[(word >> b) & 0xFF]} << b;
        std::memcpy(bytes + i, &mapped, 8);
    }
    for (; i < size; ++i)
        bytes[i] = ScrambleMap[bytes[i]];
}

} // namespace zeb
