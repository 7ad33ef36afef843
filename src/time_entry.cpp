#include "time_entry.h"

#include <cstring>

#include "local_stamp.h"
#include "time_text.h"
#include "vectors.h"

static const int maxBlockLength = 32;

static constexpr bool fits(const LogLayout& l) {
    return l.firstBlockLength <= maxBlockLength && l.secondBlockLength <= maxBlockLength &&
           l.remoteHourAt + 1 < l.firstBlockLength && l.remoteMinuteAt + 1 < l.firstBlockLength &&
           l.remoteSecondAt + 1 < l.firstBlockLength && l.localHourAt + 1 < l.secondBlockLength &&
           l.localMinuteAt + 1 < l.secondBlockLength && l.localSecondAt + 1 < l.secondBlockLength;
}
static_assert(fits(lineLayout) && fits(ipLayout), "a layout's digits must lie inside its blocks");

// The text of the entry as it is read, carriage returns dropped: the rest of
// the time label's line, its newline and the next line's stamp. Of a time
// line too long to keep, the part after lineRoom is passed over.
struct Entry {
    Source& log;
    const unsigned char* start; // where the entry began in the log's block
    bool startSeen;             // `lineAtStart` holds the line before `start`
    LineState lineAtStart;
    unsigned char headAtStart[stampCharacters]; // the line's first characters before `start`
    int headAtStartLength;                       // how many
    unsigned char text[maxReadAgain]; // not cleared: nothing reads it past `length`
    int length;    // characters kept
    int newlineAt; // where the time label's line ends in `text`; -1 before that

    explicit Entry(Source& from)
        : log(from), start(from.next), startSeen(false), lineAtStart(), headAtStartLength(0),
          length(0), newlineAt(-1) {}
};

// The line as it stood before the entry, and its first characters, worked
// out at the latest before the block it began in is left.
static const LineState& lineAtStart(Entry& e) {
    if (!e.startSeen) {
        e.lineAtStart = followedBy(e.log.line, e.log.lineAt, e.start);
        e.headAtStartLength = lineHeadBefore(e.log, e.start, e.headAtStart);
        e.startSeen = true;
    }
    return e.lineAtStart;
}

// What the time label's line may keep: the rest is for its newline and the
// next line's stamp.
static const int lineRoom = maxReadAgain - (1 + stampCharacters);

// The first carriage return or newline in [p, stop), or stop; no byte at or
// after `end` is loaded.
static const unsigned char* firstBreak(const unsigned char* p, const unsigned char* stop,
                                       const unsigned char* end) {
    for (; p < stop && end - p >= 16; p += 16) {
        bytes16 here = load<bytes16>(p);
        int hit = firstHit((bytes16)((here == '\r') | (here == '\n')));
        if (hit < 16)
            return p + hit < stop ? p + hit : stop;
    }
    while (p < stop && *p != '\r' && *p != '\n')
        p++;
    return p < stop ? p : stop;
}

// Reads on until the entry holds the character at `at`, a run of the block
// at a time; false when the log ends first.
static bool readUpTo(Entry& e, int at) {
    Source& log = e.log;
    while (e.length <= at) {
        if (log.next == log.end) {
            lineAtStart(e);
            if (!refill(log))
                return false;
        }
        const unsigned char* p = log.next;
        size_t wanted = static_cast<size_t>(at + 1 - e.length);
        const unsigned char* limit =
            static_cast<size_t>(log.end - p) > wanted ? p + wanted : log.end;
        const unsigned char* stop = firstBreak(p, limit, log.end);
        // The time label's line keeps at most lineRoom characters, then its newline.
        size_t run = static_cast<size_t>(stop - p);
        size_t room = e.newlineAt < 0 ? static_cast<size_t>(lineRoom - e.length) : run;
        size_t kept = run < room ? run : room;
        memcpy(e.text + e.length, p, kept);
        e.length += static_cast<int>(kept);
        log.next = stop;
        if (stop == limit)
            continue;
        log.next++;
        if (*stop == '\r' && log.next < log.end && *log.next == '\n') // CRLF, at once
            stop = log.next++;
        if (*stop == '\n') {
            if (e.newlineAt < 0)
                e.newlineAt = e.length;
            e.text[e.length++] = '\n';
        }
    }
    return true;
}

