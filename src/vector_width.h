// Which width of vectors the label search's searches in place use: the
// portable vectors of 16 bytes, compiled for any processor, or the widest
// that this build has for its kind of processor, in a file of their own
// compiled for those instructions alone (wide_*.cpp): AVX2 on x86-64, SSE2 on
// 32-bit x86, and elsewhere the portable ones again, never chosen.
#pragma once

#include "search_terms.h"
#include "source.h"

// The searches in place (address_search.h, session_search.h) in the widest
// vectors, used only where wideVectors() says.
InPlace findAddressWidest(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                          const unsigned char*& start, const unsigned char*& after);
SessionHit findInSessionWidest(const unsigned char*& known, LineState& line,
                               const unsigned char* next, const unsigned char* end,
                               Looking looking, unsigned& verdicts);

// Whether this build's widest vectors are wider than the portable ones, and
// the processor has their instructions.
bool processorHasWideVectors();

// Whether the widest vectors are used: the processor has wide ones, and
// tests have not turned them off.
bool wideVectors();

// Tests turn the wide search off to test the narrow one, or on again where
// the processor has it.
void allowWideVectors(bool allowed);
