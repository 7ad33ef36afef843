// Writes a realistic session log of about the given size to standard output:
// the mailer's line shape with CRLF line ends, sessions with hundreds of
// nodes, each accepted by the mailer, a few sessions of 2:5020/1, the last of
// them at the very end with equal clocks, so that a run over the log never
// has anything to set.
//
//   genlog BYTES [line|ip]
//   genlog BYTES line|ip PERCENT
//                           sessions in the exact shape the mailer writes
//                           (outgoing EMSI ones for line; for ip, incoming
//                           BinkP ones from the connection's lines on, with
//                           binkd's time in its zone, the stamps read in the
//                           zone of the run; verdicts, now and then a
//                           refused one, 2 to 12 traffic lines), PERCENT of
//                           them the node's
//   genlog records COUNT START [BEFORE]
//                           a session record (binary_log) of BEFORE
//                           sessions of other nodes (none by default), an
//                           authenticated session of 2:5020/1 from START
//                           (seconds since 1970) for 60 seconds, then COUNT
//                           sessions of other nodes
//   genlog BYTES adx|ad|addrx|address
//                           lines of "AdxAdx...", "AdAd...", "AddrxAddrx..."
//                           or "AddressAddress...", 62 characters and CRLF:
//                           text that looks like the start of a label
//                           everywhere and holds none; then the node's last
//                           session
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static unsigned long long state = 88172645463325252ull;

static unsigned next(unsigned n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<unsigned>(state % n);
}

static const char* const cities[] = {"Moscow", "Tver", "Kaluga", "Tula", "Ryazan", "Vladimir",
                                     "Kostroma", "Yaroslavl", "Smolensk", "Bryansk"};
static const char* const sysops[] = {"Ivan Petrov", "Olga Smirnova", "Sergey Ivanov",
                                     "Anna Kuznetsova", "Pavel Sokolov", "Elena Popova"};
static const char* const files[] = {"NODEDIFF.A54", "FIDONEWS.ZIP", "SEGMENT.ARC", "PKT00012.PKT",
                                    "ECHOLIST.RAR", "FILES.BBS"};

