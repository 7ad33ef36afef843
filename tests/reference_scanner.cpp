#include "reference_scanner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const std::string addressLabel = "Address :";
const std::string timeLabel = "Time ";
const std::string mailerLabel = "Mailer :";
const size_t stampWidth = 23; // "= 22-Dec-2026 11:00:00 "

// What a phrase proves about the session: it was password-checked, it ran without a password, or
// it was refused.
enum Said { saysNothing, saysChecked, saysNoPassword, saysRefused };
const struct {
    std::string text;
    Said said;
} sayings[] = {
    {"Password-protected session", saysChecked},
    {"Encrypted (", saysChecked},
    {"Non-password session", saysNoPassword},
    {"Remote presented ", saysRefused},
    {"Remote reported password failure", saysRefused},
    {"Incoming non-password sessions are forbidden", saysRefused},
    {"Incoming sessions with unlisted nodes are forbidden", saysRefused},
    {"Password security violation", saysRefused},
    {"Password failure?", saysRefused},
    {"Unauthorized AKA", saysRefused},
    {"Session aborted", saysRefused},
    {"Err: ", saysRefused},
};
const std::string months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::string weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The log as the scanner sees it: no carriage returns, and no Ctrl-Z bytes at
// its end, which are the file's padding.
std::string dosText(const std::string& log) {
    // Carriage returns go first, so that Ctrl-Z padding followed by a carriage return still ends
    // up at the end and is trimmed.
    std::string text;
    for (char c : log)
        if (c != '\r')
            text += c;
    while (!text.empty() && text.back() == 26)
        text.pop_back();
    return text;
}

// Returns how many label characters are matched once c is read; callers reset the count to 0 after
// a full match, so label[matched] stays inside the label. A mismatch can only restart at length 0
// or 1, which suffices because no label here repeats its first character: in "TiTime " the second
// T restarts the match at 1.
int matchStep(int matched, const std::string& label, unsigned char c) {
    if (c == static_cast<unsigned char>(label[matched]))
        return matched + 1;
    if (c == static_cast<unsigned char>(label[0]))
        return 1;
    return 0;
}

// Where the line of each place of the text begins, the text's end included.
std::vector<size_t> lineStarts(const std::string& text) {
    std::vector<size_t> starts(text.size() + 1);
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); at++) {
        starts[at] = start;
        if (at < text.size() && text[at] == '\n')
            start = at + 1;
    }
    return starts;
}

// A label found at `at` counts only when its line before it holds no space
// followed directly by a colon: otherwise it stands in another field's text.
bool firstFieldOfLine(const std::string& text, const std::vector<size_t>& starts, size_t at) {
    size_t start = starts[at];
    return text.substr(start, at - start).find(" :") == std::string::npos;
}

// A null or empty address matches nothing, not even an empty token.
bool isAddress(const std::string& token, const char* address) {
    return address && *address && token == address;
}

// Both at and at + 1 must lie inside the block. The value is stored even when it exceeds max, so
// it means something only if the result is true.
bool twoDigits(const std::string& block, size_t at, int max, int& value) {
    char tens = block[at], units = block[at + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return false;
    value = (tens - '0') * 10 + (units - '0');
    return value <= max;
}

// Brings a difference of two times of day into -12 to +12 hours, so that midnight between the
// clocks does not look like a day. Remote 23:59:50 against local 00:00:10 gives 86380, which
// becomes -20. One correction is enough because the input is always less than 24 hours either way.
int fold(int diff) {
    if (diff > 12 * 3600)
        return diff - 24 * 3600;
    if (diff < -12 * 3600)
        return diff + 24 * 3600;
    return diff;
}

// Reads fields from a piece of text left to right; any misfit sets `bad`.
struct Fields {
    const std::string& text;
    size_t at;
    bool bad = false;

    bool next(const std::string& s) {
        // The check on `at` comes first because compare throws when its position lies past the
        // end.
        if (!bad && at <= text.size() && text.compare(at, s.size(), s) == 0) {
            at += s.size();
            return true;
        }
        bad = true;
        return false;
    }
    // Takes exactly the given number of digits. After a misfit the value is partial, so callers
    // must look at `bad` before using it.
    int number(int digits, int max) {
        int value = 0;
        for (int i = 0; i < digits && !bad; i++) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                bad = true;
            else
                value = value * 10 + (text[at++] - '0');
        }
        if (value > max)
            bad = true;
        return value;
    }
    // Names must be three characters long. The result counts from 0, so months need 1 added.
    int oneOf(const std::string* names, int count) {
        for (int i = 0; i < count && !bad && at <= text.size(); i++)
            if (text.compare(at, 3, names[i]) == 0) {
                at += 3;
                return i;
            }
        bad = true;
        return 0;
    }
    // The text at `at`, or NUL where it has ended.
    char here() const { return !bad && at < text.size() ? text[at] : '\0'; }
    // Checks without consuming, so that a time running on into more characters, such as
    // "11:00:005", is a misfit.
    bool lineEndsOrSpace() {
        if (!bad && (at == text.size() || text[at] == ' '))
            return true;
        bad = true;
        return false;
    }
};

