// Finds, in a block of the log in place and many bytes at a time, the labels
// that a session of the node waits for: the address label that ends it, and
// before its time entry the time and mailer labels, after it the phrases of
// the mailer's verdict at column 23. Written once for any width of vector,
// like the address search; each width is compiled where the processor's
// instructions for it may be used.
#pragma once

#include <cstring>

#include "mailer_log.h"
#include "search_terms.h"
#include "source.h"
#include "vectors.h"

namespace {
namespace sessionSearch {

// A phrase stands at column 23 of a line: 24 bytes after the newline that
// ends the line before, where no carriage return stands between.
const int phraseAfterNewline = stampLength + 1;

// The bytes past a place that a label's test reads: up to the longest
// label's last character. A phrase's are read only where the block holds them.
const int reach = longestLabelLength - 1;

// The range that the phrases' first characters lie in.
inline constexpr unsigned char phraseFirst(bool highest) {
    unsigned char found = static_cast<unsigned char>(phrases[0].text[0]);
    for (const Phrase& phrase : phrases) {
        unsigned char first = static_cast<unsigned char>(phrase.text[0]);
        if (highest ? first > found : first < found)
            found = first;
    }
    return found;
}
const unsigned char phraseFirstLow = phraseFirst(false);
const unsigned char phraseFirstHigh = phraseFirst(true);

// A label's first and last characters, and where the last stands.
struct LabelEnds {
    unsigned char first, last;
    int lastAt;
};

template <int size>
inline constexpr LabelEnds endsOf(const char (&text)[size]) {
    const int lastAt = lengthOf(text) - 1;
    return {static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[lastAt]), lastAt};
}

// Where a label may start, seen from its first character and one more: for
// a field label its last, for a phrase the newline before its line, which
// `newline` holds in every byte.
template <class Bytes>
inline Bytes mayBeAt(const unsigned char* p, Looking looking, Bytes newline) {
    constexpr LabelEnds address = endsOf(str1), time = endsOf(str2);
    constexpr LabelEnds mailer = endsOf(mailerLabelText);
    Bytes here = load<Bytes>(p);
    Bytes may = (here == address.first) & (load<Bytes>(p + address.lastAt) == address.last);
    if (looking == alsoTime) {
        may |= (here == time.first) & (load<Bytes>(p + time.lastAt) == time.last);
        may |= (here == mailer.first) & (load<Bytes>(p + mailer.lastAt) == mailer.last);
    } else {
        // The phrases' first characters lie in one range: one test, of the
        // bytes moved so that the range ends at the highest signed byte.
        typedef signed char Signed __attribute__((vector_size(sizeof(Bytes))));
        const int span = phraseFirstHigh - phraseFirstLow;
        Signed moved = (Signed)(here + (unsigned char)(127 - phraseFirstHigh));
        Bytes first = (Bytes)(moved >= (signed char)(127 - span));
        may |= first & (load<Bytes>(p - phraseAfterNewline) == newline);
    }
    return may;
}

inline SessionHit hit(InPlace found, Label label, const unsigned char* start,
                      const unsigned char* after) {
    return {found, label, start, after};
}

// Of two words read from memory that differ, the index of their first byte
// that does.
inline int firstDifferent(uint64_t a, uint64_t b) {
    uint64_t x = a ^ b;
    return (littleEndian() ? __builtin_ctzll(x) : __builtin_clzll(x)) / 8;
}

// The index of the first byte at p that differs from `text`, or `length`
// where none does, eight at a time: labels are short, and a library call
// would cost more than the compare.
inline size_t firstDifference(const unsigned char* p, const char* text, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t a, b;
        memcpy(&a, p + i, 8);
        memcpy(&b, text + i, 8);
        if (a != b)
            return i + firstDifferent(a, b);
    }
    for (; i < length; i++)
        if (p[i] != static_cast<unsigned char>(text[i]))
            return i;
    return length;
}

// The label `text` at p, whose first character is there: whole, not there,
// or unknown where a carriage return or the block's end comes first. No
// label holds a carriage return: where the block holds the label's length,
// the first byte that differs from it tells.
inline InPlace textAt(const unsigned char* p, const unsigned char* end, const char* text,
                      size_t length) {
    if (static_cast<size_t>(end - p) >= length) {
        size_t at = firstDifference(p, text, length);
        return at == length ? there : p[at] == '\r' ? unknown : notThere;
    }
    for (size_t i = 1; text[i]; i++) {
        if (p + i == end || p[i] == '\r')
            return unknown;
        if (p[i] != static_cast<unsigned char>(text[i]))
            return notThere;
    }
    return there;
}