static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The date that `day` days after 22 Dec 2026 falls on, as a stamp writes it
// (`date`, 16 bytes), and as BinkP's time does, with its weekday (32 bytes).
static void dateOf(int day, char* date, char* weekday) {
    time_t t = static_cast<time_t>(1797897600LL + 86400LL * day); // 22-Dec-2026 00:00 UTC
    struct tm tm;
    gmtime_r(&t, &tm);
    snprintf(date, 16, "%02d-%s-%04d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900);
    snprintf(weekday, 32, "%s, %02d %s %04d", weekdays[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
             tm.tm_year + 1900);
}

struct Writer {
    bool ip;
    long long written = 0;
    int seconds = 0; // time of day of the next line
    int day = 0;     // of the next line, from 22 Dec 2026 on
    char date[16] = "22-Dec-2026";
    char binkpDate[32] = "Tue, 22 Dec 2026";

    void line(const char* format, ...) {
        char text[256];
        va_list args;
        va_start(args, format);
        int n = vsnprintf(text, sizeof text, format, args);
        va_end(args);
        fwrite(text, 1, n, stdout);
        fwrite("\r\n", 1, 2, stdout);
        written += n + 2;
    }

    // The time of the next line's stamp.
    const char* stamp(char* text) {
        seconds += next(40);
        if (seconds >= 86400) {
            // A stamp shows the day it was written on, as the mailer's do.
            seconds -= 86400;
            dateOf(++day, date, binkpDate);
        }
        snprintf(text, 16, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return text;
    }

    void session(const char* address, int skew) {
        char t[16], remote[16], local[16];
        line("  %s %s Calling %s (%s)", date, stamp(t), address, cities[next(10)]);
        line("  %s %s Connect 33600/ARQ/V34/LAPM/V42BIS", date, stamp(t));
        stamp(local);
        line("= %s %s    Station : %s Station", date, local, cities[next(10)]);
        line("= %s %s    Address : %s %s.1@fidonet", date, local, address, address);
        line(": %s %s      SysOp : %s from %s", date, local, sysops[next(6)], cities[next(10)]);
        line(": %s %s     Mailer : SomeMailer/1.01", date, local);
        int r = ((seconds + skew) % 86400 + 86400) % 86400;
        snprintf(remote, sizeof remote, "%02d:%02d:%02d", r / 3600, r / 60 % 60, r % 60);
        if (ip)
            line("= %s %s       Time : Tue 22 Dec %s", date, local, remote);
        else
            line("= %s %s       Time : %s %s", date, local, date, remote);
        line("  %s %s Traffic: %u mail, %u files", date, local, next(9), next(9));
        line("* %s %s Password-protected session (auth=CRAM-MD5)", date, local);
        int transfers = next(6);
        for (int i = 0; i < transfers; i++)
            line(next(2) ? "  %s %s Sent %s" : "  %s %s Received %s", date, stamp(t), files[next(6)]);
        line("  %s %s Session completed", date, stamp(t));
    }

    // The instant that the next line's stamp shows, in the zone of the run.
    long long instantOf(int atSeconds) const {
        struct tm tm = {};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 11;
        tm.tm_mday = 22 + day;
        tm.tm_hour = atSeconds / 3600;
        tm.tm_min = atSeconds / 60 % 60;
        tm.tm_sec = atSeconds % 60;
        tm.tm_isdst = -1;
        return static_cast<long long>(mktime(&tm));
    }

    // A session as the mailer writes it today, from 22 Dec 2026 on: on a
    // modem line an outgoing EMSI one, on an IP line an incoming BinkP one
    // from a binkd in Moscow's zone, which writes its day padded by a space.
    void mailerSession(const char* address, int skew, bool refused) {
        char t[16], remote[48], local[16];
        if (ip) {
            line("  %s %s Using log file IP_1.LOG", date, stamp(t));
            line("^ %s %s CONNECT From 192.0.2.%u #%u", date, t, 1 + next(250), 1024 + next(60000));
            line("  %s %s      M_NUL : OPT CRAM-MD5-%08x%08x", date, stamp(t), next(1u << 31), next(1u << 31));
        } else {
            line("  %s %s Calling %s (%s)", date, stamp(t), address, cities[next(10)]);
            line("  %s %s Connect 33600/ARQ/V34/LAPM/V42BIS", date, stamp(t));
        }
        stamp(local);
        line("= %s %s    Station : %s Station", date, local, cities[next(10)]);
        line("= %s %s    Address : %s %s.1", date, local, address, address);
        line(": %s %s      SysOp : %s from %s", date, local, sysops[next(6)], cities[next(10)]);
        line(": %s %s     Number : 7-095-123-45-67", date, local);
        line(": %s %s      Flags : XA,V34,CM,IBN", date, local);
        line(ip ? ": %s %s     Mailer : binkd/1.1a-115/Linux binkp/1.1" : ": %s %s     Mailer : SomeMailer/1.01", date, local);
        if (ip) {
            time_t r = static_cast<time_t>(instantOf(seconds) + skew + 3 * 3600);
            struct tm tm;
            gmtime_r(&r, &tm);
            snprintf(remote, sizeof remote, "%s, %2d %s %04d %02d:%02d:%02d +0300", weekdays[tm.tm_wday],
                     tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
            line("= %s %s       Time : %s", date, local, remote);
            line("  %s %s Remote has %ub of mail and %ub of files for us", date, local, next(90000), next(900000));
        } else {
            int r = ((seconds + skew) % 86400 + 86400) % 86400;
            snprintf(remote, sizeof remote, "%02d:%02d:%02d", r / 3600, r / 60 % 60, r % 60);
            line("= %s %s       Time : %s %s", date, local, date, remote);
            line("  %s %s Traffic: %u mail, %u files", date, local, next(9), next(9));
        }
        if (refused) {
            line("* %s %s Remote presented no password when \"secret\" required for %s", date, local, address);
            line("* %s %s Password security violation - disconnecting", date, local);
        } else {
            line("  %s %s Password-protected session (auth=CRAM-MD5)", date, local);
        }
        int transfers = 2 + next(11);
        for (int i = 0; i < transfers; i++)
            line(next(2) ? "  %s %s Sent %s, %u bytes" : "  %s %s Received '%s', %u bytes", date,
                 stamp(t), files[next(6)], 1000 + next(90000));
        if (!ip) {
            line("  %s %s Session completed", date, stamp(t));
            return;
        }
        line("  %s %s Session completed successfully", date, stamp(t));
        if (strcmp(address, "2:5020/1") == 0) {
            const char* command = "C:\\KORVAN\\KORVANIP.EXE C:\\ARGUS\\LOG\\IP_1.LOG 2:5020/1";
            unsigned pid = 0x100 + next(0xF000);
            line("  %s %s Executing program \"%s\" (PID=%x)", date, t, command, pid);
            line("  %s %s Process \"%s\" (PID=%x) is leaving in background", date, t, command, pid);
        }
        line("  %s %s End", date, t);
    }

    void noise() {
        char t[16];
        switch (next(3)) {
        case 0: line("  %s %s Busy", date, stamp(t)); break;
        case 1: line("  %s %s No carrier", date, stamp(t)); break;
        default: line("  %s %s Ringing, no answer", date, stamp(t)); break;
        }
    }
};

// Writes lines of `piece` repeated to 62 characters, and CRLF.
static void near(long long size, const char* piece) {
    char line[64];
    size_t n = strlen(piece);
    for (size_t i = 0; i < 62; i++)
        line[i] = piece[i % n];
    line[62] = '\r';
    line[63] = '\n';
    for (long long written = 0; written + 64 <= size; written += 64)
        fwrite(line, 1, 64, stdout);
}

// One record of the mailer's binary_log: 28 bytes, little-endian.
static void record(unsigned node, unsigned long long start, unsigned length, unsigned type) {
    const unsigned long long fields[] = {2, 5020, node, 0, start, length, 0, 0, 0, 0, type};
    const int sizes[] = {2, 2, 2, 2, 4, 4, 4, 4, 1, 1, 2};
    for (int f = 0; f < 11; f++)
        for (int i = 0; i < sizes[f]; i++)
            putchar(static_cast<int>((fields[f] >> (8 * i)) & 0xff));
}

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "records") == 0) {
        long count = atol(argv[2]);
        unsigned long long start = strtoull(argv[3], nullptr, 10);
        long before = argc == 5 ? atol(argv[4]) : 0;
        for (long i = before; i > 0; i--)
            record(2 + next(400), start - 100 * i, 30, 0x01 | 0x04 | 0x08);
        record(1, start, 60, 0x01 | 0x04 | 0x08);
        for (long i = 0; i < count; i++)
            record(2 + next(400), start + 60 + i, 30, 0x01 | 0x04 | 0x08);
        return fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: genlog BYTES [line|ip|adx|ad|addrx|address]\n");
        return 2;
    }
    long long size = atoll(argv[1]);
    static char buffer[1 << 20];
    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const char* shape = argc > 2 ? argv[2] : "line";
    const struct {
        const char* name;
        const char* piece;
    } shapes[] = {{"adx", "Adx"}, {"ad", "Ad"}, {"addrx", "Addrx"}, {"address", "Address"}};
    Writer w;
    w.ip = strcmp(shape, "ip") == 0;
    if (argc > 3) {
        // Sessions as the mailer writes them, a share of them the node's.
        unsigned percent = static_cast<unsigned>(atoi(argv[3]));
        w.line("----------  Argus session log");
        while (w.written < size - 2048) {
            char address[32];
            if (next(100) < percent)
                snprintf(address, sizeof address, "2:5020/1");
            else
                snprintf(address, sizeof address, "2:50%02u/%u", next(40), 2 + next(400));
            w.mailerSession(address, static_cast<int>(next(121)) - 60, next(50) == 0);
        }
        w.mailerSession("2:5020/1", 0, false);
        return fflush(stdout) == 0 ? 0 : 1;
    }
    bool nearMisses = false;
    for (const auto& s : shapes) {
        if (strcmp(shape, s.name) == 0) {
            near(size - 1024, s.piece);
            nearMisses = true;
        }
    }
    if (!nearMisses) {
        w.line("----------  Argus session log");
        while (w.written < size - 1024) {
            if (next(5) == 0) {
                w.noise();
                continue;
            }
            char address[32];
            if (next(2000) == 0)
                snprintf(address, sizeof address, "2:5020/1");
            else
                snprintf(address, sizeof address, "2:50%02u/%u", next(40), 2 + next(400));
            w.session(address, static_cast<int>(next(121)) - 60);
        }
    }
    w.session("2:5020/1", 0);
    return fflush(stdout) == 0 ? 0 : 1;
}
