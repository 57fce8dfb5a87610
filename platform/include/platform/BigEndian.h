// Multi-byte values on the HART wire stand most significant byte first.
// Floats are IEEE 754 single values moved bit for bit, never computed with.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

inline uint16_t GetBE16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t GetBE24(const uint8_t* p) {
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
}

inline uint32_t GetBE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline float GetBEFloat(const uint8_t* p) {
    return std::bit_cast<float>(GetBE32(p));
}

inline void PutBE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

inline void PutBE24(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 16);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v);
}

inline void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline void PutBEFloat(uint8_t* p, float v) {
    PutBE32(p, std::bit_cast<uint32_t>(v));
}

// Little-endian fields (the maker's calibration pages), width bytes.
inline uint32_t GetLE(const uint8_t* p, std::size_t width) {
    uint32_t v = 0;
    for (std::size_t i = width; i-- > 0;)
        v = v << 8 | p[i];
    return v;
}
inline void PutLE(uint8_t* p, uint32_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline float GetLEFloat(const uint8_t* p) {
    return std::bit_cast<float>(GetLE(p, 4));
}
inline void PutLEFloat(uint8_t* p, float v) {
    PutLE(p, std::bit_cast<uint32_t>(v), 4);
}

// Float fields of packed records are read and written through memcpy, so no
// unaligned access is ever made.
template <typename T>
inline T LoadUnaligned(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
inline void StoreUnaligned(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace platform