// The character at `at` of the entry, read when it is not yet; -1 when the
// log ends first.
static int charAt(Entry& e, int at) {
    if (e.length <= at && !readUpTo(e, at))
        return -1;
    return e.text[at];
}

int foldIntoDay(int diff) {
    if (diff > 43200)
        return diff - 86400;
    if (diff < -43200)
        return diff + 86400;
    return diff;
}

// Reads the shapes' fields from the text read so far, at `at`, moving `at`
// past each. The text holds every character that a shape or a stamp may
// take before either is read (`longestShape`, `stampCharacters`), so none is
// tested for the text's end.
struct Reader {
    const unsigned char* text;
    int at;

    int peek() const { return text[at]; }
    bool is(char c) {
        if (peek() != static_cast<unsigned char>(c))
            return false;
        at++;
        return true;
    }
    // Moves past a field of `length` characters where it was read.
    bool past(bool read, int length) {
        if (read)
            at += length;
        return read;
    }
    bool digits(int count, int& value) {
        value = digitsAt(text + at, count);
        return past(value >= 0, count);
    }
    bool weekday() { return past(weekdayAt(text + at) >= 0, nameLength); }
    bool month(int& month) {
        month = monthAt(text + at);
        return past(month != 0, nameLength);
    }
    bool clock(int& hh, int& mm, int& ss) { return past(clockAt(text + at, hh, mm, ss), clockLength); }
    bool dashedDate(int& year, int& month, int& day) {
        return past(dateAt(text + at, year, month, day), dateLength);
    }
    // The shape is whole where the line ends or a space follows.
    bool ends() {
        int c = peek();
        return c == '\n' || c == ' ';
    }
};

// The longest shape, and the character after it that ends() reads: the
// layout's blocks, read before any shape is, hold them all.
static constexpr int longestShape = sizeof ": Www,  dd Mmm yyyy hh:mm:ss +hhmm";
static constexpr int blocksLength(const LogLayout& l) {
    return l.timeSkip + l.firstBlockLength + l.secondBlockLength;
}
static_assert(longestShape <= blocksLength(lineLayout) && longestShape <= blocksLength(ipLayout),
              "the blocks hold every shape");

// EMSI: ": dd-Mmm-yyyy hh:mm:ss", the remote's local time with no zone.
static bool emsiShape(const unsigned char* text, Moment& remote) {
    Reader r = {text, 0};
    return r.is(':') && r.is(' ') && r.dashedDate(remote.year, remote.month, remote.day) &&
           r.is(' ') && r.clock(remote.hh, remote.mm, remote.ss) && r.ends();
}

// BinkP: ": Www, d Mmm yyyy hh:mm:ss +hhmm", one or two spaces after the
// comma and one or two digits of the day. `zone` is the offset east of UTC
// in seconds.
static bool binkpShape(const unsigned char* text, Moment& remote, int& zone) {
    Reader r = {text, 0};
    int zh, zm;
    if (!(r.is(':') && r.is(' ') && r.weekday() && r.is(',') && r.is(' ')))
        return false;
    r.is(' ');
    if (!r.digits(1, remote.day))
        return false;
    int units;
    if (r.digits(1, units))
        remote.day = remote.day * 10 + units;
    if (!(r.is(' ') && r.month(remote.month) && r.is(' ') && r.digits(4, remote.year) &&
          r.is(' ') && r.clock(remote.hh, remote.mm, remote.ss) && r.is(' ')))
        return false;
    int sign = r.is('+') ? 1 : r.is('-') ? -1 : 0;
    if (sign == 0 || !r.digits(2, zh) || zh > 23 || !r.digits(2, zm) || zm > 59 || !r.ends())
        return false;
    zone = sign * (zh * 3600 + zm * 60);
    return dateExists(remote.year, remote.month, remote.day);
}

enum Stamp { noStamp, stampCutOff, stamped };

