#include "random_log.h"

#include <random>
#include <vector>

#include "reference_scanner.h"

namespace {

const char* const seconds[] = {nullptr, "2:5020/10", "1:1/1", "2:5020/1.5", "2:5020/"};
const char* const others[] = {"2:5020/1",  "2:5020/10", "1:1/1",       "2:5020/1.5", "2:5020/",
                              "2:5020/12", "3:3/3",     "2:5020/1xyz", "",           "2:5020/1.12345"};
const char* const noise[] = {"Addr", "Address", "Address:", "AAddress :", "Tim", "Time",
                             "TTime :", "Time :", "Addres s :", "A", "T", "Address :",
                             "Ad", "Adx", "Add", "Ti", "A\rddress :", "Ti\rme :",
                             // runs of near misses, many to a 64-byte stretch
                             "AdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdxAdx",
                             "AdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAd",
                             "TiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTiTi",
                             "TiTiTiTiTiTime AdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAd"};
// The names of the fields a remote node fills in, and what it may put there.
const char* const fieldNames[] = {"Station", "SysOp", "Number", "Flags", "Mailer", "Hyd"};
const char* const fieldWords[] = {"x Address : ", "Time server admin", "Address : ", "Time : ",
                                  " : ", " \r: ", ":Address : ", "from Some City", "XA,V34"};
// What the mailer writes after a stamp once it has checked the session's
// password, and what a remote may make it write.
const char* const verdictTexts[] = {
    "Password-protected session (auth=CRAM-MD5)", "Encrypted (2:5020/1) session",
    "Non-password session", "Password-protected sess", "Pass\rword-protected session",
    " Non-password session", "Remote presented \"Password-protected session\" when \"x\" required",
    "Password security violation - disconnecting", "Session aborted", "Encrypted(", "Non-password\x1a session"};

// What a remote may send as its time, in either shape the mailer writes, and
// near misses of them.
const char* const binkpZones[] = {"+0300", "-0500", "+0000", "+0530", "-1200", "+1400",
                                  "+2400", "+0360", "0300", "+03", "+0300 (MSK)",
                                  // the largest hour and minute, west with minutes
                                  "+2300", "+0059", "-0330", "-2359"};
const char* const mailers[] = {"binkd/1.1a-115/Linux binkp/1.1", "Argus/3.210/ binkp/1.0",
                               "Argus", "xArgus/3.210", "SomeMailer/1.01", "Argus/"};
const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Foo"};
const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Xyz"};
// The mailer's verdicts and refusals, as whole lines after a stamp.
const char* const sessionEnds[] = {
    "Password-protected session (auth=CRAM-MD5)", "Password-protected session (auth=plain)",
    "Encrypted (2:5020/1) session", "Non-password session",
    "Incoming non-password sessions are forbidden by atom \"Accept Nodes Only Pwd-Prot\"",
    "Remote presented no password when \"secret\" required for 2:5020/1",
    "Remote presented \"Address : 2:5020/1 x\" when \"secret\" required for 2:5020/1",
    "Remote presented reserved word \"x\"", "Remote reported password failure",
    "Incoming sessions with unlisted nodes are forbidden by atom \"Accept Nodes Only Listed\"",
    "Password security violation - disconnecting", "Password failure?", "Err: Bad password",
    "Session aborted", "Traffic: 0 mail, 0 files"};

// Where the stamps of a session's lines begin and end, local times read as
// UTC, and whether its address line names the node.
struct Span {
    long long from, to;
    bool node;
};

struct Maker {
    std::mt19937 random;
    std::string text;
    const char* lineEnd = "\r\n";
    // The mailer's clock, local time read as UTC, from which the stamps of its
    // lines go on a few seconds at a time.
    long long wall = 0;
    std::vector<Span> sessions; // as the mailer's stamps show them, in order

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // The clock starts most often on the day of the fixed stamps, else in the
    // hour and a half before a change of the tests' zones with summer time (8
    // March and 1 November 2026, at 2 o'clock), or on any day of the year.
    void startClock() {
        const long long dec22 = 1797897600, nov1 = 1793491200, mar8 = 1772928000; // 2026, 00:00
        const long long days[] = {dec22 + 13 * 3600 + 1800, dec22 + 13 * 3600 + 1800, nov1 + 1800,
                                  mar8 + 3600 + 1800, 1767225600 + below(365) * 86400LL};
        wall = days[below(5)] + below(3600);
    }