// The newlines and the carriage returns among the 24 bytes at `window`, from
// a line's newline to where a phrase stands: a bit for each byte. Two loads
// of 16 bytes cover them, the second from `second` on.
template <class Tests>
inline void windowMarks(const unsigned char* window, uint32_t& newlines, uint32_t& returns) {
    const int second = phraseAfterNewline - 16;
    static_assert(second > 0 && second <= 16, "two loads of 16 bytes cover the window");
    bytes16 low = load<bytes16>(window), high = load<bytes16>(window + second);
    newlines = Tests::bits16((bytes16)(low == '\n')) | Tests::bits16((bytes16)(high == '\n')) << second;
    returns = Tests::bits16((bytes16)(low == '\r')) | Tests::bits16((bytes16)(high == '\r')) << second;
}

// The first four bytes of a phrase, or of the text at column 23, as one
// number whatever the order of bytes in memory.
inline constexpr uint32_t keyOf(const unsigned char* p) {
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline constexpr uint32_t keyOf(const char* text) {
    return static_cast<unsigned char>(text[0]) | uint32_t(static_cast<unsigned char>(text[1])) << 8 |
           uint32_t(static_cast<unsigned char>(text[2])) << 16 |
           uint32_t(static_cast<unsigned char>(text[3])) << 24;
}

// What may start at a place after the time entry, by its first four bytes:
// the address label, and the phrases, in the slot that a multiplicative hash
// of them picks, the phrases that share them in one. The text at column 23
// is told apart from every phrase's start, and from the address label's, by
// one compare.
const int phraseSlotBits = 5;
const int phraseSlotCount = 1 << phraseSlotBits;

inline constexpr int phraseSlot(uint32_t key) {
    return static_cast<int>((key * 0x27D4EB2Fu) >> (32 - phraseSlotBits));
}

struct PhraseSlots {
    uint32_t key[phraseSlotCount];
    uint32_t phrases[phraseSlotCount]; // a bit for each phrase that starts so; none in an empty slot
                                       // or the address label's
    bool apart;                        // what starts otherwise has a slot of its own
};

inline constexpr void putInSlot(PhraseSlots& slots, uint32_t key, uint32_t phrases) {
    int slot = phraseSlot(key);
    bool taken = slots.key[slot] != 0;
    slots.apart = slots.apart && (!taken || (slots.key[slot] == key && phrases != 0 &&
                                             slots.phrases[slot] != 0));
    slots.key[slot] = key;
    slots.phrases[slot] |= phrases;
}

inline constexpr PhraseSlots slotsOfPhrases() {
    PhraseSlots slots = {};
    slots.apart = true;
    for (int i = 0; i < phraseCount; i++)
        putInSlot(slots, keyOf(phrases[i].text), 1u << i);
    putInSlot(slots, keyOf(str1), 0);
    return slots;
}

inline constexpr PhraseSlots phraseSlots = slotsOfPhrases();
static_assert(phraseCount <= 32 && phraseSlots.apart,
              "what starts otherwise has a slot of its own");

// Whether a place in a stride after the time entry is worth a closer look:
// its first four bytes start the address label or a phrase. Most lines' text
// starts otherwise ("Sent", "Received"), and is passed over on one compare.
// A carriage return among the four bytes needs no look either: in the
// stride, it ends the line, right before a newline, or makes the stride
// unknown; past it, a lone one makes the next stride unknown, which is read
// byte by byte from before the place (heldFrom).
inline bool worthALook(const unsigned char* x) {
    uint32_t key = keyOf(x);
    return phraseSlots.key[phraseSlot(key)] == key;
}
static_assert(longestLabelLength - 1 >= 4 - 1,
              "the bytes read again before a stride hold every place whose four bytes reach it");

inline constexpr bool phrasesHaveFourBytes() {
    for (const Phrase& phrase : phrases)
        for (int i = 0; i < 4; i++)
            if (phrase.text[i] == '\0')
                return false;
    return true;
}
static_assert(phrasesHaveFourBytes(), "each phrase has four bytes to be told apart by");

// The phrase that may start at x, 24 bytes after a newline: at column 23 of
// its line if no newline stands in the 23 bytes before it.
template <class Tests>
inline SessionHit phraseAt(const unsigned char* x, const unsigned char* end) {
    const unsigned char* line = x - stampLength;
    // Only the phrases of the slot of its first four bytes may stand there.
    uint32_t key = keyOf(x);
    int slot = phraseSlot(key);
    uint32_t candidates = phraseSlots.key[slot] == key ? phraseSlots.phrases[slot] : 0;
    if (candidates == 0)
        return hit(notThere, endOfLog, x, x);
    // A newline there first: x is no column 23, and `line` may lie before
    // where the search began. Without one, the line starts at `line`. Bit 0
    // is the newline before the line.
    uint32_t newlines, returns;
    windowMarks<Tests>(x - phraseAfterNewline, newlines, returns);
    if (newlines >> 1 != 0)
        return hit(notThere, endOfLog, x, x);
    if (returns >> 1 != 0)
        return hit(unknown, endOfLog, line, line);
    for (; candidates != 0; candidates &= candidates - 1) {
        int i = __builtin_ctz(candidates);
        const char* text = phrases[i].text;
        size_t n = phrases[i].length;
        InPlace found = textAt(x, end, text, n);
        if (found == unknown)
            return hit(unknown, endOfLog, line, line);
        if (found == there)
            return hit(there, phraseLabel(phrases[i].verdict), x, x + n);
    }
    return hit(notThere, endOfLog, x, x);
}

// The field label `text`, whose first character is at x.
template <int size>
inline SessionHit fieldLabelAt(const unsigned char* x, const unsigned char* end,
                               const char (&text)[size], Label label) {
    const size_t length = lengthOf(text);
    InPlace found = textAt(x, end, text, length);
    if (found == unknown)
        return hit(unknown, endOfLog, x, x);
    return hit(found, label, x, x + length);
}

// What stands at a place where a label may start.
template <class Tests>
inline SessionHit labelAt(const unsigned char* x, const unsigned char* end, Looking looking) {
    // The time and mailer labels only before the time entry; after it a
    // capital is a phrase's, whose first characters include T.
    switch (*x) {
    case static_cast<unsigned char>(str1[0]):
        return fieldLabelAt(x, end, str1, addressLabel);
    case static_cast<unsigned char>(str2[0]):
        if (looking == alsoTime)
            return fieldLabelAt(x, end, str2, timeLabel);
        break;
    case static_cast<unsigned char>(mailerLabelText[0]):
        if (looking == alsoTime)
            return fieldLabelAt(x, end, mailerLabelText, mailerLabel);
        break;
    default:
        break;
    }
    return looking == alsoVerdicts ? phraseAt<Tests>(x, end) : hit(notThere, endOfLog, x, x);
}

} // namespace sessionSearch

