#include "scanner.h"

#include <cstdint>
#include <cstring>

// Only the first five characters of "Time :" are looked for.
static const char str2[] = "Time ";
static const int addressLabelLength = sizeof str1 - 1;
static const int timeLabelLength = sizeof str2 - 1;

static const int maxBlockLength = 32;

static constexpr bool fits(const LogLayout& l) {
    return l.firstBlockLength <= maxBlockLength && l.secondBlockLength <= maxBlockLength &&
           l.remoteHourAt + 1 < l.firstBlockLength && l.remoteMinuteAt + 1 < l.firstBlockLength &&
           l.remoteSecondAt + 1 < l.firstBlockLength && l.localHourAt + 1 < l.secondBlockLength &&
           l.localMinuteAt + 1 < l.secondBlockLength && l.localSecondAt + 1 < l.secondBlockLength;
}
static_assert(fits(lineLayout) && fits(ipLayout), "a layout's digits must lie inside its blocks");

// One step of a label search: `matched` characters of the label are matched
// so far. A character that breaks a partial match may start a new one.
// Returns true when the whole label has been matched.
static bool advance(int& matched, const char* label, int length, int c) {
    if (c == static_cast<unsigned char>(label[matched]))
        matched++;
    else
        matched = c == static_cast<unsigned char>(label[0]) ? 1 : 0;
    if (matched < length)
        return false;
    matched = 0;
    return true;
}

typedef unsigned char bytes16 __attribute__((vector_size(16)));

static bool anyHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Which end of a word holds its first byte in memory.
static bool littleEndian() {
    const uint16_t one = 1;
    unsigned char first;
    memcpy(&first, &one, 1);
    return first == 1;
}

// The index of the first byte of `hits` that is set, or 16 when none is.
static int firstHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    for (int i = 0; i < 2; i++)
        if (halves[i] != 0)
            return 8 * i + (littleEndian() ? __builtin_ctzll(halves[i]) : __builtin_clzll(halves[i])) / 8;
    return 16;
}

// An address a token is compared with, as the token is read: `alive` while
// the token so far still spells it.
struct Candidate {
    const char* address;
    size_t length;
    bool alive;
};

// An empty address is present but names no node: it matches nothing, not
// even an address entry that gives no address.
static Candidate candidate(const char* address) {
    bool named = address != nullptr && address[0] != '\0';
    return {address, named ? strlen(address) : 0, named};
}

static void feed(Candidate& can, size_t at, int c) {
    if (can.alive && (at >= can.length || static_cast<unsigned char>(can.address[at]) != c))
        can.alive = false;
}

static bool spelled(const Candidate& can, size_t length) {
    return can.alive && length == can.length;
}

// The first space, newline or carriage return at or after p, or end.
static const unsigned char* tokenEnd(const unsigned char* p, const unsigned char* end) {
    // An address fits in sixteen bytes; test them at once.
    if (end - p >= 16) {
        bytes16 here;
        memcpy(&here, p, 16);
        int hit = firstHit((bytes16)((here == ' ') | (here == '\n') | (here == '\r')));
        if (hit < 16)
            return p + hit;
        p += 16;
    }
    while (p < end && *p != ' ' && *p != '\n' && *p != '\r')
        p++;
    return p;
}

static bool matches(const Candidate& can, const unsigned char* token, size_t length) {
    return can.alive && length == can.length && memcmp(token, can.address, length) == 0;
}

enum Token { otherToken, nodeToken, unread };

// The separator after the address label, then the address token: the text up
// to the first space or newline, or the end of the log. Most often they and
// the token's end lie in the block, on the label's line, with no carriage
// return among them: they are then read and compared in place. Otherwise
// nothing is read.
static Token tokenInPlace(Source& log, const Candidate& one, const Candidate& two) {
    if (log.next == log.end || *log.next == '\r' || *log.next == '\n')
        return unread;
    const unsigned char* token = log.next + 1;
    const unsigned char* stop = tokenEnd(token, log.end);
    const unsigned char* terminator = stop;
    if (terminator < log.end && *terminator == '\r') // a CRLF line end
        terminator++;
    if (terminator == log.end || (*terminator != ' ' && *terminator != '\n'))
        return unread;
    log.next = terminator + 1;
    size_t length = stop - token;
    return matches(one, token, length) || matches(two, token, length) ? nodeToken : otherToken;
}

// Reads the separator and the token; true when the token is one of the
// addresses.
static bool readToken(Source& log, const Candidate& one, const Candidate& two) {
    Token token = tokenInPlace(log, one, two);
    if (token != unread)
        return token == nodeToken;
    // Character by character, compared as it is read so that a long token
    // costs no memory.
    if (nextChar(log) < 0)
        return false;
    Candidate first = one, second = two;
    size_t length = 0;
    for (int c = nextChar(log); c >= 0 && c != ' ' && c != '\n'; c = nextChar(log)) {
        feed(first, length, c);
        feed(second, length, c);
        length++;
    }
    return spelled(first, length) || spelled(second, length);
}

