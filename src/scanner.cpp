#include "scanner.h"

#include <cstring>

#include "labels.h"
#include "time_entry.h"
#include "vectors.h"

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

// The addresses a scan looks for: the node's, and where there is a window,
// the recorded one. With a window, every word of an address line is read.
struct Addresses {
    Candidate one, two, recorded;
    bool laterWords;
};

// What the words of an address line that counts name: the first word and
// the later ones, each split off by a space up to the line's end.
struct Listed {
    bool node;     // the first word is one of the node's addresses
    bool later;    // a later word is
    bool recorded; // a word is the recorded address
};

static void noteWord(Listed& listed, bool first, bool node, bool recorded) {
    if (first)
        listed.node = node;
    else
        listed.later = listed.later || node;
    listed.recorded = listed.recorded || recorded;
}

// The separator after the address label at p, then the line's words, in
// place: where the line lies in the block up to its newline, with no
// carriage return but the one before it. `next` is then past the newline;
// otherwise nothing is read.
static bool wordsAt(const unsigned char* p, const unsigned char* end, const Addresses& a,
                    Listed& listed, const unsigned char*& next) {
    if (p == end || *p == '\r' || *p == '\n')
        return false;
    const unsigned char* newline =
        static_cast<const unsigned char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!newline)
        return false;
    // After the separator, which is neither a newline nor a carriage return.
    const unsigned char* lineEnd = newline[-1] == '\r' ? newline - 1 : newline;
    if (memchr(p, '\r', static_cast<size_t>(lineEnd - p)))
        return false;
    listed = {false, false, false};
    bool first = true;
    for (const unsigned char* word = p + 1;; first = false) {
        const unsigned char* space = static_cast<const unsigned char*>(
            memchr(word, ' ', static_cast<size_t>(lineEnd - word)));
        const unsigned char* stop = space ? space : lineEnd;
        size_t length = stop - word;
        noteWord(listed, first, matches(a.one, word, length) || matches(a.two, word, length),
                 matches(a.recorded, word, length));
        if (!space)
            break;
        word = space + 1;
    }
    next = newline + 1;
    return true;
}