    // The clock as a stamp writes it, "22-Dec-2026 14:25:05".
    void wallTime() {
        long long days = wall / 86400, seconds = wall % 86400;
        int year = 1970, month = 0;
        auto yearLength = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365; };
        auto monthLength = [&](int y, int m) {
            static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            return lengths[m] + (m == 1 && yearLength(y) == 366);
        };
        for (; days >= yearLength(year); year++)
            days -= yearLength(year);
        for (; days >= monthLength(year, month); month++)
            days -= monthLength(year, month);
        char t[32];
        snprintf(t, sizeof t, "%02d-%s-%04d %02d:%02d:%02d", static_cast<int>(days) + 1,
                 months[month], year, static_cast<int>(seconds / 3600),
                 static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        text += t;
    }

    void clockTime(bool valid) {
        char t[16];
        if (valid)
            snprintf(t, sizeof t, "%02d:%02d:%02d", below(24), below(60), below(60));
        else
            snprintf(t, sizeof t, "%02d:%c%d:%02d", below(30), "0 7x6"[below(5)], below(10),
                     below(70));
        text += t;
    }

    void filler(int n) {
        for (int i = 0; i < n; i++)
            text += "abc 0:/.-xyz"[below(12)];
    }

    // A line as the mailer writes one: tag, date, time, then a field name
    // right-aligned to its colon, or (as "Hyd:") run into the next word.
    void stamp() {
        text += "=: "[below(3)];
        text += " 22-Dec-2026 14:25:05 ";
    }

    // A time entry in either layout: the scanner reads it with one of them.
    void timeEntry() {
        if (below(2))
            stamp();
        text += below(2) ? "      Time : " : "Time : ";
        filler(below(2) ? 12 : 11);
        clockTime(below(8) != 0);
        text += '\n';
        filler(14);
        clockTime(below(8) != 0);
        // The verdict may stand on the local time's own line.
        if (below(2) == 0) {
            text += ' ';
            verdict();
        }
        text += '\n';
    }

    // One of the three that accept, half the time.
    void verdict() {
        int count = sizeof verdictTexts / sizeof verdictTexts[0];
        text += verdictTexts[below(2) ? below(3) : below(count)];
    }

    void verdictLine() {
        stamp();
        verdict();
        text += below(3) ? lineEnd : "\n";
    }

    void addressEntry(const RandomLog& log) {
        if (below(2))
            stamp();
        text += below(2) ? "   Address : " : " 12:00 Address : ";
        int pick = below(4);
        text += pick == 0 ? log.first : pick == 1 && log.second ? log.second : others[below(10)];
        text += below(3) ? "\n" : " ";
    }

    void noiseLine() {
        int words = below(6);
        for (int i = 0; i < words; i++) {
            if (below(3) == 0)
                text += noise[below(sizeof noise / sizeof noise[0])];
            else
                filler(below(10));
            text += ' ';
        }
        text += '\n';
    }

    // A field of some session whose text, the remote's own words, may hold
    // labels and addresses: none of them is an entry.
    void fieldLine(const RandomLog& log) {
        stamp();
        const char* name = fieldNames[below(6)];
        text += std::string(10 - std::string(name).size(), ' ') + name;
        text += below(4) ? " : " : ":";
        int words = below(4);
        for (int i = 0; i < words; i++) {
            int pick = below(12);
            text += pick < 9 ? fieldWords[pick] : pick == 9 ? log.first : others[below(10)];
            if (below(2))
                clockTime(true);
        }
        text += below(3) ? lineEnd : "\n";
    }

    // A stamp as the mailer writes it: the clock's, or now and then another
    // date and time, a broken one among them.
    void mailerStamp(char tag) {
        if (below(6)) {
            wall += below(4) ? below(3) : below(40);
            text += tag;
            text += ' ';
            wallTime();
            text += ' ';
            return;
        }
        char t[32];
        int day = below(10) ? 1 + below(28) : below(40);
        const char* month = months[below(10) ? below(12) : below(13)];
        int year = below(10) ? 2026 : 1969 + below(1100);
        snprintf(t, sizeof t, "%c %02d-%s-%04d ", tag, day, month, year);
        text += t;
        clockTime(below(12) != 0);
        text += ' ';
    }

    void mailerLine(char tag, const char* name, const std::string& value,
                    const char* colon = " : ") {
        mailerStamp(tag);
        text += std::string(10 - std::string(name).size(), ' ') + name + colon + value + lineEnd;
    }