// Whether the zone is calm on the stamp's day (LocalDay): most often the
// last stamp's, looked at once.
static inline bool calmOn(LocalDay& day, const LineStamp& stamp) {
    if (newStampDate(stamp, day.date))
        day.calm = day.date.exists && calmDay(day.date.days, day.offset);
    return day.calm;
}

// The local date and time of a stamp, "= dd-Mmm-yyyy hh:mm:ss", whether the
// calendar has the date or not; the stamp's spaces are not compared. The
// date is read once for a run of stamps of one day (LocalDay).
static bool stampMoment(const LineStamp& stamp, LocalDay& day, Moment& local) {
    if (!clockAt(stamp.text + stampTimeAt, local.hh, local.mm, local.ss))
        return false;
    calmOn(day, stamp);
    local.year = day.date.year;
    local.month = day.date.month;
    local.day = day.date.day;
    return day.date.shaped;
}

// The next line's stamp. Reads on to the end of the time label's line first.
static Stamp nextStamp(Entry& e, LocalDay& day, Moment& local, LineStamp& next) {
    while (e.newlineAt < 0)
        if (!readUpTo(e, e.length))
            return stampCutOff;
    int line = e.newlineAt + 1;
    // The stamp's characters, read at once: a line that ends first has none,
    // and a log that ends first cuts the entry off.
    readUpTo(e, line + stampCharacters - 1);
    int there = e.length - line < stampCharacters ? e.length - line : stampCharacters;
    if (memchr(e.text + line, '\n', static_cast<size_t>(there)))
        return noStamp;
    if (there < stampCharacters)
        return stampCutOff;
    next.there = true;
    memcpy(next.text, e.text + line, stampCharacters);
    return stampMoment(next, day, local) ? stamped : noStamp;
}

// The report shows both clocks within a day.
static void showRemote(EntryTimes& times, int seconds) {
    seconds = ((seconds % 86400) + 86400) % 86400;
    times.hh1 = seconds / 3600;
    times.mm1 = seconds / 60 % 60;
    times.ss1 = seconds % 60;
}

// The difference of a remote's time of day, which names no zone, from the
// stamp's time on a day when the zone is not calm: both read as local
// times, the remote's on the stamp's day, the day before or the day after,
// nearest the stamp. Where none lies within 12 h, and where the stamp's
// date does not exist, today's: the difference of the two times of day.
static int walkedDiff(int remoteSeconds, int today, const LineStamp& stamp, LocalDay& day,
                      const Window& window) {
    Moment local;
    long long localAt, remoteAt;
    if (!stampMoment(stamp, day, local) || !day.date.exists ||
        !stampInstant(readAsUtc(local), window, localAt) ||
        !nearestTimeOfDay(daysSince1970(local.year, local.month, local.day), remoteSeconds, localAt,
                          today, remoteAt))
        return today;
    return static_cast<int>(remoteAt - localAt);
}

// The same on any day; on a calm one, the difference of the two times of day.
static inline int timeOfDayDiff(int remoteSeconds, int stampSeconds, const LineStamp& stamp,
                                LocalDay& day, const Window& window) {
    int today = foldIntoDay(remoteSeconds - stampSeconds);
    return calmOn(day, stamp) ? today : walkedDiff(remoteSeconds, today, stamp, day, window);
}

// The difference of a BinkP entry: of the two instants, since the remote
// names its zone. The local stamp is read as the zone's local time.
static bool zonedDiff(const Moment& remote, int zone, const Moment& local, const LineStamp& stamp,
                      LocalDay& day, const Window& window, int& diff) {
    if (!dateExists(local.year, local.month, local.day))
        return false;
    long long wall = readAsUtc(local), localAt;
    if (calmOn(day, stamp))
        localAt = wall - day.offset;
    else if (!stampInstant(wall, window, localAt))
        return false;
    long long remoteAt = readAsUtc(remote) - zone;
    // A remote whose date is a day off but whose clock is right is right.
    long long apart = (remoteAt - localAt) % 86400;
    diff = foldIntoDay(static_cast<int>(apart));
    return true;
}