// Whether the address label at `text` is passed over: its first word names
// another node, and with a window, no later word names the node.
static bool namesOtherNode(const unsigned char* text, const unsigned char* end, const void* context) {
    const Addresses* addresses = static_cast<const Addresses*>(context);
    const unsigned char* next;
    if (!addresses->laterWords)
        return tokenAt(text, end, addresses->one, addresses->two, next) == otherToken;
    Listed listed;
    return wordsAt(text, end, *addresses, listed, next) && !listed.node && !listed.later;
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

// Reads the separator and every word of the line, through its newline. A
// label that ends its line has no words; its first word is read from the next
// line, as readToken reads it, and only that one, so that the rest of that
// line is searched as before.
static Listed readWords(Source& log, const Addresses& a) {
    Listed listed = {false, false, false};
    if (wordsAt(log.next, log.end, a, listed, log.next))
        return listed;
    int separator = nextChar(log);
    if (separator < 0)
        return listed;
    int c = ' ';
    for (bool first = true; c == ' ' && (first || separator != '\n'); first = false) {
        Candidate one = a.one, two = a.two, recorded = a.recorded;
        size_t length = 0;
        for (c = nextChar(log); c >= 0 && c != ' ' && c != '\n'; c = nextChar(log)) {
            feed(one, length, c);
            feed(two, length, c);
            feed(recorded, length, c);
            length++;
        }
        noteWord(listed, first, spelled(one, length) || spelled(two, length),
                 spelled(recorded, length));
    }
    return listed;
}

// Appends the decimal digits of n, with no leading zeros, its sign if any.
static char* putNumber(char* p, int n) {
    char digits[12];
    int count = 0;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *p++ = '-';
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

template <size_t size>
static char* putText(char* p, const char (&text)[size]) {
    memcpy(p, text, size - 1);
    return p + size - 1;
}

// A clock's field, 0 to 59, as %i prints it.
static char* putField(char* p, int n) {
    static const char tens[] = "000000000011111111112222222222333333333344444444445555555555";
    static const char units[] = "012345678901234567890123456789012345678901234567890123456789";
    if (n >= 10)
        *p++ = tens[n];
    *p++ = units[n];
    return p;
}

static char* putClock(char* p, int hh, int mm, int ss) {
    p = putField(p, hh);
    *p++ = ':';
    p = putField(p, mm);
    *p++ = ':';
    return putField(p, ss);
}

// What the scan prints, gathered into blocks: where the node is most of the
// log's sessions, it prints three lines for each, and a call to the stream
// for each costs more than the lines do. With no stream, the text holds what
// the node's latest session printed.
struct Printed {
    FILE* out;
    size_t used;
    char text[4096];
};

static void flush(Printed& printed) {
    if (printed.used > 0 && printed.out)
        fwrite(printed.text, 1, printed.used, printed.out);
    printed.used = 0;
}

// Room for `length` more characters at the end of the text.
static char* room(Printed& printed, size_t length) {
    if (sizeof printed.text - printed.used < length)
        flush(printed);
    return printed.text + printed.used;
}

template <size_t size>
static void print(Printed& printed, const char (&text)[size]) {
    char* p = room(printed, size - 1);
    printed.used = putText(p, text) - printed.text;
}

// An entry's three lines, as printf's %i would print them.
static void printTimes(const EntryTimes& t, Printed& printed) {
    const size_t longest = 128;
    char* p = putText(room(printed, longest), "\nremote time ");
    p = putClock(p, t.hh1, t.mm1, t.ss1);
    p = putText(p, "\n local time ");
    p = putClock(p, t.hh2, t.mm2, t.ss2);
    p = putText(p, "\n  diff time ");
    p = putNumber(p, t.diff);
    p = putText(p, " sec\n");
    printed.used = p - printed.text;
}

// The node's latest session, as far as it has been read.
struct Session {
    bool fromOwnMailer; // its mailer is this very one
    bool listsRecorded; // its address line lists the recorded address
    int diff;           // once its time entry is read
    LineStamp stamp;    // the line's after its time label, once its time entry is read
    unsigned verdicts;  // a bit for each verdict that the mailer's phrases said of it
};

// Whether the node's sessions in the window came over one connection. The
// lines that begin a connection are counted from the first session of the
// node with a stamp in the window on, and before that from the address label
// of each session of the node whose address line's stamp is not far before
// the window, or cannot be read, to its time entry: a session whose time
// entry's stamp alone is in the window counts from its address label.
struct Connections {
    bool watching;        // from the first session in the window on
    bool spanWatched;     // the latest session's lines are watched from its address label
    long long atAddress;  // lines counted at the latest session's address label
    bool found;           // a session in the window has been seen
    long long atFirst;    // lines counted at the first one's address label
    bool firstUnwatched;  // its lines before its time entry were not watched
    bool laterThanFirst;  // a session of the node began after it
};

// The stamps read so far: their last day and their last hour.
struct StampsRead {
    StampDays days;
    LocalHour hour;
};

// Whether the stamp lies in the window, by any reading of it.
static bool inWindow(const LineStamp& stamp, StampsRead& read, const Window& window) {
    Moment local;
    long long wall, instant;
    return readStamp(stamp, read.days, local, wall) &&
           readingInWindow(wall, window, read.hour, instant);
}

// A session of the node in the window, seen at its address line or after
// its time entry.
static void sessionInWindow(Connections& c, bool fromAddress) {
    if (!c.found) {
        c.found = true;
        c.atFirst = c.atAddress;
        c.firstUnwatched = !fromAddress && !c.spanWatched;
        c.laterThanFirst = false;
    }
    c.watching = true;
}

// At the address label of a session of the node, whose line's stamp is
// `stamp`. A session that lists the node as a later word has no time entry
// that the scan reads: its address line's stamp alone counts.
static void nodeSessionBegins(Connections& c, const LineStamp& stamp, StampsRead& stamps,
                              const Window& window, long long counted) {
    const long long farBefore = 86400; // more than any zone's offset
    if (c.found)
        c.laterThanFirst = true;
    c.atAddress = counted;
    Moment local;
    long long wall, instant;
    bool read = readStamp(stamp, stamps.days, local, wall);
    c.spanWatched = c.watching || !read || wall >= window.from - farBefore;
    if (read && readingInWindow(wall, window, stamps.hour, instant))
        sessionInWindow(c, true);
}

static bool oneConnection(const Connections& c) {
    return !c.found || !c.laterThanFirst || (!c.firstUnwatched && c.atAddress == c.atFirst);
}

// Once the session has ended: whether it counts, and the line of one that
// does not.
static bool sessionCounts(const Session& s, Printed& out) {
    bool authenticated = s.verdicts & 1u << passwordChecked;
    bool unprotected = s.verdicts & 1u << noPassword;
    bool refused = s.verdicts & 1u << refusal;
    if (!refused && !unprotected && authenticated)
        return true;
    if (!refused && unprotected)
        print(out, "\n* Session not password-protected, skipped\n");
    else
        print(out, "\n* Session not accepted by the mailer, skipped\n");
    return false;
}

// What the node's latest session gave so far: the outcome's first fields,
// kept apart from its lines, so that a session of the node costs no copy of
// them.
struct Latest {
    LastSession last;
    int diff;
    LineStamp stamp;
    bool listsRecorded;
};

static Latest latestOf(LastSession last, int diff = 0, LineStamp stamp = {},
                       bool listsRecorded = false) {
    return {last, diff, stamp, listsRecorded};
}

// The outcome at the end of the log, with what the connections showed and,
// where nothing is printed, the latest session's lines.
static ScanOutcome ended(const Latest& latest, const Connections& connections, const Printed& out) {
    ScanOutcome outcome = {}; // once a scan
    outcome.last = latest.last;
    outcome.diff = latest.diff;
    outcome.stamp = latest.stamp;
    outcome.listsRecorded = latest.listsRecorded;
    outcome.lastLength = 0;
    outcome.oneConnection = oneConnection(connections);
    outcome.inWindow = connections.found;
    if (!out.out) {
        size_t kept = out.used < sizeof outcome.lastLines ? out.used : sizeof outcome.lastLines;
        memcpy(outcome.lastLines, out.text, kept);
        outcome.lastLength = kept;
    }
    return outcome;
}

static ScanOutcome scanPrinting(Source& log, const char* first, const char* second,
                                const LogLayout& layout, const Window& window, Printed& out) {
    const Addresses addresses = {candidate(first), candidate(second),
                                 candidate(window.present ? window.recorded : nullptr),
                                 window.present};
    const OtherNode other = {startOf(addresses.one), startOf(addresses.two), addresses.laterWords,
                             namesOtherNode, &addresses};
    Latest outcome = latestOf(noSession);
    Looking looking = addressesOnly; // what the node's latest session waits for
    Session session = {};
    LocalDay day = {};
    Connections connections = {};
    StampsRead stamps = {};
    long long counted = 0; // lines that began a connection, where watched for
    for (;;) {
        Passed passed = {0, false, 0}; // on the way to the label
        bool watch = window.present && (connections.watching ||
                                        (looking == alsoTime && connections.spanWatched));
        Label label = nextLabel(log, looking, other, passed, watch);
        counted += passed.connections;
        session.fromOwnMailer = session.fromOwnMailer || passed.ownMailer;
        session.verdicts |= passed.verdicts;
        // Any address entry that counts, or the end of the log, ends the
        // session before it; of a session judged so, whatever address comes
        // next is found here, not passed over.
        if (looking == alsoVerdicts && sessionCounts(session, out))
            outcome = latestOf(timed, session.diff, session.stamp, session.listsRecorded);
        if (label == endOfLog)
            return ended(outcome, connections, out);
        if (label == addressLabel) {
            LineStamp stamp = {false, {}};
            if (window.present)
                stamp.there = lineHead(log, log.next, stamp.text);
            looking = addressesOnly;
            Listed listed = window.present
                                ? readWords(log, addresses)
                                : Listed{readToken(log, addresses.one, addresses.two), false, false};
            if (listed.node) {
                outcome = latestOf(noTime);
                looking = alsoTime;
                session = {};
                session.listsRecorded = listed.recorded;
                if (!out.out)
                    out.used = 0; // only the latest session's lines are kept
            } else if (outcome.last == timed) {
                outcome = latestOf(laterSession);
            }
            if (listed.node || listed.later)
                nodeSessionBegins(connections, stamp, stamps, window, counted);
            continue;
        }
        EntryTimes t;
        TimeEntry entry = readTimeEntry(log, layout, session.fromOwnMailer, day, window, t);
        if (entry == cutOff)
            return ended(outcome, connections, out);
        looking = addressesOnly;
        if (entry == badTime) {
            print(out, "\n* Bad time entry, skipped\n");
            continue;
        }
        printTimes(t, out);
        session.diff = t.diff;
        session.stamp = t.next;
        if (window.present && inWindow(t.next, stamps, window))
            sessionInWindow(connections, false);
        looking = alsoVerdicts;
    }
}

ScanOutcome scan(Source& log, const char* first, const char* second, const LogLayout& layout,
                 const Window& window, FILE* out) {
    Printed printed;
    printed.out = out;
    printed.used = 0;
    ScanOutcome outcome = scanPrinting(log, first, second, layout, window, printed);
    flush(printed);
    return outcome;
}
