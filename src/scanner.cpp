#include "scanner.h"

#include <cstring>

#include "vectors.h"
#include "labels.h"

static const int maxBlockLength = 32;

static constexpr bool fits(const LogLayout& l) {
    return l.firstBlockLength <= maxBlockLength && l.secondBlockLength <= maxBlockLength &&
           l.remoteHourAt + 1 < l.firstBlockLength && l.remoteMinuteAt + 1 < l.firstBlockLength &&
           l.remoteSecondAt + 1 < l.firstBlockLength && l.localHourAt + 1 < l.secondBlockLength &&
           l.localMinuteAt + 1 < l.secondBlockLength && l.localSecondAt + 1 < l.secondBlockLength;
}
static_assert(fits(lineLayout) && fits(ipLayout), "a layout's digits must lie inside its blocks");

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
        bytes16 here = load<bytes16>(p);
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

// The separator after the address label at p, then the address token: the
// text up to the first space or newline, or the end of the log. Most often
// they and the token's end lie in the block, on the label's line, with no
// carriage return among them: they are then compared in place, and `next` is
// where they end. Otherwise it is unread.
static Token tokenAt(const unsigned char* p, const unsigned char* end, const Candidate& one,
                     const Candidate& two, const unsigned char*& next) {
    if (p == end || *p == '\r' || *p == '\n')
        return unread;
    const unsigned char* token = p + 1;
    const unsigned char* stop = tokenEnd(token, end);
    const unsigned char* terminator = stop;
    if (terminator < end && *terminator == '\r') // a CRLF line end
        terminator++;
    if (terminator == end || (*terminator != ' ' && *terminator != '\n'))
        return unread;
    next = terminator + 1;
    size_t length = stop - token;
    return matches(one, token, length) || matches(two, token, length) ? nodeToken : otherToken;
}

static Token tokenInPlace(Source& log, const Candidate& one, const Candidate& two) {
    return tokenAt(log.next, log.end, one, two, log.next);
}

// The addresses a scan looks for.
struct Addresses {
    Candidate one, two;
};

static bool namesOtherNode(const unsigned char* text, const unsigned char* end, const void* context) {
    const Addresses* addresses = static_cast<const Addresses*>(context);
    const unsigned char* next;
    return tokenAt(text, end, addresses->one, addresses->two, next) == otherToken;
}

// The first characters of the address `can` looks for.
static AddressStart startOf(const Candidate& can) {
    AddressStart start = {0, 0};
    if (!can.alive)
        return start;
    size_t length = can.length < sizeof start.bytes ? can.length : sizeof start.bytes;
    unsigned char taken[sizeof start.mask] = {};
    memset(taken, 0xFF, length);
    memcpy(&start.bytes, can.address, length);
    memcpy(&start.mask, taken, sizeof start.mask);
    return start;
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

enum TimeEntry { cutOff, badTime, goodTime };

// Reads the time entry that follows the time label and prints its lines.
// `diff` is set when the entry is good.
static TimeEntry readTimeEntry(Source& log, const LogLayout& layout, FILE* out, int& diff) {
    unsigned char skipped[maxBlockLength];
    unsigned char first[maxBlockLength];
    unsigned char second[maxBlockLength];
    if (!readBlock(log, skipped, layout.timeSkip) ||
        !readBlock(log, first, layout.firstBlockLength) ||
        !readBlock(log, second, layout.secondBlockLength))
        return cutOff;
    int hh1, mm1, ss1, hh2, mm2, ss2;
    if (!clockTime(first, layout.remoteHourAt, layout.remoteMinuteAt, layout.remoteSecondAt, hh1,
                   mm1, ss1) ||
        !clockTime(second, layout.localHourAt, layout.localMinuteAt, layout.localSecondAt, hh2,
                   mm2, ss2)) {
        fprintf(out, "\n* Bad time entry, skipped\n");
        return badTime;
    }
    int rtime = hh1 * 3600 + mm1 * 60 + ss1;
    int ltime = hh2 * 3600 + mm2 * 60 + ss2;
    diff = foldIntoDay(rtime - ltime);
    fprintf(out, "\nremote time %i:%i:%i\n", hh1, mm1, ss1);
    fprintf(out, " local time %i:%i:%i\n", hh2, mm2, ss2);
    fprintf(out, "  diff time %i sec\n", diff);
    return goodTime;
}

ScanOutcome scan(Source& log, const char* first, const char* second, const LogLayout& layout,
                 FILE* out) {
    const Addresses addresses = {candidate(first), candidate(second)};
    const OtherNode other = {startOf(addresses.one), startOf(addresses.two), namesOtherNode,
                             &addresses};
    ScanOutcome outcome = {noSession, 0};
    Looking looking = addressesOnly; // what the node's latest session waits for
    int diff = 0;                    // its difference, once its time entry is read
    for (;;) {
        Label label = nextLabel(log, looking, other);
        if (label == verdictLabel) {
            outcome = {timed, diff};
            looking = addressesOnly;
            continue;
        }
        // Any address entry that counts, or the end of the log, ends the
        // session before it.
        if (looking == alsoVerdict)
            fprintf(out, "\n* Session not accepted by the mailer, skipped\n");
        if (label == endOfLog)
            return outcome;
        if (label == addressLabel) {
            looking = addressesOnly;
            if (readToken(log, addresses.one, addresses.two)) {
                outcome = {noTime, 0};
                looking = alsoTime;
            }
            continue;
        }
        TimeEntry entry = readTimeEntry(log, layout, out, diff);
        if (entry == cutOff)
            return outcome;
        looking = entry == goodTime ? alsoVerdict : addressesOnly;
    }
}
