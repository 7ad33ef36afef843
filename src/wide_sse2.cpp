// 32-bit x86: the address search in SSE2 vectors, for a processor that has
// them. Only this file is compiled for SSE2; the programs still run on any
// P6-class processor, where the rest of the program tests bytes without it.
#include "address_search.h"

InPlace findAddressWide(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                        const unsigned char*& start, const unsigned char*& after) {
    return findAddressIn<bytes16>(p, end, other, start, after);
}

bool processorHasWideVectors() { return __builtin_cpu_supports("sse2"); }
