#include "scanner.h"

#include <cstring>

#include "address_token.h"
#include "labels.h"
#include "report_block.h"
#include "time_entry.h"

// The node's latest session, as far as it has been read.
struct Session {
    bool fromOwnMailer; // its mailer is this very one
    bool listsRecorded; // its address line lists the recorded address
    int diff;           // once its time entry is read
    bool inWindow;      // the stamp of the line after its time label lies in the window,
                        // once its time entry is read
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
    bool inWindow;
    bool listsRecorded;
};

static Latest latestOf(LastSession last, int diff = 0, bool inWindow = false,
                       bool listsRecorded = false) {
    return {last, diff, inWindow, listsRecorded};
}

// The outcome at the end of the log, with what the connections showed and,
// where nothing is printed, the latest session's lines.
static ScanOutcome ended(const Latest& latest, const Connections& connections, const Printed& out) {
    ScanOutcome outcome = {}; // once a scan
    outcome.last = latest.last;
    outcome.diff = latest.diff;
    outcome.lastInWindow = latest.inWindow;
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
    const Addresses addresses = addressesOf(first, second, window);
    const OtherNode other = otherNodeOf(addresses);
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
            outcome = latestOf(timed, session.diff, session.inWindow, session.listsRecorded);
        if (label == endOfLog)
            return ended(outcome, connections, out);
        if (label == addressLabel) {
            LineStamp stamp = {false, {}};
            if (window.present)
                stamp.there = lineHead(log, log.next, stamp.text);
            looking = addressesOnly;
            Listed listed = readAddresses(log, addresses);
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
        // Found once, for the connections and for the record's check of the stamp.
        session.inWindow = window.present && inWindow(t.next, stamps, window);
        if (session.inWindow)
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
