/*
 * Stores and loads 32-bit signed and 16-bit unsigned integers lowest byte first, by shifting and
 * masking, so the file bytes mean the same on any host.
 */
#pragma once
// Little-endian integers in the engine's file formats, independent of the host's byte order.

#include <cstdint>

namespace zeb::engine::bytes {

inline void PutInt32(uint8_t* at, int32_t value)
{
    // Shifting the unsigned copy keeps negative values well defined: -1 becomes FF FF FF FF.
    auto v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline int32_t GetInt32(const uint8_t* at)
{
    return static_cast<int32_t>(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

inline void PutUInt16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t GetUInt16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

} // namespace zeb::engine::bytes
