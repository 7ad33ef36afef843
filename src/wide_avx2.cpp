// x86-64: the searches in place (the address label, and the labels that a
// session of the node waits for) in AVX2 vectors, for a processor that has
// them. Only this file is compiled for AVX2; the programs still run on any
// x86-64.
#include <immintrin.h>

#include "vectors.h"

namespace {

struct Avx2Tests {
    typedef bytes32 Bytes;

    static __m256i bitsOf(Bytes hits) {
        __m256i v;
        memcpy(&v, &hits, sizeof v);
        return v;
    }
    static bool any(Bytes hits) { return !_mm256_testz_si256(bitsOf(hits), bitsOf(hits)); }
    static uint32_t bits(Bytes hits) { return static_cast<uint32_t>(_mm256_movemask_epi8(bitsOf(hits))); }
    static uint32_t bits16(bytes16 hits) {
        __m128i v;
        memcpy(&v, &hits, sizeof v);
        return static_cast<uint32_t>(_mm_movemask_epi8(v));
    }

    // The compiler would make a vector of one byte again in each pass of a
    // loop, rather than keep it in a register: it cannot see through this.
    static Bytes kept(Bytes bytes) {
        __asm__("" : "+x"(bytes));
        return bytes;
    }
};

typedef Avx2Tests WidestTests;

} // namespace

#include "wide_entries.h"

bool processorHasWideVectors() { return __builtin_cpu_supports("avx2"); }
