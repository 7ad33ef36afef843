// 32-bit x86: the searches in place (the address label, and the labels that
// a session of the node waits for) in SSE2 vectors, for a processor that has
// them. Only this file is compiled for SSE2; the programs still run on any
// P6-class processor, where the rest of the program tests bytes without it.
#include <emmintrin.h>

#include "address_search.h"
#include "session_search.h"

namespace {

struct Sse2Tests {
    typedef bytes16 Bytes;

    static uint32_t bits(Bytes hits) {
        __m128i v;
        memcpy(&v, &hits, sizeof v);
        return static_cast<uint32_t>(_mm_movemask_epi8(v));
    }
    static uint32_t bits16(bytes16 hits) { return bits(hits); }
    static bool any(Bytes hits) { return bits(hits) != 0; }
};

} // namespace

InPlace findAddressWide(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                        const unsigned char*& start, const unsigned char*& after) {
    return findAddressIn<Sse2Tests>(p, end, other, start, after);
}

SessionHit findInSessionWide(const unsigned char* known, LineState line, const unsigned char* next,
                             const unsigned char* end, Looking looking, unsigned& verdicts) {
    return findInSessionIn<Sse2Tests>(known, line, next, end, looking, verdicts);
}

bool processorHasWideVectors() { return __builtin_cpu_supports("sse2"); }