// The times of an entry in a shape the mailer writes, the next line's stamp
// being `times.next` and its local time `local`.
static TimeEntry shapeTimes(bool emsi, const Moment& remote, int zone, const Moment& local,
                            LocalDay& day, const Window& window, EntryTimes& times) {
    times.hh2 = local.hh;
    times.mm2 = local.mm;
    times.ss2 = local.ss;
    int ltime = secondsOfDay(local.hh, local.mm, local.ss);
    if (emsi) {
        times.hh1 = remote.hh;
        times.mm1 = remote.mm;
        times.ss1 = remote.ss;
        times.diff = timeOfDayDiff(secondsOfDay(remote.hh, remote.mm, remote.ss), ltime, times.next,
                                   day, window);
        return goodTime;
    }
    if (!zonedDiff(remote, zone, local, times.next, day, window, times.diff))
        return badTime;
    showRemote(times, ltime + times.diff);
    return goodTime;
}

// The entry by the shapes the mailer writes, where the layout read none.
static TimeEntry readShape(Entry& e, bool fromOwnMailer, LocalDay& day, const Window& window,
                           EntryTimes& times) {
    Moment remote, local;
    int zone = 0;
    bool emsi = emsiShape(e.text, remote);
    if (!emsi && !binkpShape(e.text, remote, zone))
        return badTime;
    Stamp stamp = nextStamp(e, day, local, times.next);
    if (stamp != stamped)
        return stamp == stampCutOff ? cutOff : badTime;
    return shapeTimes(emsi, remote, fromOwnMailer ? 0 : zone, local, day, window, times);
}

// The times at the layout's columns of the entry's first characters, when
// they give valid ones.
static bool layoutTimes(const unsigned char* text, const LogLayout& layout, EntryTimes& times) {
    const unsigned char* first = text + layout.timeSkip;
    const unsigned char* second = first + layout.firstBlockLength;
    return clockFieldsAt(first, layout.remoteHourAt, layout.remoteMinuteAt, layout.remoteSecondAt,
                         times.hh1, times.mm1, times.ss1) &&
           clockFieldsAt(second, layout.localHourAt, layout.localMinuteAt, layout.localSecondAt,
                         times.hh2, times.mm2, times.ss2);
}

// A BinkP time as binkd and this very mailer write it, of one length: the day
// in two columns, padded by a space or not.
static constexpr int fixedBinkpLength = sizeof ": Www, dd Mmm yyyy hh:mm:ss +hhmm" - 1;
// Its text, the CR LF after it, and the next line's stamp.
static constexpr int fixedBinkpReach = fixedBinkpLength + 2 + stampCharacters;
static_assert(fixedBinkpLength + 1 + stampCharacters <= maxReadAgain &&
                  blocksLength(lineLayout) <= fixedBinkpLength + 1 + stampCharacters &&
                  blocksLength(ipLayout) <= fixedBinkpLength + 1 + stampCharacters,
              "the fixed BinkP entry holds the layouts' blocks");

// The entry in place, where the block holds that BinkP time whole, its line
// ended by CR LF at its fixed column, the next line's stamp after it, and no
// other carriage return or newline: its text is then the block's bytes, and
// it is read by the same layout and shape as any other entry. False, with
// nothing read, where it is no such entry or gives no good time; the general
// reader then reads it.
static bool fixedBinkpEntry(Source& log, const LogLayout& layout, bool fromOwnMailer,
                            LocalDay& day, const Window& window, EntryTimes& times) {
    const unsigned char* p = log.next;
    if (log.end - p < fixedBinkpReach || p[fixedBinkpLength] != '\r' ||
        p[fixedBinkpLength + 1] != '\n')
        return false;
    const unsigned char* stamp = p + fixedBinkpLength + 2;
    if (firstBreak(p, p + fixedBinkpLength, log.end) != p + fixedBinkpLength ||
        firstBreak(stamp, stamp + stampCharacters, log.end) != stamp + stampCharacters)
        return false;
    unsigned char text[fixedBinkpLength + 1 + stampCharacters];
    memcpy(text, p, fixedBinkpLength);
    text[fixedBinkpLength] = '\n';
    memcpy(text + fixedBinkpLength + 1, stamp, stampCharacters);
    Moment remote, local;
    int zone;
    if (layoutTimes(text, layout, times) || !binkpShape(text, remote, zone))
        return false;
    times.next.there = true;
    memcpy(times.next.text, stamp, stampCharacters);
    if (!stampMoment(times.next, day, local) ||
        shapeTimes(false, remote, fromOwnMailer ? 0 : zone, local, day, window, times) != goodTime)
        return false;
    // Read on right after the stamp's seconds, where the line's text begins.
    log.next = stamp + stampCharacters;
    return true;
}

