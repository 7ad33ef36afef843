// Bytes tested many at once, with the compiler's vector extension: SSE2 or
// AVX2 on x86, and portable code elsewhere.
//
// Each file has its own copy of these, in an unnamed namespace: one compiled
// for wider instructions than the processor may have would otherwise lend
// its copy, through the linker, to the rest of the program.
#pragma once

#include <cstdint>
#include <cstring>

typedef unsigned char bytes16 __attribute__((vector_size(16)));
typedef unsigned char bytes32 __attribute__((vector_size(32)));

namespace {

template <class Bytes>
inline Bytes load(const unsigned char* p) {
    Bytes v;
    memcpy(&v, p, sizeof v);
    return v;
}

// Which end of a word holds its first byte in memory.
inline bool littleEndian() {
    const uint16_t one = 1;
    unsigned char first;
    memcpy(&first, &one, 1);
    return first == 1;
}

// The index of the first byte of `hits` that is set, or its size when none is.
template <class Bytes>
inline int firstHit(Bytes hits) {
    const int count = sizeof hits / 8;
    uint64_t words[count];
    memcpy(words, &hits, sizeof words);
    for (int i = 0; i < count; i++)
        if (words[i] != 0)
            return 8 * i +
                   (littleEndian() ? __builtin_ctzll(words[i]) : __builtin_clzll(words[i])) / 8;
    return sizeof hits;
}

// The tests on a vector of hits (bytes all set or all clear) that the
// search makes, in portable code. A file built for some processor's
// instructions may bring its own.
template <class Vector>
struct PortableTests {
    typedef Vector Bytes;

    static bool any(Bytes hits) {
        uint64_t words[sizeof hits / 8];
        memcpy(words, &hits, sizeof words);
        uint64_t any = 0;
        for (uint64_t word : words)
            any |= word;
        return any != 0;
    }

    // Bit i is set when byte i is.
    static uint32_t bits(Bytes hits) {
        uint64_t words[sizeof hits / 8];
        memcpy(words, &hits, sizeof words);
        uint32_t bits = 0;
        for (unsigned i = 0; i < sizeof words / 8; i++) {
            uint64_t word = littleEndian() ? words[i] : __builtin_bswap64(words[i]);
            // Gathers the top bit of each byte, the first byte's lowest.
            uint64_t tops = ((word & 0x8080808080808080u) * 0x0002040810204081u) >> 56;
            bits |= static_cast<uint32_t>(tops) << (8 * i);
        }
        return bits;
    }

    // The same for 16 bytes, whatever the width.
    static uint32_t bits16(bytes16 hits) { return PortableTests<bytes16>::bits(hits); }

    // Bytes that a loop compares with, made before it: a processor's tests
    // may keep them in a register for the whole loop.
    static Bytes kept(Bytes bytes) { return bytes; }
};

} // namespace