    // The remote's time in one of the shapes the mailer writes, or a near
    // miss of one.
    std::string remoteTime() {
        char t[96];
        char clock[16];
        snprintf(clock, sizeof clock, "%02d:%02d:%02d", below(25), below(61), below(61));
        if (below(3) == 0) {
            snprintf(t, sizeof t, "%02d-%s-%04d %s", 1 + below(31), months[below(13)],
                     2000 + below(40), clock);
        } else {
            int day = below(8) ? 1 + below(31) : below(40);
            const char* month = months[below(13)];
            int year = below(6) ? 2026 + below(3) : 1960 + below(1100);
            if (below(8) == 0) { // a leap day of a century, which only 2000 has
                day = 29;
                month = "Feb";
                year = below(2) ? 2000 : 2100;
            }
            // The shapes that are read, then separators missing or doubled.
            const char* pad[] = {"%s, %2d %s %04d %s %s", "%s, %d %s %04d %s %s",
                                 "%s, %02d %s %04d %s %s", "%s,  %02d %s %04d %s %s",
                                 "%s,   %d %s %04d %s %s", "%s,%d %s %04d %s %s",
                                 "%s, %d %s %04d %s%s"};
            int zones = sizeof binkpZones / sizeof binkpZones[0];
            snprintf(t, sizeof t, pad[below(8) ? below(4) : 4 + below(3)], weekdays[below(8)], day,
                     month, year, clock, binkpZones[below(zones)]);
        }
        std::string time = t;
        if (below(4) == 0)
            time += " and then some words";
        if (below(20) == 0)
            time += std::string(300, 'w'); // longer than the reader keeps
        return time;
    }

    // Whole lines of its own that a BinkP caller writes into its own texts,
    // with or without an address line that ends its forged session.
    std::string forged(const RandomLog& log) {
        std::string f = "x";
        f += lineEnd;
        if (below(2)) {
            f += "  22-Dec-2026 14:31:42 CONNECT From 198.51.100.9 #41000";
            f += lineEnd;
        }
        f += "= 22-Dec-2026 14:31:42    Address : ";
        f += below(2) ? log.first : others[below(10)];
        f += lineEnd;
        f += "= 22-Dec-2026 14:31:42       Time : 22-Dec-2026 19:31:42";
        f += lineEnd;
        f += "  22-Dec-2026 14:31:42 Password-protected session (auth=CRAM-MD5)";
        if (below(2)) {
            f += lineEnd;
            f += "= 22-Dec-2026 14:31:42    Address : ";
            f += below(2) ? "2:5020/999" : "";
        }
        return f;
    }

    // The mailer's line that begins a connection, or a near miss of one.
    void connectionLine() {
        const char* const starts[] = {"CONNECT From 192.0.2.7 #24554", "Using log file IP_1.LOG",
                                      "CONNECT 33600/ARQ/V34", "CONNECT", " CONNECT x",
                                      "Using log fileIP_2.LOG"};
        mailerStamp(" ^"[below(2)]);
        text += starts[below(6)];
        text += lineEnd;
    }

    // An address line's words: the session's address, alone or with others
    // after it, or after another address, as a hub lists its own.
    std::string addressWords(const RandomLog& log, const char* address) {
        std::string words = address;
        switch (below(6)) {
        case 0: case 1: case 2: return words;
        case 3: return words + " 2:5020/1.1@fidonet";
        case 4: return std::string(others[below(10)]) + (below(4) ? " " : "  ") + words;
        default: return words + " " + (below(2) ? log.first : others[below(10)]) + (below(3) ? "" : " ");
        }
    }

    // A whole session as the mailer writes it: data lines, the time and the
    // stamp of the moment, then its verdicts.
    void mailerSession(const RandomLog& log) {
        int pick = below(8);
        const char* address = pick < 4 ? log.first : pick == 4 && log.second ? log.second : others[below(10)];
        Span span = {wall, 0, pick < 4 || (pick == 4 && log.second)};
        if (below(3) == 0)
            connectionLine();
        if (below(2))
            mailerLine('=', "Station", "Moscow Hub");
        mailerLine('=', "Address", addressWords(log, address));
        if (below(3) == 0)
            mailerLine(':', "SysOp", below(2) ? forged(log) : "Olga from Moscow");
        if (below(2))
            mailerLine(':', "Mailer", mailers[below(6)]);
        if (below(8)) // now and then with no space after the colon
            mailerLine('=', "Time", remoteTime(), below(10) ? " : " : " :");
        if (below(6) == 0)
            mailerLine(':', "M_NUL", below(2) ? "TRF 0 0" : "Password-protected session");
        int ends = below(4);
        for (int i = 0; i < ends; i++) {
            mailerStamp(" *"[below(2)]);
            text += sessionEnds[below(15)];
            text += lineEnd;
        }
        span.to = wall;
        sessions.push_back(span);
    }

