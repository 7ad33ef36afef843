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

// The index of the first byte of `hits` that is set, or 16 when none is.
static int firstHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    for (int i = 0; i < 2; i++) {
        if (halves[i] == 0)
            continue;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return 8 * i + __builtin_ctzll(halves[i]) / 8;
#else
        return 8 * i + __builtin_clzll(halves[i]) / 8;
#endif
    }
    return 16;
}

static bool anyHit(bytes16 hits) {
    uint64_t halves[2];
    memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// An address a token is compared with, as the token is read: `alive` while
// the token so far still spells it.
struct Candidate {
    const char* address;
    size_t length;
    bool alive;
};

static Candidate candidate(const char* address) {
    return {address, address ? strlen(address) : 0, address != nullptr};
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

// Reads the separator after the address label, then the address token: the
// text up to the first space or newline, or the end of the log. True when the
// token is one of the addresses.
static bool readToken(Source& log, Candidate one, Candidate two) {
    // Most often separator, token and its end lie in the block with no
    // carriage return among them: compare in place.
    if (log.next < log.end && *log.next != '\r') {
        const unsigned char* token = log.next + 1;
        const unsigned char* stop = tokenEnd(token, log.end);
        const unsigned char* terminator = stop;
        if (terminator < log.end && *terminator == '\r') // a CRLF line end
            terminator++;
        if (terminator < log.end && (*terminator == ' ' || *terminator == '\n')) {
            log.next = terminator + 1;
            return matches(one, token, stop - token) || matches(two, token, stop - token);
        }
    }
    // Otherwise character by character, compared as it is read so that a
    // long token costs no memory.
    if (nextChar(log) < 0)
        return false;
    size_t length = 0;
    for (int c = nextChar(log); c >= 0 && c != ' ' && c != '\n'; c = nextChar(log)) {
        feed(one, length, c);
        feed(two, length, c);
        length++;
    }
    return spelled(one, length) || spelled(two, length);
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

// Where an address label could start: an 'A' followed by 'd', or by a
// carriage return that may hide one, or at the end of the block. Skipping any
// other byte leaves a resting label search just where it was. Tested 64 bytes
// at a time.
static const unsigned char* nextLabelStart(const unsigned char* p, const unsigned char* end) {
    while (end - p > 64) {
        bytes16 hits[4];
        bytes16 any = {};
        for (int i = 0; i < 4; i++) {
            bytes16 here, after;
            memcpy(&here, p + 16 * i, 16);
            memcpy(&after, p + 16 * i + 1, 16);
            hits[i] = (bytes16)((here == 'A') & ((after == 'd') | (after == '\r')));
            any |= hits[i];
        }
        if (anyHit(any))
            for (int i = 0; i < 4; i++) {
                int hit = firstHit(hits[i]);
                if (hit < 16)
                    return p + 16 * i + hit;
            }
        p += 64;
    }
    for (; p < end; p++)
        if (*p == 'A' && (p + 1 == end || p[1] == 'd' || p[1] == '\r'))
            return p;
    return end;
}

static bool skipToLabelStart(Source& log) {
    for (;;) {
        log.next = nextLabelStart(log.next, log.end);
        if (log.next != log.end)
            return true;
        if (!refill(log))
            return false;
    }
}

int scan(Source& log, const char* first, const char* second, const LogLayout& layout, FILE* out) {
    const Candidate one = candidate(first);
    const Candidate two = candidate(second);
    int diff = 0;
    int inAddress = 0;    // characters of the address label matched
    int inTime = 0;       // characters of the time label matched
    bool pending = false; // an entry of the node waits for its time label
    for (;;) {
        if (!pending && inAddress == 0) {
            if (!skipToLabelStart(log))
                return diff;
            // Most often the whole label lies there, with no carriage return in it.
            if (log.end - log.next >= addressLabelLength &&
                memcmp(log.next, str1, addressLabelLength) == 0) {
                log.next += addressLabelLength;
                pending = readToken(log, one, two);
                continue;
            }
        }
        int c = nextChar(log);
        if (c < 0)
            return diff;
        if (advance(inAddress, str1, addressLabelLength, c)) {
            // A new address entry; one still waiting for its time is dropped.
            pending = readToken(log, one, two);
        } else if (pending && advance(inTime, str2, timeLabelLength, c)) {
            pending = false;
            inAddress = 0;
            if (!readTimeEntry(log, layout, out, diff))
                return diff;
        }
    }
}
