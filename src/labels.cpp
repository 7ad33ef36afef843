#include "labels.h"

#include <cstring>

#include "bytes16.h"
#include "scanner.h"

// Only the first five characters of "Time :" are looked for.
static const char str2[] = "Time ";
static const int addressLabelLength = sizeof str1 - 1;
static const int timeLabelLength = sizeof str2 - 1;

static const char* const verdicts[] = {"Password-protected session", "Encrypted (",
                                       "Non-password session"};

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

// A verdict being read: the phrase that its first character chose, and how
// much of it has been matched.
struct Verdict {
    const char* phrase; // null while none is being read
    int matched;
};

// One step of the verdict search for the character c at `column` of its
// line. Returns true when a whole phrase has been matched.
static bool advanceVerdict(Verdict& verdict, long column, int c) {
    if (verdict.phrase) {
        if (c != static_cast<unsigned char>(verdict.phrase[verdict.matched])) {
            verdict.phrase = nullptr;
            return false;
        }
        verdict.matched++;
        return verdict.phrase[verdict.matched] == '\0';
    }
    if (column == verdictColumn)
        for (const char* phrase : verdicts)
            if (c == static_cast<unsigned char>(phrase[0]))
                verdict = {phrase, 1};
    return false;
}

// Back at rest: no label is partly matched, so the skip in place may go on.
static const int atRest = -1;

// The search one character at a time. While only addresses are looked for,
// it returns atRest as soon as no part of an address label is matched.
static int byCharacter(Source& log, Looking looking) {
    int inAddress = 0; // characters of the address label matched
    int inTime = 0;    // characters of the time label matched
    Verdict verdict = {nullptr, 0};
    for (;;) {
        int c = nextChar(log);
        if (c < 0)
            return endOfLog;
        const unsigned char* at = log.next - 1;
        // A label that completes here began after no other field's on its
        // line when the line held none before this character: none of a
        // label's characters but its last can make one.
        bool address = advance(inAddress, str1, addressLabelLength, c);
        if (address && !lineBefore(log, at).field)
            return addressLabel;
        if (looking == alsoTime && !address && advance(inTime, str2, timeLabelLength, c) &&
            !lineBefore(log, at).field)
            return timeLabel;
        if (looking == alsoVerdict && advanceVerdict(verdict, lineBefore(log, at).column, c))
            return verdictLabel;
        if (looking == addressesOnly && inAddress == 0)
            return atRest;
    }
}

// Where an address label could start, seen from its first two characters: an
// 'A' followed by a 'd' or by a carriage return, which may hide one. Works
// alike on single bytes and on vectors of them.
template <class Bytes>
static auto mayStartAddress(Bytes here, Bytes after) {
    return (here == 'A') & ((after == 'd') | (after == '\r'));
}

const int lanes = 4; // vectors of 16 bytes tested at a time

// The first place at or after p where an address label could start, or end.
// Tested 64 bytes at a time, which rules out most text at little cost. A
// byte past the block may be anything, as a carriage return could be.
static const unsigned char* nextAddressStart(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 16 * lanes + 1) {
        bytes16 two[lanes];
        bytes16 any = {};
        for (int i = 0; i < lanes; i++) {
            two[i] = (bytes16)mayStartAddress(load(p + 16 * i), load(p + 16 * i + 1));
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
    for (; p < end; p++)
        if (mayStartAddress(*p, p + 1 < end ? p[1] : static_cast<unsigned char>('\r')))
            return p;
    return end;
}

enum InPlace { notThere, there, unknown };

// Whether the address label stands at p in the block, carriage returns
// dropped; when it does, `after` is where it ends. Unknown when the block
// ends first.
static InPlace addressAt(const unsigned char* p, const unsigned char* end,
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

Label nextLabel(Source& log, Looking looking) {
    for (;;) {
        // While only addresses are looked for, skip in place to where one
        // could start; skipping any other byte leaves the search just where
        // it was. Most of the log is passed over so.
        while (looking == addressesOnly) {
            const unsigned char* start = nextAddressStart(log.next, log.end);
            if (start == log.end) {
                log.next = start;
                if (!refill(log))
                    return endOfLog;
                continue;
            }
            const unsigned char* after;
            InPlace found = addressAt(start, log.end, after);
            if (found == unknown) {
                log.next = start;
                break;
            }
            log.next = found == there ? after : start + 1;
            if (found == there && !lineBefore(log, start).field)
                return addressLabel;
        }
        int label = byCharacter(log, looking);
        if (label != atRest)
            return static_cast<Label>(label);
    }
}
