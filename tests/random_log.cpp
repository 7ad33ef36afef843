#include "random_log.h"

#include <random>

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

struct Maker {
    std::mt19937 random;
    std::string text;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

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
        text += below(3) ? "\r\n" : "\n";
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
        text += below(3) ? "\r\n" : "\n";
    }

    // Carriage returns anywhere, a stray NUL or Ctrl-Z, a cut-off end.
    void damage() {
        std::string damaged;
        for (char c : text) {
            if (below(40) == 0)
                damaged += '\r';
            if (below(1000) == 0)
                damaged += below(3) ? '\x1a' : '\0';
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

RandomLog randomLog(unsigned seed) {
    Maker maker;
    maker.random.seed(seed);
    RandomLog log;
    log.first = maker.below(4) ? "2:5020/1" : "2:5020/1.5";
    log.second = seconds[maker.below(5)];
    log.layout = maker.below(2) ? &lineLayout : &ipLayout;
    int pieces = maker.below(60);
    for (int i = 0; i < pieces; i++) {
        switch (maker.below(6)) {
        case 0: maker.addressEntry(log); break;
        case 1: maker.timeEntry(); break;
        case 2: maker.fieldLine(log); break;
        case 3: maker.verdictLine(); break;
        default: maker.noiseLine(); break;
        }
    }
    maker.damage();
    log.text = maker.text;
    return log;
}
