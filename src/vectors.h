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

// The wide vectors' own test, where the processor has them: see wide_*.cpp.
bool anyHit(bytes32 hits);

namespace {

template <class Bytes>
inline Bytes load(const unsigned char* p) {
    Bytes v;
    memcpy(&v, p, sizeof v);
    return v;
}

template <class Bytes>
inline bool anyHit(Bytes hits) {
    uint64_t words[sizeof hits / 8];
    memcpy(words, &hits, sizeof words);
    uint64_t any = 0;
    for (uint64_t word : words)
        any |= word;
    return any != 0;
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

} // namespace
