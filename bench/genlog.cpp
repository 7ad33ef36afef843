// Writes a realistic session log of about the given size to standard output:
// the mailer's line shape with CRLF line ends, sessions with hundreds of
// nodes, each accepted by the mailer, a few sessions of 2:5020/1, the last of
// them at the very end with equal clocks, so that a run over the log never
// has anything to set.
//
//   genlog BYTES [line|ip]
//   genlog BYTES line|ip PERCENT
//                           sessions in the exact shape the mailer writes
//                           (EMSI time lines for line, BinkP ones with their
//                           zone for ip, verdicts, now and then a refused
//                           one, 2 to 12 traffic lines), PERCENT of them the
//                           node's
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

struct Writer {
    bool ip;
    long long written = 0;
    int seconds = 0; // time of day of the next line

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
        seconds = (seconds + next(40)) % 86400;
        snprintf(text, 16, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return text;
    }

    void session(const char* address, int skew) {
        char t[16], remote[16], local[16];
        line("  22-Dec-2026 %s Calling %s (%s)", stamp(t), address, cities[next(10)]);
        line("  22-Dec-2026 %s Connect 33600/ARQ/V34/LAPM/V42BIS", stamp(t));
        stamp(local);
        line("= 22-Dec-2026 %s    Station : %s Station", local, cities[next(10)]);
        line("= 22-Dec-2026 %s    Address : %s %s.1@fidonet", local, address, address);
        line(": 22-Dec-2026 %s      SysOp : %s from %s", local, sysops[next(6)], cities[next(10)]);
        line(": 22-Dec-2026 %s     Mailer : SomeMailer/1.01", local);
        int r = ((seconds + skew) % 86400 + 86400) % 86400;
        snprintf(remote, sizeof remote, "%02d:%02d:%02d", r / 3600, r / 60 % 60, r % 60);
        line(ip ? "= 22-Dec-2026 %s       Time : Tue 22 Dec %s" : "= 22-Dec-2026 %s       Time : 22-Dec-2026 %s",
             local, remote);
        line("  22-Dec-2026 %s Traffic: %u mail, %u files", local, next(9), next(9));
        line("* 22-Dec-2026 %s Password-protected session (auth=CRAM-MD5)", local);
        int transfers = next(6);
        for (int i = 0; i < transfers; i++)
            line(next(2) ? "  22-Dec-2026 %s Sent %s" : "  22-Dec-2026 %s Received %s", stamp(t), files[next(6)]);
        line("  22-Dec-2026 %s Session completed", stamp(t));
    }

    // A session as the mailer writes it today. The stamp's date is 22 Dec
    // 2026, a Tuesday; BinkP's zone is UTC, which the benchmark runs in.
    void mailerSession(const char* address, int skew, bool refused) {
        char t[16], remote[16], local[16];
        line("  22-Dec-2026 %s Calling %s (%s)", stamp(t), address, cities[next(10)]);
        line(ip ? "  22-Dec-2026 %s Connect TCP/IP binkp" : "  22-Dec-2026 %s Connect 33600/ARQ/V34/LAPM/V42BIS", stamp(t));
        stamp(local);
        line("= 22-Dec-2026 %s    Station : %s Station", local, cities[next(10)]);
        line("= 22-Dec-2026 %s    Address : %s %s.1@fidonet", local, address, address);
        line(": 22-Dec-2026 %s      SysOp : %s from %s", local, sysops[next(6)], cities[next(10)]);
        line(": 22-Dec-2026 %s     Number : 7-095-123-45-67", local);
        line(": 22-Dec-2026 %s      Flags : XA,V34,CM,IBN", local);
        line(ip ? ": 22-Dec-2026 %s     Mailer : binkd/1.1a-115/Linux binkp/1.1" : ": 22-Dec-2026 %s     Mailer : SomeMailer/1.01", local);
        int r = ((seconds + skew) % 86400 + 86400) % 86400;
        snprintf(remote, sizeof remote, "%02d:%02d:%02d", r / 3600, r / 60 % 60, r % 60);
        if (ip)
            line("= 22-Dec-2026 %s       Time : %s, 22 Dec 2026 %s +0000", local, weekdays[2], remote);
        else
            line("= 22-Dec-2026 %s       Time : 22-Dec-2026 %s", local, remote);
        line("  22-Dec-2026 %s Traffic: %u mail, %u files", local, next(9), next(9));
        if (refused) {
            line("* 22-Dec-2026 %s Remote presented no password when \"secret\" required for %s", local, address);
            line("* 22-Dec-2026 %s Password security violation - disconnecting", local);
        } else {
            line("  22-Dec-2026 %s Password-protected session (auth=CRAM-MD5)", local);
        }
        int transfers = 2 + next(11);
        for (int i = 0; i < transfers; i++)
            line(next(2) ? "  22-Dec-2026 %s Sent %s, %u bytes" : "  22-Dec-2026 %s Received %s, %u bytes",
                 stamp(t), files[next(6)], 1000 + next(90000));
        line("  22-Dec-2026 %s Session completed", stamp(t));
    }

    void noise() {
        char t[16];
        switch (next(3)) {
        case 0: line("  22-Dec-2026 %s Busy", stamp(t)); break;
        case 1: line("  22-Dec-2026 %s No carrier", stamp(t)); break;
        default: line("  22-Dec-2026 %s Ringing, no answer", stamp(t)); break;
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

int main(int argc, char** argv) {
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
