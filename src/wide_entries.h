// The widest searches in place, one body for every width: a file of a width
// (wide_*.cpp) includes this once it has named the tests of its vectors
// `WidestTests`, and so defines them in its own instructions.
#pragma once

#include "address_search.h"
#include "session_search.h"
#include "vector_width.h"

InPlace findAddressWidest(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                          const unsigned char*& start, const unsigned char*& after) {
    return findAddressIn<WidestTests>(p, end, other, start, after);
}

SessionHit findInSessionWidest(const unsigned char*& known, LineState& line,
                               const unsigned char* next, const unsigned char* end,
                               Looking looking, unsigned& verdicts) {
    return findInSessionIn<WidestTests>(known, line, next, end, looking, verdicts);
}