// Reads `length` characters into `block`; false when the log ends first.
static bool readBlock(Source& log, unsigned char* block, int length) {
    for (int i = 0; i < length; i++) {
        int c = nextChar(log);
        if (c < 0)
            return false;
        block[i] = static_cast<unsigned char>(c);
    }
    return true;
}

// The two digits at block[at] as a number, when they are digits and the
// number is at most `max`.
static bool digitPair(const unsigned char* block, int at, int max, int& value) {
    int tens = block[at] - '0';
    int units = block[at + 1] - '0';
    if (tens < 0 || tens > 9 || units < 0 || units > 9)
        return false;
    value = tens * 10 + units;
    return value <= max;
}

static bool clockTime(const unsigned char* block, int hourAt, int minuteAt, int secondAt, int& hh,
                      int& mm, int& ss) {
    return digitPair(block, hourAt, 23, hh) && digitPair(block, minuteAt, 59, mm) &&
           digitPair(block, secondAt, 59, ss);
}

// Two clocks a few seconds apart across midnight are a few seconds apart, not
// almost a day.
static int foldIntoDay(int diff) {
    if (diff > 43200)
        return diff - 86400;
    if (diff < -43200)
        return diff + 86400;
    return diff;
}

// Reads the time entry that follows the time label and prints its lines.
// Returns false when the log ends inside the entry; `diff` then stays.
static bool readTimeEntry(Source& log, const LogLayout& layout, FILE* out, int& diff) {
    unsigned char skipped[maxBlockLength];
    unsigned char first[maxBlockLength];
    unsigned char second[maxBlockLength];
    if (!readBlock(log, skipped, layout.timeSkip) ||
        !readBlock(log, first, layout.firstBlockLength) ||
        !readBlock(log, second, layout.secondBlockLength))
        return false;
    int hh1, mm1, ss1, hh2, mm2, ss2;
    if (!clockTime(first, layout.remoteHourAt, layout.remoteMinuteAt, layout.remoteSecondAt, hh1,
                   mm1, ss1) ||
        !clockTime(second, layout.localHourAt, layout.localMinuteAt, layout.localSecondAt, hh2,
                   mm2, ss2)) {
        fprintf(out, "\n* Bad time entry, skipped\n");
        return true;
    }
    int rtime = hh1 * 3600 + mm1 * 60 + ss1;
    int ltime = hh2 * 3600 + mm2 * 60 + ss2;
    diff = foldIntoDay(rtime - ltime);
    fprintf(out, "\nremote time %i:%i:%i\n", hh1, mm1, ss1);
    fprintf(out, " local time %i:%i:%i\n", hh2, mm2, ss2);
    fprintf(out, "  diff time %i sec\n", diff);
    return true;
}

// Where a label could start, seen from its first two characters: an 'A'
// followed by a 'd', or, while `time`, a 'T' followed by an 'i'. A carriage
// return may stand anywhere, since it hides what follows it. Works alike on
// single bytes and on vectors of them.
template <bool time, class Bytes>
static auto mayStartLabel(Bytes here, Bytes after1) {
    auto address = (here == 'A') & ((after1 == 'd') | (after1 == '\r'));
    if (!time)
        return address;
    return address | ((here == 'T') & ((after1 == 'i') | (after1 == '\r')));
}

// The same seen from four characters: "Addr" or "Tim".
template <bool time, class Bytes>
static auto mayStartLabel(Bytes here, Bytes after1, Bytes after2, Bytes after3) {
    auto address = (here == 'A') & ((after1 == 'd') | (after1 == '\r')) &
                   ((after2 == 'd') | (after2 == '\r')) &
                   ((after3 == 'r') | (after3 == 'd') | (after3 == '\r'));
    if (!time)
        return address;
    auto timeLabel = (here == 'T') & ((after1 == 'i') | (after1 == '\r')) &
                     ((after2 == 'm') | (after2 == 'i') | (after2 == '\r'));
    return address | timeLabel;
}

static bytes16 load(const unsigned char* p) {
    bytes16 v;
    memcpy(&v, p, sizeof v);
    return v;
}

const int lanes = 4; // vectors of 16 bytes tested at a time
const int reach = 9; // a label's length

// The first place at or after p where a label could start, or end. Skipping
// any other byte leaves a resting label search just where it was. Tested 64
// bytes at a time by two characters, which rules out most text at little
// cost. Bytes past the block may be anything, as a carriage return could be.
template <bool time>
static const unsigned char* nextLabelStart(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 16 * lanes + 16) {
        bytes16 two[lanes];
        bytes16 any = {};
        for (int i = 0; i < lanes; i++) {
            two[i] = (bytes16)mayStartLabel<time>(load(p + 16 * i), load(p + 16 * i + 1));
            any |= two[i];
        }
        if (anyHit(any))
            for (int i = 0; i < lanes; i++) {
                int hit = firstHit(two[i]);
                if (hit < 16)
                    return p + 16 * i + hit;
            }
        p += 16 * lanes;
    }
    auto at = [end](const unsigned char* q) -> unsigned char { return q < end ? *q : '\r'; };
    for (; p < end; p++)
        if (mayStartLabel<time>(*p, at(p + 1)))
            return p;
    return end;
}