struct When {
    int year, month, day, hh, mm, ss;
};

// The month must be 1 to 12. The leap test adds one day to February: 2000 has 29, 2100 has 28.
int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap);
}

// The year range also bounds the year loop in asUtc.
bool exists(const When& w) {
    return w.year >= 1970 && w.year <= 2999 && w.day >= 1 && w.day <= daysIn(w.year, w.month);
}

// Seconds since 1970 of a date and time read as UTC, counted day by day.
long long asUtc(const When& w) {
    long long days = 0;
    for (int y = 1970; y < w.year; y++)
        days += (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365;
    for (int m = 1; m < w.month; m++)
        days += daysIn(w.year, m);
    days += w.day - 1;
    return days * 86400 + w.hh * 3600 + w.mm * 60 + w.ss;
}

bool clock(Fields& f, When& w);

struct tm asTm(const When& w, int isdst) {
    struct tm tm = {};
    tm.tm_year = w.year - 1900;
    tm.tm_mon = w.month - 1;
    tm.tm_mday = w.day;
    tm.tm_hour = w.hh;
    tm.tm_min = w.mm;
    tm.tm_sec = w.ss;
    tm.tm_isdst = isdst;
    return tm;
}

// The instants whose local time is `w` (its day may run past its month's
// end): what mktime makes of it in winter's time and in summer's, each kept
// where the local time of that instant is `w` again. The earlier first.
std::vector<long long> readingsOf(const When& w) {
    When wanted = w;
    wanted.day = 1;
    long long wall = asUtc(wanted) + (w.day - 1) * 86400LL;
    std::vector<long long> found;
    for (int isdst : {0, 1}) {
        struct tm tm = asTm(w, isdst);
        time_t t = mktime(&tm);
        if (t == static_cast<time_t>(-1))
            continue;
        struct tm* back = localtime(&t);
        if (!back)
            continue;
        When shown = {back->tm_year + 1900, back->tm_mon + 1, back->tm_mday, back->tm_hour,
                      back->tm_min, back->tm_sec};
        if (asUtc(shown) == wall && std::find(found.begin(), found.end(), t) == found.end())
            found.push_back(t);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The stamp's instant: of its readings the earliest in the window, else the
// earlier one, or where the zone skips the time, what mktime makes of it as
// glibc does, with the offset from before the change.
bool stampAt(const When& stamp, const Window& window, long long& instant) {
    std::vector<long long> readings = readingsOf(stamp);
    for (long long r : readings)
        if (window.present && r >= window.from && r <= window.to) {
            instant = r;
            return true;
        }
    if (!readings.empty()) {
        instant = readings[0];
        return true;
    }
    struct tm tm = asTm(stamp, -1);
    time_t t = mktime(&tm);
    instant = t;
    return t != static_cast<time_t>(-1);
}

// The remote's time of day with no zone, read as a local time on the
// stamp's day, the one before or the one after, whichever reading is
// nearest the stamp's instant and within 12 h; of two as near, the one on
// today's side. Today's difference where none is, or where the stamp's date
// does not exist.
int timeOfDayDiff(const When& stamp, const Window& window, int hh, int mm, int ss, int today) {
    long long localAt;
    if (!exists(stamp) || !stampAt(stamp, window, localAt))
        return today;
    bool found = false;
    long long best = 0;
    for (int day = -1; day <= 1; day++) {
        When remote = {stamp.year, stamp.month, stamp.day + day, hh, mm, ss};
        for (long long r : readingsOf(remote)) {
            long long apart = r - localAt, bestApart = best - localAt;
            if (apart > 12 * 3600 || apart < -12 * 3600)
                continue;
            bool nearer = !found || std::llabs(apart) < std::llabs(bestApart) ||
                          (std::llabs(apart) == std::llabs(bestApart) && (today < 0) == (apart < 0));
            if (nearer) {
                best = r;
                found = true;
            }
        }
    }
    return found ? static_cast<int>(best - localAt) : today;
}

// The local date and time of a stamp, "= dd-Mmm-yyyy hh:mm:ss".
bool stampTime(const std::string& stamp, When& local) {
    Fields f = {stamp, 2};
    local.day = f.number(2, 99);
    f.next("-");
    local.month = f.oneOf(months, 12) + 1;
    f.next("-");
    local.year = f.number(4, 9999);
    f.at = 14;
    return clock(f, local);
}

bool clock(Fields& f, When& w) {
    w.hh = f.number(2, 23);
    f.next(":");
    w.mm = f.number(2, 59);
    f.next(":");
    w.ss = f.number(2, 59);
    return !f.bad;
}

// "dd-Mmm-yyyy hh:mm:ss"
bool emsi(Fields& f, When& w) {
    // The day is checked only for being two digits, as just the clock time of this form goes into
    // the difference.
    w.day = f.number(2, 99);
    f.next("-");
    w.month = f.oneOf(months, 12) + 1;
    f.next("-");
    w.year = f.number(4, 9999);
    f.next(" ");
    return clock(f, w);
}

// "Www, d Mmm yyyy hh:mm:ss +hhmm"
bool binkp(Fields& f, When& w, int& zone) {
    f.oneOf(weekdays, 7);
    f.next(",");
    f.next(" ");
    // A one-digit day may be padded with a second space.
    if (f.here() == ' ')
        f.at++;
    // The character after the first digit settles the width: "2 Jan" reads one digit, "22 Dec"
    // two.
    bool twoDigitDay = f.at + 1 < f.text.size() && f.text[f.at + 1] >= '0' && f.text[f.at + 1] <= '9';
    w.day = f.number(twoDigitDay ? 2 : 1, 99);
    f.next(" ");
    w.month = f.oneOf(months, 12) + 1;
    f.next(" ");
    w.year = f.number(4, 9999);
    f.next(" ");
    clock(f, w);
    f.next(" ");
    int sign = f.here() == '+' ? 1 : f.here() == '-' ? -1 : 0;
    if (sign == 0)
        f.bad = true;
    // Steps over the sign. If there was none, `bad` is already set and the numbers below read
    // nothing.
    f.at++;
    int hours = f.number(2, 23);
    int minutes = f.number(2, 59);
    // "+0130" gives 5400 and "-0500" gives -18000.
    zone = sign * (hours * 3600 + minutes * 60);
    return !f.bad && exists(w);
}

struct Entry {
    enum { cut, bad, good } kind;
    int hh1, mm1, ss1, hh2, mm2, ss2, diff;
    size_t end;        // where reading goes on
    std::string stamp; // of a good entry: the next line's first 22 characters, where read
};

// The time entry right after the time label at `at`.
Entry timeEntry(const std::string& text, size_t at, const LogLayout& layout, bool ownMailer,
                const Window& window) {
    Entry e = {Entry::bad, 0, 0, 0, 0, 0, 0, 0, 0, {}};
    size_t need = layout.timeSkip + layout.firstBlockLength + layout.secondBlockLength;
    if (text.size() - at < need) {
        e.kind = Entry::cut;
        return e;
    }
    e.end = at + need;
    std::string one = text.substr(at + layout.timeSkip, layout.firstBlockLength);
    std::string two = text.substr(at + layout.timeSkip + layout.firstBlockLength, layout.secondBlockLength);
    if (twoDigits(one, layout.remoteHourAt, 23, e.hh1) && twoDigits(one, layout.remoteMinuteAt, 59, e.mm1) &&
        twoDigits(one, layout.remoteSecondAt, 59, e.ss1) && twoDigits(two, layout.localHourAt, 23, e.hh2) &&
        twoDigits(two, layout.localMinuteAt, 59, e.mm2) && twoDigits(two, layout.localSecondAt, 59, e.ss2)) {
        e.kind = Entry::good;
        e.diff = fold((e.hh1 * 3600 + e.mm1 * 60 + e.ss1) - (e.hh2 * 3600 + e.mm2 * 60 + e.ss2));
        // Where the local time is the next line's stamp's, the remote's is
        // read as a local time near it.
        size_t newline = text.find('\n', at);
        size_t localAt = at + layout.timeSkip + layout.firstBlockLength;
        When local = {};
        if (newline != std::string::npos && newline + 1 + 14 == localAt + layout.localHourAt &&
            newline + 1 + 17 == localAt + layout.localMinuteAt &&
            newline + 1 + 20 == localAt + layout.localSecondAt &&
            text.substr(newline + 1, 22).find('\n') == std::string::npos &&
            stampTime(text.substr(newline + 1, 22), local))
            e.diff = timeOfDayDiff(local, window, e.hh1, e.mm1, e.ss1, e.diff);
        // The next line's stamp, where the columns read hold it whole.
        std::string read = text.substr(at, need);
        size_t readNewline = read.find('\n');
        if (readNewline != std::string::npos && read.size() - (readNewline + 1) >= 22 &&
            read.find('\n', readNewline + 1) >= readNewline + 1 + 22)
            e.stamp = read.substr(readNewline + 1, 22);
        return e;
    }

    // By shape: the rest of the line, then the next line's stamp.
    size_t newline = text.find('\n', at);
    std::string line = text.substr(at, newline == std::string::npos ? std::string::npos : newline - at);
    When remote = {}, local = {};
    int zone = 0;
    Fields asEmsi = {line, 0};
    asEmsi.next(": ");
    bool isEmsi = emsi(asEmsi, remote) && asEmsi.lineEndsOrSpace();
    Fields asBinkp = {line, 0};
    asBinkp.next(": ");
    if (!isEmsi && !(binkp(asBinkp, remote, zone) && asBinkp.lineEndsOrSpace()))
        return e;
    if (newline == std::string::npos) {
        e.kind = Entry::cut;
        return e;
    }
    std::string next = text.substr(newline + 1, 22);
    size_t nextEnd = next.find('\n');
    if (nextEnd != std::string::npos)
        return e;
    if (next.size() < 22) {
        e.kind = Entry::cut;
        return e;
    }
    if (!stampTime(next, local))
        return e;
    e.hh2 = local.hh;
    e.mm2 = local.mm;
    e.ss2 = local.ss;
    int ltime = local.hh * 3600 + local.mm * 60 + local.ss;
    if (isEmsi) {
        e.hh1 = remote.hh;
        e.mm1 = remote.mm;
        e.ss1 = remote.ss;
        e.diff = timeOfDayDiff(local, window, remote.hh, remote.mm, remote.ss,
                               fold(remote.hh * 3600 + remote.mm * 60 + remote.ss - ltime));
    } else {
        long long localInstant;
        if (!exists(local) || !stampAt(local, window, localInstant))
            return e;
        long long remoteInstant = asUtc(remote) - (ownMailer ? 0 : zone);
        e.diff = fold(static_cast<int>((remoteInstant - localInstant) % 86400));
        int shown = ((ltime + e.diff) % 86400 + 86400) % 86400;
        e.hh1 = shown / 3600;
        e.mm1 = shown / 60 % 60;
        e.ss1 = shown % 60;
    }
    e.kind = Entry::good;
    e.end = newline + 1 + 22;
    e.stamp = next;
    return e;
}

// A session moves from forTime to forVerdicts once its time is read; forNothing ignores all but
// the next address.
enum Waiting { forNothing, forTime, forVerdicts };

// A stamp's local date and time: "= 22-Dec-2026 14:31:42", any tag.
bool readStampText(const std::string& s, When& w) {
    return s.size() == 22 && s[1] == ' ' && s[13] == ' ' && stampTime(s, w) && exists(w);
}

// Whether any reading of the local time lies in the window; a time that the
// zone skips has none.
bool inWindow(const When& w, const Window& window) {
    for (long long t : readingsOf(w))
        if (t >= window.from && t <= window.to)
            return true;
    return false;
}

bool stampInWindow(const std::string& stamp, const Window& window) {
    When w;
    return window.present && readStampText(stamp, w) && inWindow(w, window);
}

// A session of the node as the connections see it: one whose address line
// names the node by its first word, or with a window, by a later one.
struct NodeSession {
    size_t labelEnd;
    std::string addressStamp; // its address line's first 22 characters, where the label ends after them
    std::string timeStamp;    // the stamp after its time label, where a good time entry gave one
};

const std::string connectionTexts[] = {"CONNECT ", "Using log file "};

// The node's first session with a stamp in the window, by its address
// line's or its time entry's, and whether by its address line's; the
// sessions' count where none is.
size_t firstInWindow(const std::vector<NodeSession>& sessions, const Window& window,
                     bool& byAddress) {
    size_t first = 0;
    for (; first < sessions.size(); first++) {
        byAddress = stampInWindow(sessions[first].addressStamp, window);
        if (byAddress || stampInWindow(sessions[first].timeStamp, window))
            break;
    }
    return first;
}

// Whether the node's sessions with a stamp in the window came over one
// connection: none of the lines that begin one, `connections`, lies between
// the address label of the first such session, `first`, and that of the
// node's last session. The first one in the window by its time entry alone
// must have an address line within a day before the window, or one whose
// stamp cannot be read.
bool overOneConnection(const std::vector<NodeSession>& sessions,
                       const std::vector<size_t>& connections, const Window& window, size_t first,
                       bool byAddress) {
    if (first + 1 >= sessions.size())
        return true;
    When w;
    if (!byAddress && readStampText(sessions[first].addressStamp, w) &&
        asUtc(w) < window.from - 86400)
        return false;
    for (size_t c : connections)
        if (c >= sessions[first].labelEnd && c < sessions.back().labelEnd)
            return false;
    return true;
}

} // namespace

ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout, const Window& window) {
    ScanResult result = {"", noSession, 0, false, false, true, false, ""};
    const std::string text = dosText(log);
    const std::vector<size_t> starts = lineStarts(text);
    const char* recorded = window.present ? window.recorded : "";
    Waiting waiting = forNothing;
    int sessionDiff = 0;
    std::string sessionStamp;
    bool sessionListsRecorded = false;
    bool ownMailer = false, saidChecked = false, saidNoPassword = false, saidRefusal = false;
    int addressMatched = 0, timeMatched = 0, mailerMatched = 0;
    std::vector<NodeSession> sessions;
    std::vector<size_t> connections;
    size_t sessionReport = 0; // where the report of the node's latest session begins

    auto ended = [&]() {
        bool byAddress = false;
        size_t first = firstInWindow(sessions, window, byAddress);
        result.inWindow = first < sessions.size();
        result.oneConnection = overOneConnection(sessions, connections, window, first, byAddress);
        if (result.last != noSession)
            result.lastLines = result.report.substr(sessionReport, sizeof ScanOutcome().lastLines);
        return result;
    };

    // The node's session with a time ends: does it count?
    auto endSession = [&]() {
        if (waiting != forVerdicts)
            return;
        if (saidRefusal || (!saidNoPassword && !saidChecked)) {
            result.report += "\n* Session not accepted by the mailer, skipped\n";
        } else if (saidNoPassword) {
            result.report += "\n* Session not password-protected, skipped\n";
        } else {
            result.last = timed;
            result.diff = sessionDiff;
            result.listsRecorded = sessionListsRecorded;
            result.lastInWindow = stampInWindow(sessionStamp, window);
        }
        waiting = forNothing;
    };

    size_t at = 0;
    while (at < text.size()) {
        // A line's text that begins a connection, where it is not read as
        // part of an entry.
        if (at - starts[at] == stampWidth)
            for (const std::string& c : connectionTexts)
                if (text.compare(at, c.size(), c) == 0)
                    connections.push_back(at);
        if (waiting == forVerdicts && at - starts[at] == stampWidth) {
            Said said = saysNothing;
            for (const auto& p : sayings)
                if (text.compare(at, p.text.size(), p.text) == 0)
                    said = p.said;
            saidChecked = saidChecked || said == saysChecked;
            saidNoPassword = saidNoPassword || said == saysNoPassword;
            saidRefusal = saidRefusal || said == saysRefused;
            // The phrase's characters are read on like any others: a label
            // may begin inside it, "Unauthorized AKAddress :" say.
        }
        unsigned char c = static_cast<unsigned char>(text[at++]);
        addressMatched = matchStep(addressMatched, addressLabel, c);
        if (addressMatched == static_cast<int>(addressLabel.size())) {
            addressMatched = 0;
            if (!firstFieldOfLine(text, starts, at - addressLabel.size()))
                continue;
            endSession();
            timeMatched = mailerMatched = 0;
            size_t labelEnd = at;
            size_t start = starts[at - addressLabel.size()];
            std::string stamp = labelEnd - start >= 22 ? text.substr(start, 22) : "";
            // The separator, the first word, and with a window the line's
            // other words, split by spaces.
            std::vector<std::string> words(1);
            char separator = '\0', after = '\0';
            if (at < text.size()) {
                separator = text[at++];
                while (at < text.size()) {
                    after = text[at++];
                    if (after == ' ' || after == '\n')
                        break;
                    words[0] += after;
                }
            }
            if (window.present && separator != '\n' && after == ' ') {
                words.emplace_back();
                while (at < text.size()) {
                    char t = text[at++];
                    if (t == '\n')
                        break;
                    if (t == ' ')
                        words.emplace_back();
                    else
                        words.back() += t;
                }
            }
            bool namesNode = false, namesRecorded = false;
            for (size_t i = 1; i < words.size(); i++)
                namesNode = namesNode || isAddress(words[i], first) || isAddress(words[i], second);
            for (const std::string& word : words)
                namesRecorded = namesRecorded || isAddress(word, recorded);
            if (isAddress(words[0], first) || isAddress(words[0], second)) {
                waiting = forTime;
                result.last = noTime;
                result.diff = 0;
                result.listsRecorded = false;
                result.lastInWindow = false;
                sessionListsRecorded = namesRecorded;
                sessionReport = result.report.size();
                ownMailer = saidChecked = saidNoPassword = saidRefusal = false;
                sessions.push_back({labelEnd, stamp, ""});
            } else {
                waiting = forNothing;
                if (result.last == timed) {
                    result.last = laterSession;
                    result.diff = 0;
                    result.listsRecorded = false;
                    result.lastInWindow = false;
                }
                if (namesNode)
                    sessions.push_back({labelEnd, stamp, ""});
            }
            continue;
        }
        if (waiting != forTime)
            continue;
        mailerMatched = matchStep(mailerMatched, mailerLabel, c);
        if (mailerMatched == static_cast<int>(mailerLabel.size())) {
            mailerMatched = timeMatched = 0;
            if (firstFieldOfLine(text, starts, at - mailerLabel.size()) &&
                text.compare(at, 7, " Argus/") == 0)
                ownMailer = true;
            continue;
        }
        timeMatched = matchStep(timeMatched, timeLabel, c);
        if (timeMatched < static_cast<int>(timeLabel.size()))
            continue;
        timeMatched = 0;
        if (!firstFieldOfLine(text, starts, at - timeLabel.size()))
            continue;
        addressMatched = mailerMatched = 0;
        Entry e = timeEntry(text, at, layout, ownMailer, window);
        if (e.kind == Entry::cut)
            return ended(); // the session gave no time
        at = e.end;
        if (e.kind == Entry::bad) {
            result.report += "\n* Bad time entry, skipped\n";
            waiting = forNothing;
            continue;
        }
        sessions.back().timeStamp = e.stamp;
        sessionDiff = e.diff;
        sessionStamp = e.stamp;
        waiting = forVerdicts;
        char lines[160];
        snprintf(lines, sizeof lines,
                 "\nremote time %d:%d:%d\n local time %d:%d:%d\n  diff time %d sec\n", e.hh1, e.mm1,
                 e.ss1, e.hh2, e.mm2, e.ss2, e.diff);
        result.report += lines;
    }
    endSession();
    return ended();
}

std::vector<long long> referenceReadings(long long wall) {
    // The date of `wall`, from 1970 on, counted a year and a month at a time.
    long long days = wall / 86400, seconds = wall % 86400;
    When w = {1970, 1, 1, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
              static_cast<int>(seconds % 60)};
    for (; days >= (daysIn(w.year, 2) == 29 ? 366 : 365); w.year++)
        days -= daysIn(w.year, 2) == 29 ? 366 : 365;
    for (; days >= daysIn(w.year, w.month); w.month++)
        days -= daysIn(w.year, w.month);
    w.day += static_cast<int>(days);
    return readingsOf(w);
}

bool referenceStampWall(const std::string& line, long long& wall) {
    When w;
    if (!readStampText(line.substr(0, 22), w))
        return false;
    wall = asUtc(w);
    return true;
}
