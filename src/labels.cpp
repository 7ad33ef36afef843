#include "labels.h"

#include "address_search.h"
#include "scanner.h"

// Only the first five characters of "Time :" are looked for.
static const char str2[] = "Time ";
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
        bool address = advance(inAddress, str1, addresses::labelLength, c);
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

static bool wideAllowed = true;

// A plain call each time: a guarded static would need the C++ runtime.
bool wideVectors() { return wideAllowed && processorHasWideVectors(); }

void allowWideVectors(bool allowed) { wideAllowed = allowed; }

Label nextLabel(Source& log, Looking looking, const OtherNode& other) {
    for (;;) {
        // While only addresses are looked for, they are found in place;
        // skipping any other byte leaves the search just where it was. Most
        // of the log is passed over so.
        while (looking == addressesOnly) {
            const unsigned char *start, *after;
            InPlace found =
                wideVectors()
                    ? findAddressWide(log.next, log.end, other, start, after)
                    : findAddressIn<PortableTests<bytes16>>(log.next, log.end, other, start, after);
            if (found == notThere) {
                log.next = log.end;
                if (!refill(log))
                    return endOfLog;
                continue;
            }
            if (found == unknown) {
                log.next = start;
                break;
            }
            log.next = after;
            if (!lineBefore(log, start).field)
                return addressLabel;
        }
        int label = byCharacter(log, looking);
        if (label != atRest)
            return static_cast<Label>(label);
    }
}