// Hands what was read past `stop` to the scan again, with the first
// characters of its line: from the entry's text where the line began in it,
// else from before the entry.
static void readFrom(Entry& e, int stop) {
    if (stop >= e.length)
        return;
    LineState before = followedBy(lineAtStart(e), e.text, e.text + stop);
    unsigned char head[stampCharacters];
    int headLength = 0;
    const unsigned char* newline = nullptr;
    for (const unsigned char* p = e.text + stop; p > e.text && !newline; p--)
        if (p[-1] == '\n')
            newline = p - 1;
    const unsigned char* from = newline ? newline + 1 : e.text;
    if (!newline) {
        headLength = e.headAtStartLength;
        if (headLength > 0)
            memcpy(head, e.headAtStart, static_cast<size_t>(headLength));
    }
    for (const unsigned char* p = from; p < e.text + stop; p++)
        if (headLength < stampCharacters)
            head[headLength++] = *p;
    readAgain(e.log, e.text + stop, e.length - stop, before, head, headLength);
}

// The next line's stamp where the layout's blocks hold it whole, as they do
// for every time entry that the mailer writes in a layout's shape.
static void stampInBlocks(const Entry& e, LineStamp& next) {
    int line = e.newlineAt + 1;
    next.there = e.newlineAt >= 0 && e.length - line >= stampCharacters &&
                 !memchr(e.text + line, '\n', stampCharacters);
    if (next.there)
        memcpy(next.text, e.text + line, stampCharacters);
}

// Whether the layout's local time is the next line's stamp's: its digits
// stand where the stamp's time does.
static bool stampsTime(const Entry& e, const LogLayout& l, const LineStamp& next) {
    int at = e.newlineAt + 1 + stampTimeAt - l.timeSkip - l.firstBlockLength;
    return next.there && l.localHourAt == at + clockHourAt && l.localMinuteAt == at + clockMinuteAt &&
           l.localSecondAt == at + clockSecondAt;
}

TimeEntry readTimeEntry(Source& log, const LogLayout& layout, bool fromOwnMailer, LocalDay& day,
                        const Window& window, EntryTimes& times) {
    if (fixedBinkpEntry(log, layout, fromOwnMailer, day, window, times))
        return goodTime;
    Entry e(log);
    int blocksEnd = blocksLength(layout);
    times.next.there = false;
    if (charAt(e, blocksEnd - 1) < 0)
        return cutOff;
    if (layoutTimes(e.text, layout, times)) {
        stampInBlocks(e, times.next);
        int remote = secondsOfDay(times.hh1, times.mm1, times.ss1);
        int local = secondsOfDay(times.hh2, times.mm2, times.ss2);
        times.diff = stampsTime(e, layout, times.next)
                         ? timeOfDayDiff(remote, local, times.next, day, window)
                         : foldIntoDay(remote - local);
        return goodTime;
    }
    TimeEntry entry = readShape(e, fromOwnMailer, day, window, times);
    if (entry == goodTime) {
        // Read on right after the stamp's seconds, where the line's text begins.
        readFrom(e, e.newlineAt + 1 + stampCharacters);
    } else if (entry == badTime) {
        // Where the blocks end. Of a time line passed over in part, none of
        // the text after its time label holds a label that counts.
        readFrom(e, blocksEnd);
    }
    return entry;
}
