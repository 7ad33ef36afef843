// Other processors: the searches in place have one width only, the portable
// vectors of 16 bytes. Their wide entries are those same searches, never
// chosen, since the processor has no wider vectors.
#include "address_search.h"
#include "session_search.h"

InPlace findAddressWide(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                        const unsigned char*& start, const unsigned char*& after) {
    return findAddressIn<PortableTests<bytes16>>(p, end, other, start, after);
}

bool processorHasWideVectors() { return false; }

SessionHit findInSessionWide(const unsigned char* known, LineState line, const unsigned char* next,
                             const unsigned char* end, Looking looking, unsigned& verdicts) {
    return findInSessionIn<PortableTests<bytes16>>(known, line, next, end, looking, verdicts);
}