// The newlines, and the colons right after a space that end a field label,
// among the 64 bytes at b: a bit for each byte.
template <class Tests>
inline void lineMarks(const unsigned char* b, uint64_t& newlines, uint64_t& fields) {
    typedef typename Tests::Bytes Bytes;
    const int width = sizeof(Bytes);
    newlines = fields = 0;
    for (int i = 0; i < 64 / width; i++) {
        const unsigned char* at = b + width * i;
        Bytes here = load<Bytes>(at);
        newlines |= uint64_t(Tests::bits((Bytes)(here == '\n'))) << (width * i);
        fields |= uint64_t(Tests::bits(
                      (Bytes)((here == fieldColon) & (load<Bytes>(at - 1) == fieldSpace))))
                  << (width * i);
    }
}

// The line as it stands before x, in the stride at p: the strides began at
// `next`, [next, x) holds no lone carriage return, and `line` is the line
// before `known`, at or before `next`. It is worked out only where a label
// stands, back to the newline before x, a stride at a time, and from `known`
// only where that newline comes before `next`.
template <class Tests>
inline LineState lineAtPlace(const unsigned char* known, LineState line, const unsigned char* next,
                             const unsigned char* p, const unsigned char* x) {
    bool fieldsAfter = false; // a field label between the stride at b and x
    for (const unsigned char* b = p;; b -= 64) {
        uint64_t newlines, fields;
        lineMarks<Tests>(b, newlines, fields);
        uint64_t before = b == p ? (uint64_t(1) << (x - p)) - 1 : ~uint64_t(0);
        newlines &= before;
        fields &= before;
        if (newlines != 0) {
            int last = 63 - __builtin_clzll(newlines);
            LineState state;
            state.field = fieldsAfter || (fields & ~((uint64_t(2) << last) - 1)) != 0;
            state.space = x[-1] == fieldSpace;
            state.column = (x - b) - last - 1;
            return state;
        }
        if (b == next) {
            // The line goes on from before `next`, where the space before
            // `next` is the line's, carriage returns dropped.
            LineState atNext = followedBy(line, known, next);
            bool fieldAtNext = firstField(atNext.space, next, next + 1) != nullptr;
            fields = (fields & ~uint64_t(1)) | fieldAtNext;
            LineState state;
            state.field = atNext.field || fieldsAfter || fields != 0;
            state.space = x == next ? atNext.space : x[-1] == fieldSpace;
            state.column = atNext.column + (x - next);
            return state;
        }
        fieldsAfter = fieldsAfter || fields != 0;
    }
}

