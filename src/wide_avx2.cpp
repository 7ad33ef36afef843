// x86-64: the address search in AVX2 vectors, for a processor that has them.
// Only this file is compiled for AVX2; the programs still run on any x86-64.
#include <immintrin.h>

#include "address_search.h"

bool anyHit(bytes32 hits) {
    __m256i bits;
    memcpy(&bits, &hits, sizeof bits);
    return !_mm256_testz_si256(bits, bits);
}

InPlace findAddressWide(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                        const unsigned char*& start, const unsigned char*& after) {
    return findAddressIn<bytes32>(p, end, other, start, after);
}

bool processorHasWideVectors() { return __builtin_cpu_supports("avx2"); }