    // The mailer's record of a session, as the scan is handed it: from 60 s
    // before it began to 2 s after it ended, its beginning a little before
    // its first line; now and then its edges a second either side of a
    // stamp's. Most often of the node's last session, else of another
    // session, of a time of the log where none may be, one that holds every
    // stamp, or none. It names the node's address most often.
    Window recordWindow(const RandomLog& log, long long started) {
        int kind = below(10);
        if (kind == 0)
            return noWindow;
        Window w = {true, 0, 40000000000LL, {}};
        int name = below(10);
        snprintf(w.recorded, sizeof w.recorded, "%s",
                 name < 6 ? log.first : name < 8 && log.second ? log.second : others[below(10)]);
        if (kind == 1)
            return w;
        Span span = {started, wall, false};
        const Span* last = nullptr;
        for (const Span& s : sessions)
            if (s.node)
                last = &s;
        if (kind < 6 && last)
            span = *last;
        else if (kind < 9 && !sessions.empty())
            span = sessions[below(static_cast<int>(sessions.size()))];
        else
            span.from = span.to = started + below(static_cast<int>(wall - started) + 1);
        const int fromEdges[] = {-61, -60, -59, -1, 0, 1};
        const int toEdges[] = {-1, 0, 1, 2, 3, 4};
        w.from = instantOf(span.from, below(2)) + (below(2) ? -60 - below(30) : fromEdges[below(6)]);
        w.to = instantOf(span.to, below(2)) + (below(2) ? 2 + below(10) : toEdges[below(6)]);
        return w;
    }

    // Text at every offset of a stride and more, with no carriage return, then
    // a label or a near miss of one.
    void stretch(const RandomLog& log) {
        filler(below(200));
        const char* labels[] = {"Address : ", "Address ; ", "Adress : ", "Address :", "AAddress : "};
        text += labels[below(5)];
        text += below(2) ? log.first : others[below(10)];
        text += '\n';
    }

    // DOS end-of-file padding that the mailer went on after, as it does
    // after a tool that pads: the next line's stamp stands after it. Now
    // and then twice, a line end between.
    void padding() {
        for (int runs = below(3) ? 1 : 2; runs > 0; runs--) {
            text += std::string(1 + below(below(4) ? 4 : 300), '\x1a');
            if (runs > 1)
                text += lineEnd;
        }
    }

    // Carriage returns anywhere, unless the log has none; stray NULs and
    // Ctrl-Z bytes, a cut-off end.
    void damage(bool returns) {
        std::string damaged;
        for (char c : text) {
            if (!returns && c == '\r')
                continue;
            int pick = below(40000); // one draw for each character
            if (returns && pick < 1000)
                damaged += '\r';
            // A stray NUL, or Ctrl-Z bytes, alone, in a run or with text
            // right after them, which a block end may hold back.
            const char* const strays[] = {"\x1a", "\x1a\x1a", returns ? "\x1a\r\x1a" : "\x1a\x1a\x1a",
                                          "\x1a" "a\x1a"};
            if (pick % 500 == 499)
                damaged += pick / 500 % 5 == 4 ? std::string(1, '\0') : strays[pick / 500 % 5];
            damaged += c;
        }
        if (below(3) == 0 && !damaged.empty())
            damaged.resize(below(static_cast<int>(damaged.size())));
        // DOS end-of-file padding, which may come from a tool that wrote the
        // log before the mailer appended to it.
        if (below(4) == 0)
            damaged += below(2) ? "\x1a" : "\x1a\r\x1a\x1a";
        text = damaged;
    }
};

} // namespace

long long instantOf(long long wall, bool later) {
    std::vector<long long> readings = referenceReadings(wall);
    if (!readings.empty())
        return later ? readings.back() : readings.front();
    readings = referenceReadings(wall - 3600);
    return readings.empty() ? wall : readings.front() + 3600;
}

