// 32-bit x86: the searches in place (the address label, and the labels that
// a session of the node waits for) in SSE2 vectors, for a processor that has
// them. Only this file is compiled for SSE2; the programs still run on any
// P6-class processor, where the rest of the program tests bytes without it.
#include <emmintrin.h>

#include "vectors.h"

namespace {

struct Sse2Tests {
    typedef bytes16 Bytes;

    static uint32_t bits(Bytes hits) {
        __m128i v;
        memcpy(&v, &hits, sizeof v);
        return static_cast<uint32_t>(_mm_movemask_epi8(v));
    }
    static uint32_t bits16(bytes16 hits) { return bits(hits); }
    // The compiler would make a vector of one byte again in each pass of a
    // loop, rather than keep it in a register: it cannot see through this.
    static Bytes kept(Bytes bytes) {
        __asm__("" : "+x"(bytes));
        return bytes;
    }
    static bool any(Bytes hits) { return bits(hits) != 0; }
};

typedef Sse2Tests WidestTests;

} // namespace

#include "wide_entries.h"

bool processorHasWideVectors() { return __builtin_cpu_supports("sse2"); }
