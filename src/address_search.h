// Finds the address label in a block of the log in place, many bytes at a
// time: the part of the label search that most of the log passes through.
// Written once for any width of vector; each width is compiled where the
// processor's instructions for it may be used.
#pragma once

#include <cstring>

#include "mailer_log.h"
#include "search_terms.h"
#include "vectors.h"

// Each file that includes this has its copy, compiled for its instructions.
namespace {
namespace addresses {

// The label's characters, as the bytes of the text are compared with them.
inline constexpr unsigned char labelChar(int i) { return static_cast<unsigned char>(str1[i]); }

inline constexpr bool firstOnlyAtStart() {
    for (int i = 1; i < addressLabelLength; i++)
        if (str1[i] == str1[0])
            return false;
    return true;
}
static_assert(firstOnlyAtStart(), "no label starts inside one passed over");

// Where an address label could start, seen from its first two characters:
// its first, followed by its second or by a carriage return, which may hide
// one.
inline bool mayStart(unsigned char here, unsigned char after) {
    return here == labelChar(0) && (after == labelChar(1) || after == '\r');
}

// Whether the address label stands at p in the block, carriage returns
// dropped; when it does, `after` is where it ends. Unknown when the block
// ends first.
inline InPlace labelAt(const unsigned char* p, const unsigned char* end,
                       const unsigned char*& after) {
    if (end - p >= addressLabelLength && memcmp(p, str1, addressLabelLength) == 0) {
        after = p + addressLabelLength;
        return there;
    }
    for (int matched = 0; matched < addressLabelLength; p++) {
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

// Whether the word of text surely differs from the address: its first bytes
// differ, and no carriage return among them could hide the difference.
inline bool surelyNot(const AddressStart& address, uint64_t text) {
    if (address.mask == 0)
        return true;
    const uint64_t ones = 0x0101010101010101u;
    uint64_t returns = text ^ (ones * '\r'); // a zero byte where a carriage return is
    // A byte is taken for zero wrongly only above a real zero in the word:
    // exact in the mask's bytes where the first byte is the lowest, and
    // cautious where it is the highest.
    uint64_t hidden = (returns - ones) & ~returns & (ones * 0x80) & address.mask;
    return ((text ^ address.bytes) & address.mask) != 0 && hidden == 0;
}

// Whether no word after the first on the address line at `text` surely
// names the node: the line ends in the block, with no carriage return but
// the one before its newline, and the bytes after each of its spaces surely
// differ from both addresses. Sixteen bytes at a time: such a line is short.
inline bool noLaterWordNames(const OtherNode& other, const unsigned char* text,
                             const unsigned char* end) {
    const int width = 16;
    const int reach = width + 8; // the bytes after a space are read as a word
    for (const unsigned char* p = text + 1; end - p >= reach; p += width) {
        bytes16 here = load<bytes16>(p);
        uint32_t spaces = PortableTests<bytes16>::bits((bytes16)(here == ' '));
        uint32_t breaks = PortableTests<bytes16>::bits((bytes16)((here == '\n') | (here == '\r')));
        if (breaks != 0)
            spaces &= (1u << __builtin_ctz(breaks)) - 1;
        for (; spaces != 0; spaces &= spaces - 1) {
            uint64_t word;
            memcpy(&word, p + __builtin_ctz(spaces) + 1, sizeof word);
            if (!surelyNot(other.one, word) || !surelyNot(other.two, word))
                return false;
        }
        if (breaks != 0) {
            const unsigned char* lineEnd = p + __builtin_ctz(breaks);
            return *lineEnd == '\n' || lineEnd[1] == '\n';
        }
    }
    return false;
}

// Whether the text after an address label in the block names another node.
inline bool namesOther(const OtherNode& other, const unsigned char* text, const unsigned char* end) {
    // The separator, then the address.
    if (end - text > 8 && text[0] != '\r' && text[0] != '\n') {
        uint64_t word;
        memcpy(&word, text + 1, sizeof word);
        if (surelyNot(other.one, word) && surelyNot(other.two, word) &&
            (!other.laterWords || noLaterWordNames(other, text, end)))
            return true;
    }
    return other.names(text, end, other.context);
}

// The first address label that starts in [p, stop), tested byte by byte.
inline InPlace findAnyByByte(const unsigned char* p, const unsigned char* stop,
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
    return (load<Bytes>(p) == labelChar(0)) &
           (load<Bytes>(p + addressLabelLength - 1) == labelChar(addressLabelLength - 1));
}

// The bytes the search tests at once.
const int stride = 128;

// Whether the label stands at p, where its first and last characters are.
inline bool restAt(const unsigned char* p) {
    return memcmp(p + 1, str1 + 1, addressLabelLength - 2) == 0;
}

// The first address label that `other` does not pass over among those that
// start in [p, stop), tested byte by byte.
inline InPlace findByByte(const unsigned char* p, const unsigned char* stop,
                          const unsigned char* end, const OtherNode& other,
                          const unsigned char*& start, const unsigned char*& after) {
    for (;; p = after) {
        InPlace found = findAnyByByte(p, stop, end, start, after);
        if (found != there || !namesOther(other, after, end))
            return found;
    }
}

// The same among the places of the stride at p where the label's first and
// last characters stand, where no carriage return hides anything: a bit for
// each byte, the first 64 in `low` and the others in `high`.
inline InPlace findAmong(uint64_t low, uint64_t high, const unsigned char* p,
                         const unsigned char* end, const OtherNode& other,
                         const unsigned char*& start, const unsigned char*& after) {
    for (int half = 0; half < 2; half++) {
        for (uint64_t places = half == 0 ? low : high; places != 0; places &= places - 1) {
            const unsigned char* at = p + 64 * half + __builtin_ctzll(places);
            if (!restAt(at))
                continue;
            start = at;
            after = at + addressLabelLength;
            if (!namesOther(other, after, end))
                return there;
        }
    }
    return notThere;
}

// The same in the stride at p, which holds a place where the label's first
// and last characters stand, or a lone carriage return.
template <class Tests>
inline InPlace findInStride(const unsigned char* p, bool lone, const unsigned char* first,
                            const unsigned char* end, const OtherNode& other,
                            const unsigned char*& start, const unsigned char*& after) {
    typedef typename Tests::Bytes Bytes;
    const int width = sizeof(Bytes);
    static_assert(stride == 128, "a stride's places fill two words");
    if (lone)
        return findByByte(heldFrom(p, first), p + stride, end, other, start, after);
    uint64_t low = 0, high = 0;
    for (int i = 0; i < stride / width; i++) {
        uint64_t places = Tests::bits(mayBeAt<Bytes>(p + width * i));
        if (width * i < 64)
            low |= places << (width * i);
        else
            high |= places << (width * i - 64);
    }
    return findAmong(low, high, p, end, other, start, after);
}

} // namespace addresses

// Finds the first address label at or after p in the block that `other`
// does not pass over: `start` and `after` bound it when it is there; when it
// may start at `start` but the block ends first, it is unknown.
//
// The text is tested a stride at a time, with the vectors and tests of
// `Tests`. A stride that holds a lone carriage return is tested byte by byte,
// from a label's length before it: a label that holds the carriage return has
// its first and last characters too far apart to be seen.
// The label's first character stands nowhere else in it, so no label starts
// inside one passed over.
template <class Tests>
inline InPlace findAddressIn(const unsigned char* p, const unsigned char* end,
                             const OtherNode& other, const unsigned char*& start,
                             const unsigned char*& after) {
    using namespace addresses;
    typedef typename Tests::Bytes Bytes;
    const int width = sizeof(Bytes);
    const int lanes = stride / width;
    const int loaded = stride + addressLabelLength - 1; // the bytes a stride's tests load
    const unsigned char* first = p;
    while (end - p >= loaded) {
        // Most strides hold neither, and are passed over on one test. Told
        // so, the compiler keeps the loop's constants in registers.
        Bytes may = {};
        Bytes lone = {};
        for (int i = 0; i < lanes; i++) {
            may |= mayBeAt<Bytes>(p + width * i);
            lone |= loneReturns<Bytes>(p + width * i);
        }
        if (__builtin_expect(Tests::any(may | lone), false)) {
            InPlace found =
                findInStride<Tests>(p, Tests::any(lone), first, end, other, start, after);
            if (found != notThere)
                return found;
        }
        p += stride;
    }
    // The rest, which may also hold the carriage return of a label that
    // starts in the last stride.
    return findByByte(heldFrom(p, first), end, end, other, start, after);
}

} // namespace
