// Sixteen bytes tested at once, with the compiler's vector extension: plain
// SSE2 on x86, and portable code elsewhere.
#pragma once

#include <cstdint>
#include <cstring>

typedef unsigned char bytes16 __attribute__((vector_size(16)));

inline bytes16 load(const unsigned char* p) {
    bytes16 v;
    memcpy(&v, p, sizeof v);
    return v;
}

inline bool anyHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Which end of a word holds its first byte in memory.
inline bool littleEndian() {
    const uint16_t one = 1;
    unsigned char first;
    memcpy(&first, &one, 1);
    return first == 1;
}

// The index of the first byte of `hits` that is set, or 16 when none is.
inline int firstHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    for (int i = 0; i < 2; i++)
        if (halves[i] != 0)
            return 8 * i +
                   (littleEndian() ? __builtin_ctzll(halves[i]) : __builtin_clzll(halves[i])) / 8;
    return 16;
}