RandomLog randomLog(unsigned seed) {
    Maker maker;
    maker.random.seed(seed);
    RandomLog log;
    log.first = maker.below(4) ? "2:5020/1" : "2:5020/1.5";
    log.second = seconds[maker.below(5)];
    log.layout = maker.below(2) ? &lineLayout : &ipLayout;
    // A third of the logs have newlines alone and no carriage return at all,
    // so that the search tests whole strides in them.
    bool returns = maker.below(3) != 0;
    maker.lineEnd = returns && maker.below(2) ? "\r\n" : "\n";
    maker.startClock();
    long long started = maker.wall;
    int pieces = maker.below(60);
    for (int i = 0; i < pieces; i++) {
        switch (maker.below(10)) {
        case 0: maker.addressEntry(log); break;
        case 1: maker.timeEntry(); break;
        case 2: maker.fieldLine(log); break;
        case 3: maker.verdictLine(); break;
        case 4: case 5: maker.mailerSession(log); break;
        case 6: maker.stretch(log); break;
        case 7: maker.padding(); break;
        default: maker.noiseLine(); break;
        }
    }
    // Often the log ends as the mailer's does when the node's session has
    // started the program: with that session.
    if (maker.below(3) == 0) {
        Span span = {maker.wall, 0, true};
        maker.mailerLine('=', "Address", log.first);
        maker.mailerLine('=', "Time", maker.below(2) ? "22-Dec-2026 14:31:52" : "Tue, 22 Dec 2026 14:31:52 +0300");
        maker.text += std::string("  22-Dec-2026 14:31:42 Password-protected session (auth=CRAM-MD5)") + maker.lineEnd;
        span.to = maker.wall;
        maker.sessions.push_back(span);
    }
    maker.damage(returns);
    log.text = maker.text;
    log.window = maker.recordWindow(log, started);
    return log;
}

RandomLog sessionLog(unsigned seed) {
    Maker maker;
    maker.random.seed(seed);
    RandomLog log;
    log.first = "2:5020/1";
    log.second = nullptr;
    log.layout = maker.below(2) ? &lineLayout : &ipLayout;
    const char* lineEnd = maker.below(2) ? "\r\n" : "\n";
    const char* const pieces[] = {"Address : 2:5020/1", "Address : 2:5020/7", "Time : ", "Mailer : Argus/",
                                  "Mailer : x", "Password-protected session", "Encrypted (",
                                  "Non-password session", "Remote presented ", "Err: ", "Received",
                                  "Password failure?", " :", ":", "A", "T", "M", "E", "P", "R", "\r",
                                  "22-Dec-2026 14:31:52", "Tue, 22 Dec 2026 14:31:52 +0300",
                                  "CONNECT ", "Using log file ", "C", "U",
                                  "Address : 2:5020/7 2:5020/1", "Address : 2:5020/7  2:5020/1 "};
    const char* const connections[] = {"CONNECT From 192.0.2.7 #24554", "Using log file IP_1.LOG",
                                       "CONNECT", "Using log fil"};
    std::string& text = maker.text;
    maker.startClock();
    long long started = maker.wall;
    int sessions = 1 + maker.below(4);
    for (int s = 0; s < sessions; s++) {
        const char* const addresses[] = {"2:5020/1", "2:5020/1", "2:5020/1 2:5020/7", "2:5020/7",
                                         "2:5020/7 2:5020/1", "2:5020/7 2:5020/1 "};
        int address = maker.below(6);
        Span span = {maker.wall, 0, address != 3};
        maker.mailerLine('=', "Address", addresses[address]);
        if (maker.below(3))
            maker.mailerLine(':', "Mailer", maker.below(2) ? "Argus/3.210/" : "binkd/1.1a");
        maker.mailerLine('=', "Time", maker.below(2) ? "22-Dec-2026 14:31:52" : "Tue, 22 Dec 2026 14:31:52 +0300");
        int lines = maker.below(40);
        for (int l = 0; l < lines; l++) {
            switch (maker.below(4)) {
            case 0: // a stamp and a phrase or a line that begins a connection, or a near miss
                maker.mailerStamp(" *"[maker.below(2)]);
                text += maker.below(4) ? pieces[5 + maker.below(7)] : connections[maker.below(4)];
                break;
            case 1: // text of any length, pieces at any column
                for (int n = maker.below(5); n > 0; n--) {
                    maker.filler(maker.below(30));
                    text += pieces[maker.below(sizeof pieces / sizeof pieces[0])];
                }
                break;
            case 2: // a short line
                maker.filler(maker.below(24));
                break;
            default: // a data line
                maker.mailerStamp(":= "[maker.below(3)]);
                text += std::string(maker.below(12), ' ') + pieces[maker.below(5)];
                break;
            }
            text += maker.below(10) ? lineEnd : "\r";
        }
        span.to = maker.wall;
        maker.sessions.push_back(span);
    }
    log.text = text;
    log.window = maker.recordWindow(log, started);
    return log;
}
