// Feeds arbitrary bytes to the scanner as a log and checks it against the
// reference scanner, by all that the report, the record's checks and the
// other logs' reading take from a scan.
//
// Byte 0 picks the layout, the addresses, the width of the vectors that
// search for labels and the local zone that BinkP's times are compared in.
// Byte 1 the size of the blocks that the log is read in, besides in place:
// up to 64 that many bytes (0: in place alone), above it one of a few
// larger sizes up to the programs' 128 KiB. Byte 2 the record's window: in
// its low two bits the recorded address, in the next three none, one that
// holds every stamp, or one of six around a stamp of the log, in its high
// three which stamp, counted from the log's last. The rest is the log. New
// York's zone has summer time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "compare_scans.h"
#include "random_log.h"
#include "vector_width.h"

static const char* const firsts[] = {"2:5020/1", "2:5020/1.5", "1:1/1", ""};
static const char* const seconds[] = {nullptr, "2:5020/10", "2:5020/1", "2:5020/",
                                      "2:5020/1.12345", "1:1/1", "", nullptr};

// The local times of the log's stamps read as UTC, the last first.
static std::vector<long long> stampsFromLast(const std::string& log) {
    std::vector<long long> walls;
    std::string line;
    for (size_t at = 0; at <= log.size(); at++) {
        if (at == log.size() || log[at] == '\n') {
            long long wall;
            if (referenceStampWall(line, wall))
                walls.insert(walls.begin(), wall);
            line.clear();
        } else if (log[at] != '\r' && line.size() < 22) {
            line += log[at];
        }
    }
    return walls;
}

// The window that `pick` names, around a stamp of the log where it names one.
static Window windowOf(uint8_t pick, const std::string& log) {
    static const char* const recorded[] = {"2:5020/1", "2:5020/1.5", "2:5020/10", "1:1/1"};
    Window window = {true, 0, 40000000000LL, {}};
    snprintf(window.recorded, sizeof window.recorded, "%s", recorded[pick & 3]);
    int kind = (pick >> 2) & 7;
    if (kind == 0)
        return noWindow;
    std::vector<long long> stamps = stampsFromLast(log);
    if (kind == 1 || stamps.empty())
        return window;
    long long t = stamps[(pick >> 5) % stamps.size()];
    // The record's own, of either reading; the stamp's second alone; just
    // after it and just before it; and a span of two days from it.
    const struct {
        long long before, after;
        bool later;
    } around[] = {{60, 2, false}, {60, 2, true}, {0, 0, false}, {-1, 3600, false},
                  {3600, -1, true}, {60, 2 * 86400, false}};
    const auto& a = around[kind - 2];
    window.from = instantOf(t, a.later) - a.before;
    window.to = instantOf(t, a.later) + a.after;
    return window;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const LogLayout& layout = data[0] & 1 ? ipLayout : lineLayout;
    const char* first = firsts[(data[0] >> 1) & 3];
    const char* second = seconds[(data[0] >> 3) & 7];
    allowWideVectors((data[0] & 0x40) == 0);
    static int zone = -1;
    if (zone != data[0] >> 7) {
        zone = data[0] >> 7;
        setenv("TZ", zone ? "MSK-3" : "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    static const size_t larger[] = {65, 100, 128, 200, 256, 1000, 4096, 128 * 1024};
    size_t block = data[1] <= 64 ? data[1] : larger[data[1] % 8];
    std::string log(reinterpret_cast<const char*>(data) + 3, size - 3);
    Window window = windowOf(data[2], log);

    Comparison c = compareScans(log, first, second, layout, window,
                                {{0, true}, {0, false}, {block, true}, {block, false}});
    if (!c.mismatch.empty()) {
        fprintf(stderr, "scanner and reference differ, window %d %lld..%lld %s, %s", window.present,
                window.from, window.to, window.recorded, c.mismatch.c_str());
        abort();
    }
    return 0;
}
