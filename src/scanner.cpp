#include "scanner.h"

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

// Tracks whether the token read so far still spells `address`.
struct Candidate {
    const char* address;
    size_t length;
    bool alive;
};

static void feed(Candidate& can, size_t at, int c) {
    if (can.alive && (at >= can.length || static_cast<unsigned char>(can.address[at]) != c))
        can.alive = false;
}

static bool spelled(const Candidate& can, size_t length) {
    return can.alive && length == can.length;
}

// Reads the separator after the address label, then the address token: the
// text up to the first space or newline, or the end of the log. True when the
// token is one of the addresses. The token is compared as it is read, so a
// long one costs no memory.
static bool readToken(Source& log, const char* first, const char* second) {
    if (nextChar(log) < 0)
        return false;
    Candidate one = {first, strlen(first), true};
    Candidate two = {second, second ? strlen(second) : 0, second != nullptr};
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

int scan(Source& log, const char* first, const char* second, const LogLayout& layout, FILE* out) {
    int diff = 0;
    int inAddress = 0;    // characters of the address label matched
    int inTime = 0;       // characters of the time label matched
    bool pending = false; // an entry of the node waits for its time label
    for (;;) {
        // At rest nothing but an 'A' can start anything.
        if (!pending && inAddress == 0 && !skipTo(log, 'A'))
            return diff;
        int c = nextChar(log);
        if (c < 0)
            return diff;
        if (advance(inAddress, str1, addressLabelLength, c)) {
            // A new address entry; one still waiting for its time is dropped.
            pending = readToken(log, first, second);
        } else if (pending && advance(inTime, str2, timeLabelLength, c)) {
            pending = false;
            inAddress = 0;
            if (!readTimeEntry(log, layout, out, diff))
                return diff;
        }
    }
}