// Whether a phrase that may still stand ahead on the line at `next` is found
// from the newline before it, 24 bytes before the phrase: so it is where the
// line began within the 24 bytes before `next`, with no carriage return
// after, or where the line holds at least 24 characters before `next`.
template <class Tests>
inline bool phraseAheadIsSeen(const unsigned char* next) {
    uint32_t newlines, returns;
    sessionSearch::windowMarks<Tests>(next - sessionSearch::phraseAfterNewline, newlines, returns);
    if (newlines == 0)
        return returns == 0;
    int last = 31 - __builtin_clz(newlines);
    return (returns >> last) == 0;
}

// Finds the first label at or after `next` that the session waits for and
// that counts, in position order; `line` is the line before `known`, at or
// before `next`, and where the label is there, both move up to its start.
// The block holds the
// 24 bytes before `next` that a phrase's test reads. A stride that holds a
// lone carriage return, and the rest of the block after the last whole
// stride, are left unknown: the caller reads them byte by byte, from no point
// before `next`. The phrases on the way do not stop the search: each sets the
// bit of what it says in `verdicts`.
template <class Tests, Looking looking>
inline SessionHit findInSessionFor(const unsigned char*& known, LineState& line,
                                   const unsigned char* next, const unsigned char* end,
                                   unsigned& verdicts) {
    using namespace sessionSearch;
    typedef typename Tests::Bytes Bytes;
    const int width = sizeof(Bytes);
    const int stride = 64; // a bit of a word for each byte
    const int lanes = stride / width;
    if (looking == alsoVerdicts && !phraseAheadIsSeen<Tests>(next))
        return hit(unknown, endOfLog, next, nullptr);
    const unsigned char* p = next;
    // Made once: the compiler would otherwise make them again in each stride.
    const Bytes newline = Tests::kept(Bytes{} + '\n');
    const Bytes carriageReturn = Tests::kept(Bytes{} + '\r');
    for (; end - p >= stride + reach; p += stride) {
        // Most strides hold no place and no lone carriage return, and are
        // passed over on one test.
        Bytes may[lanes];
        Bytes any = {}, lone = {};
        for (int i = 0; i < lanes; i++) {
            may[i] = mayBeAt<Bytes>(p + width * i, looking, newline);
            any |= may[i];
            lone |= loneReturns<Bytes>(p + width * i, carriageReturn, newline);
        }
        if (__builtin_expect(!Tests::any(any | lone), true))
            continue;
        if (Tests::any(lone))
            return hit(unknown, endOfLog, heldFrom(p, next), nullptr);
        uint64_t places = 0;
        for (int i = 0; i < lanes; i++)
            places |= uint64_t(Tests::bits(may[i])) << (width * i);
        for (; places != 0; places &= places - 1) {
            const unsigned char* x = p + __builtin_ctzll(places);
            // After the time entry most places are lines' text that starts
            // no label, passed over on the straight path.
            if (looking == alsoVerdicts && __builtin_expect(!worthALook(x), true))
                continue;
            SessionHit h = labelAt<Tests>(x, end, looking);
            if (h.found == notThere)
                continue;
            if (h.found == unknown) {
                if (h.start < next)
                    h.start = next;
                return h;
            }
            // A phrase counts at its column, and the search goes on past
            // it; a field label counts where none stood before it.
            if (isPhrase(h.label)) {
                verdicts |= 1u << verdictOf(h.label);
                continue;
            }
            LineState before = lineAtPlace<Tests>(known, line, next, p, x);
            if (before.field)
                continue;
            known = x;
            line = before;
            return h;
        }
    }
    return hit(unknown, endOfLog, heldFrom(p, next), nullptr);
}

// The same for what the session waits for: one loop for each, whose tests the
// compiler keeps in registers.
template <class Tests>
inline SessionHit findInSessionIn(const unsigned char*& known, LineState& line,
                                  const unsigned char* next, const unsigned char* end,
                                  Looking looking, unsigned& verdicts) {
    return looking == alsoTime
               ? findInSessionFor<Tests, alsoTime>(known, line, next, end, verdicts)
               : findInSessionFor<Tests, alsoVerdicts>(known, line, next, end, verdicts);
}

} // namespace