// Whether a label's last character (the address label's colon), or a
// carriage return that hides more, stands among the 16 * lanes + reach bytes
// at p: a label that starts in the first 16 * lanes of them needs one.
template <bool time>
static bool labelEndWithin(const unsigned char* p) {
    bytes16 ends = {};
    for (int i = 0; i < 16 * lanes + reach; i += 16) {
        bytes16 later = load(p + i);
        ends |= (bytes16)((later == ':') | (later == '\r'));
        if (time) // the time label ends in a space
            ends |= (bytes16)(later == ' ');
    }
    return anyHit(ends);
}

// Where to look on after p, where a label could start by two characters
// but does not. The text may be made of such near misses: it is passed over
// 64 bytes at a time while they hold no label's end, and otherwise tested by
// four characters.
template <bool time>
static const unsigned char* pastNearMiss(const unsigned char* p, const unsigned char* end) {
    p++;
    while (end - p >= 16 * lanes + reach + 16) {
        if (labelEndWithin<time>(p)) {
            for (int i = 0; i < lanes; i++) {
                const unsigned char* r = p + 16 * i;
                int hit = firstHit(
                    (bytes16)mayStartLabel<time>(load(r), load(r + 1), load(r + 2), load(r + 3)));
                if (hit < 16)
                    return r + hit;
            }
            return p + 16 * lanes;
        }
        p += 16 * lanes;
    }
    return p;
}

static bool skipToLabelStart(Source& log, bool time) {
    for (;;) {
        log.next = time ? nextLabelStart<true>(log.next, log.end)
                        : nextLabelStart<false>(log.next, log.end);
        if (log.next != log.end)
            return true;
        if (!refill(log))
            return false;
    }
}

enum InPlace { notThere, there, unknown };

// Whether `label` stands at p in the block. It is surely not there when its
// length of bytes lies in the block, none of them a carriage return, and
// they differ; otherwise only a search character by character can tell.
template <int length>
static InPlace labelInPlace(const unsigned char* p, const unsigned char* end, const char* label) {
    if (end - p < length)
        return unknown;
    if (memcmp(p, label, length) == 0)
        return there;
    return memchr(p, '\r', length) ? unknown : notThere;
}

int scan(Source& log, const char* first, const char* second, const LogLayout& layout, FILE* out) {
    const Candidate one = candidate(first);
    const Candidate two = candidate(second);
    int diff = 0;
    int inAddress = 0;    // characters of the address label matched
    int inTime = 0;       // characters of the time label matched
    bool pending = false; // an entry of the node waits for its time label
    for (;;) {
        if (inAddress == 0 && inTime == 0) {
            // At rest: skip in place to where a label could start.
            if (!skipToLabelStart(log, pending))
                return diff;
            const unsigned char* at = log.next;
            bool address = *at == 'A';
            int length = address ? addressLabelLength : timeLabelLength;
            InPlace found = address ? labelInPlace<addressLabelLength>(at, log.end, str1)
                                    : labelInPlace<timeLabelLength>(at, log.end, str2);
            if (found == notThere) {
                log.next = pending ? pastNearMiss<true>(at, log.end) : pastNearMiss<false>(at, log.end);
                continue;
            }
            if (found == there) {
                log.next += length;
                if (address) {
                    // Another node's token on the label's line changes nothing
                    // while no entry waits, whether or not the label counts:
                    // nothing after a label that does not count on its line
                    // can count. Most sessions are passed over so.
                    Token token = tokenInPlace(log, one, two);
                    if (token == otherToken && !pending)
                        continue;
                    // A label after another field's on its line is a remote's own words.
                    if (fieldBefore(log, at))
                        continue;
                    pending = token == unread ? readToken(log, one, two) : token == nodeToken;
                } else if (!fieldBefore(log, at)) {
                    pending = false;
                    if (!readTimeEntry(log, layout, out, diff))
                        return diff;
                }
                continue;
            }
        }
        int c = nextChar(log);
        if (c < 0)
            return diff;
        // A label that completes here began after no other field's on its line
        // when the line held none before this character: none of a label's
        // characters but its last can make one.
        if (advance(inAddress, str1, addressLabelLength, c)) {
            if (fieldBefore(log, log.next - 1))
                continue;
            // A new address entry; one still waiting for its time is dropped.
            inTime = 0;
            pending = readToken(log, one, two);
        } else if (pending && advance(inTime, str2, timeLabelLength, c)) {
            if (fieldBefore(log, log.next - 1))
                continue;
            pending = false;
            inAddress = 0;
            if (!readTimeEntry(log, layout, out, diff))
                return diff;
        }
    }
}
