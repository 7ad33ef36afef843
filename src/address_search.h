// Finds the address label in a block of the log in place, many bytes at a
// time: the part of the label search that most of the log passes through.
// Written once for any width of vector; each width is compiled where the
// processor's instructions for it may be used.
#pragma once

#include <cstring>

#include "labels.h"
#include "scanner.h"
#include "vectors.h"

enum InPlace { notThere, there, unknown };

// Each file that includes this has its copy, compiled for its instructions.
namespace {
namespace addresses {

const int labelLength = sizeof str1 - 1;

// Where an address label could start, seen from its first two characters: an
// 'A' followed by a 'd' or by a carriage return, which may hide one.
inline bool mayStart(unsigned char here, unsigned char after) {
    return here == 'A' && (after == 'd' || after == '\r');
}

// Whether the address label stands at p in the block, carriage returns
// dropped; when it does, `after` is where it ends. Unknown when the block
// ends first.
inline InPlace labelAt(const unsigned char* p, const unsigned char* end,
                       const unsigned char*& after) {
    if (end - p >= labelLength && memcmp(p, str1, labelLength) == 0) {
        after = p + labelLength;
        return there;
    }
    for (int matched = 0; matched < labelLength; p++) {
        if (p == end)
            return unknown;
        if (*p == '\r')
            continue;
        if (*p != static_cast<unsigned char>(str1[matched]))
            return notThere;
        matched++;
    }
    after = p;
    return there;
}

// The first address label that starts in [p, stop), tested byte by byte.
inline InPlace findByByte(const unsigned char* p, const unsigned char* stop,
                          const unsigned char* end, const unsigned char*& start,
                          const unsigned char*& after) {
    for (; p < stop; p++) {
        if (!mayStart(*p, p + 1 < end ? p[1] : '\r'))
            continue;
        InPlace found = labelAt(p, end, after);
        if (found != notThere) {
            start = p;
            return found;
        }
    }
    return notThere;
}

// Where the address label could stand among the bytes at p, seen from its
// first and last characters, which rule out most text.
template <class Bytes>
inline Bytes mayBeAt(const unsigned char* p) {
    return (load<Bytes>(p) == 'A') & (load<Bytes>(p + labelLength - 1) == ':');
}

// Where it stands among those, when no carriage return hides part of it.
template <class Bytes>
inline Bytes at(const unsigned char* p, Bytes may) {
    for (int i = 1; i < labelLength - 1; i++)
        may &= load<Bytes>(p + i) == static_cast<unsigned char>(str1[i]);
    return may;
}

// A carriage return hides what follows it, but one right before a newline
// hides nothing: no label holds a newline. Marks the others among the bytes
// at p.
template <class Bytes>
inline Bytes loneReturns(const unsigned char* p) {
    Bytes returns = load<Bytes>(p) == '\r';
    Bytes newlines = load<Bytes>(p + 1) == '\n';
    return returns & (returns ^ newlines);
}

} // namespace addresses

// Finds the first address label at or after p in the block that `other`
// does not pass over: `start` and `after` bound it when it is there; when it
// may start at `start` but the block ends first, it is unknown. The text is
// tested a stride of vectors at a time; a stride that holds a lone carriage
// return, or has one within a label's length after it, is tested byte by
// byte.
template <class Bytes>
inline InPlace findAddressIn(const unsigned char* p, const unsigned char* end,
                             const OtherNode& other, const unsigned char*& start,
                             const unsigned char*& after) {
    using namespace addresses;
    const int width = sizeof(Bytes);
    const int lanes = 128 / width;
    const int stride = width * lanes;
    const int lookahead = stride + width + 1; // the bytes a stride's tests load
    while (end - p >= lookahead) {
        Bytes may[lanes];
        Bytes lone = loneReturns<Bytes>(p + stride);
        Bytes any = {};
        for (int i = 0; i < lanes; i++) {
            lone |= loneReturns<Bytes>(p + width * i);
            may[i] = mayBeAt<Bytes>(p + width * i);
            any |= may[i];
        }
        const unsigned char* next = p + stride;
        if (anyHit(lone)) {
            InPlace found = findByByte(p, next, end, start, after);
            if (found == unknown || (found == there && !other.names(after, end, other.context)))
                return found;
            if (found == there)
                next = after;
        } else if (anyHit(any)) {
            for (int i = 0; i < lanes; i++) {
                int hit = firstHit(at<Bytes>(p + width * i, may[i]));
                if (hit < width) {
                    start = p + width * i + hit;
                    after = start + labelLength;
                    if (!other.names(after, end, other.context))
                        return there;
                    next = after;
                    break;
                }
            }
        }
        p = next;
    }
    for (;;) {
        InPlace found = findByByte(p, end, end, start, after);
        if (found != there || !other.names(after, end, other.context))
            return found;
        p = after;
    }
}

} // namespace

// The same in wider vectors, for a processor that has them.
InPlace findAddressWide(const unsigned char* p, const unsigned char* end, const OtherNode& other,
                        const unsigned char*& start, const unsigned char*& after);

// Whether the processor has the instructions findAddressWide is built for.
bool processorHasWideVectors();

// Whether findAddressWide may be used: the processor has its instructions,
// and tests have not turned it off.
bool wideVectors();

// Tests turn the wide search off to test the narrow one, or on again where
// the processor has it.
void allowWideVectors(bool allowed);
