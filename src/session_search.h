// Finds, in a block of the log in place and many bytes at a time, the labels
// that a session of the node waits for: the address label that ends it, and
// before its time entry the time and mailer labels, after it the phrases of
// the mailer's verdict at column 23. Written once for any width of vector,
// like the address search; each width is compiled where the processor's
// instructions for it may be used.
#pragma once

#include <cstring>

#include "address_search.h"
#include "labels.h"
#include "mailer_log.h"
#include "vectors.h"

// A place where a label may stand that counts: `label` between `start` and
// `after` when there, and where to read on byte by byte when unknown. The
// first-field rule is left to the caller, which knows the line.
struct SessionHit {
    InPlace found;
    Label label;
    const unsigned char* start;
    const unsigned char* after;
};

namespace {
namespace session {

const int phraseCount = sizeof phrases / sizeof phrases[0];

// A phrase stands at column 23 of a line: 24 bytes after the newline that
// ends the line before, where no carriage return stands between.
const int phraseAfterNewline = stampLength + 1;

// The bytes past a place that its tests read: the longest label's, and the
// phrase test's word.
const int reach = 8;

// The range that the phrases' first characters lie in.
const unsigned char phraseFirstLow = 'E';
const unsigned char phraseFirstHigh = 'R';

inline constexpr bool phrasesStartInRange() {
    for (const Phrase& phrase : phrases)
        if (phrase.text[0] < phraseFirstLow || phrase.text[0] > phraseFirstHigh)
            return false;
    return true;
}
static_assert(phrasesStartInRange(), "each phrase starts within the range the search tests");

// Where a label may start, seen from its first character and one more.
template <class Bytes>
inline Bytes mayBeAt(const unsigned char* p, Looking looking) {
    Bytes here = load<Bytes>(p);
    Bytes may = (here == 'A') & (load<Bytes>(p + 8) == ':');
    if (looking == alsoTime) {
        may |= (here == 'T') & (load<Bytes>(p + 4) == ' ');
        may |= (here == 'M') & (load<Bytes>(p + 7) == ':');
    } else {
        // Every phrase starts with a capital from E to R: one range test.
        Bytes first = (Bytes)(here - phraseFirstLow) <= phraseFirstHigh - phraseFirstLow;
        may |= first & (load<Bytes>(p - phraseAfterNewline) == '\n');
    }
    return may;
}

inline SessionHit hit(InPlace found, Label label, const unsigned char* start,
                      const unsigned char* after) {
    return {found, label, start, after};
}

// The label `text` at p, whose first character is there: whole, not there,
// or unknown where a carriage return or the block's end comes first.
inline InPlace textAt(const unsigned char* p, const unsigned char* end, const char* text) {
    for (size_t i = 1; text[i]; i++) {
        if (p + i == end || p[i] == '\r')
            return unknown;
        if (p[i] != static_cast<unsigned char>(text[i]))
            return notThere;
    }
    return there;
}

// The first four bytes of a phrase, as they lie in a word read from memory.
inline uint32_t wordOf(const void* p) {
    uint32_t word;
    memcpy(&word, p, sizeof word);
    return word;
}

// Whether a word holds a carriage return (a zero byte of word ^ CRs).
inline bool holdsReturn(uint32_t word) {
    uint32_t x = word ^ 0x0d0d0d0du;
    return ((x - 0x01010101u) & ~x & 0x80808080u) != 0;
}

// The phrase that may start at x, at column 23 of its line if no newline
// stands in the 23 bytes before it.
inline SessionHit phraseAt(const unsigned char* x, const unsigned char* end) {
    const unsigned char* line = x - stampLength;
    // Most candidates are told apart by their first four bytes, where no
    // carriage return hides any.
    if (end - x >= 4) {
        uint32_t word = wordOf(x);
        bool any = holdsReturn(word);
        for (const Phrase& phrase : phrases)
            any = any || word == wordOf(phrase.text);
        if (!any)
            return hit(notThere, endOfLog, x, x);
    }
    // A newline there first: x is no column 23, and `line` may lie before
    // where the search began. Without one, the line starts at `line`.
    if (memchr(line, '\n', stampLength))
        return hit(notThere, endOfLog, x, x);
    if (memchr(line, '\r', stampLength))
        return hit(unknown, endOfLog, line, line);
    for (int i = 0; i < phraseCount; i++) {
        const char* text = phrases[i].text;
        size_t n = strlen(text);
        size_t j = 0;
        for (; j < n; j++) {
            if (x + j == end || x[j] == '\r')
                return hit(unknown, endOfLog, line, line);
            if (x[j] != static_cast<unsigned char>(text[j]))
                break;
        }
        if (j == n)
            return hit(there, phraseLabel(phrases[i].verdict), x, x + n);
    }
    return hit(notThere, endOfLog, x, x);
}

// What stands at a place where a label may start.
inline SessionHit labelAt(const unsigned char* x, const unsigned char* end, Looking looking) {
    const char* text = nullptr;
    Label label = endOfLog;
    switch (*x) {
    case 'A': text = str1; label = addressLabel; break;
    case 'T': text = str2; label = timeLabel; break;
    case 'M': text = mailerField; label = mailerLabel; break;
    default: return looking == alsoVerdicts ? phraseAt(x, end) : hit(notThere, endOfLog, x, x);
    }
    InPlace found = textAt(x, end, text);
    if (found == unknown)
        return hit(unknown, endOfLog, x, x);
    return hit(found, label, x, x + strlen(text));
}

} // namespace session

// Finds, from p, a line's start with at least 24 bytes of the block before
// it, the first place at or after p where a label that the session waits
// for stands, in position order. A stride that holds a lone carriage return,
// and the rest of the block after the last whole stride, are left unknown:
// the caller reads them byte by byte.
template <class Tests>
inline SessionHit findInSessionIn(const unsigned char* p, const unsigned char* end, Looking looking) {
    using namespace session;
    using addresses::stride;
    typedef typename Tests::Bytes Bytes;
    const int width = sizeof(Bytes);
    const int lanes = stride / width;
    const unsigned char* first = p;
    while (end - p >= stride + reach) {
        uint32_t places[lanes];
        uint32_t anyPlace = 0;
        Bytes lone = {};
        for (int i = 0; i < lanes; i++) {
            places[i] = Tests::bits(mayBeAt<Bytes>(p + width * i, looking));
            anyPlace |= places[i];
            lone |= addresses::loneReturns<Bytes>(p + width * i);
        }
        if (Tests::any(lone))
            return hit(unknown, endOfLog, addresses::heldFrom(p, first), nullptr);
        for (int i = 0; anyPlace != 0 && i < lanes; i++) {
            for (uint32_t at = places[i]; at != 0; at &= at - 1) {
                SessionHit h = labelAt(p + width * i + __builtin_ctz(at), end, looking);
                if (h.found != notThere)
                    return h;
            }
        }
        p += stride;
    }
    return hit(unknown, endOfLog, addresses::heldFrom(p, first), nullptr);
}

} // namespace

// The same in wider vectors, for a processor that has them.
SessionHit findInSessionWide(const unsigned char* p, const unsigned char* end, Looking looking);
