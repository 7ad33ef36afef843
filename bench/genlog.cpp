// Writes a realistic session log of about the given size to standard output:
// CRLF line ends, sessions with hundreds of nodes, a few sessions of 2:5020/1,
// the last of them at the very end with equal clocks, so that a run over the
// log never has anything to set.
//
//   genlog BYTES [line|ip]
//   genlog BYTES adx|ad     lines of "AdxAdx..." or "AdAd...", 63 bytes with
//                           the newline: text that looks like the start of a
//                           label everywhere and holds none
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

struct Writer {
    bool ip;
    long long written = 0;
    int seconds = 0; // time of day of the next line

    void line(const char* format, const char* a = "", const char* b = "") {
        char text[256];
        int n = snprintf(text, sizeof text, format, a, b);
        fwrite(text, 1, n, stdout);
        fwrite("\r\n", 1, 2, stdout);
        written += n + 2;
    }

    const char* stamp(char* text) {
        seconds = (seconds + next(40)) % 86400;
        snprintf(text, 16, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return text;
    }

    void session(const char* address, int skew) {
        char t[16], remote[16], local[16], node[64];
        snprintf(node, sizeof node, "%s (%s)", address, cities[next(10)]);
        line(" %s Calling %s", stamp(t), node);
        line(" %s Connect 33600/ARQ/V34/LAPM/V42BIS", stamp(t));
        line(" %s EMSI session", stamp(t));
        line(" %s Address : %s", stamp(t), address);
        line(" %s System  : %s Station", stamp(t), cities[next(10)]);
        line(" %s Sysop   : %s", stamp(t), sysops[next(6)]);
        stamp(local);
        int r = ((seconds + skew) % 86400 + 86400) % 86400;
        snprintf(remote, sizeof remote, "%02d:%02d:%02d", r / 3600, r / 60 % 60, r % 60);
        line(ip ? " %s Time : Tue 22 Dec %s" : " %s Time : Tue, 22 Dec %s", local, remote);
        line(" Local time : %s", local);
        int transfers = next(6);
        for (int i = 0; i < transfers; i++)
            line(next(2) ? " %s Sent %s" : " %s Received %s", stamp(t), files[next(6)]);
        line(" %s Session completed", stamp(t));
    }

    void noise() {
        char t[16];
        switch (next(3)) {
        case 0: line(" %s Busy", stamp(t)); break;
        case 1: line(" %s No carrier", stamp(t)); break;
        default: line(" %s Ringing, no answer", stamp(t)); break;
        }
    }
};

// Writes lines of `piece` repeated to 62 characters, and a newline.
static int near(long long size, const char* piece) {
    char line[64];
    size_t n = strlen(piece);
    for (size_t i = 0; i < 62; i++)
        line[i] = piece[i % n];
    line[62] = '\n';
    for (long long written = 0; written + 63 <= size; written += 63)
        fwrite(line, 1, 63, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: genlog BYTES [line|ip|adx|ad]\n");
        return 2;
    }
    long long size = atoll(argv[1]);
    static char buffer[1 << 20];
    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    if (argc > 2 && strcmp(argv[2], "adx") == 0)
        return near(size, "Adx");
    if (argc > 2 && strcmp(argv[2], "ad") == 0)
        return near(size, "Ad");
    Writer w;
    w.ip = argc > 2 && strcmp(argv[2], "ip") == 0;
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
    w.session("2:5020/1", 0);
    return fflush(stdout) == 0 ? 0 : 1;
}
