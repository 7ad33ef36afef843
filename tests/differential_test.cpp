#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare_scans.h"
#include "random_log.h"
#include "scan_report.h"
#include "vector_width.h"

namespace {

// Zones without summer time, and two with it whose changes fall on days that
// the random logs' clocks start near (8 March and 1 November 2026), of an
// hour and of a half hour.
const char* const zones[] = {"UTC0", "MSK-3", "EST5", "XXX-5:30", "XST1XDT,M3.2.0,M11.1.0",
                             "<+1030>-10:30<+11>-11,M3.2.0,M11.1.0"};

// How often the reference's scans of the logs reached each outcome: else
// the comparison could pass on logs that never hold what it compares.
struct Reached {
    int entries = 0, bad = 0, refused = 0, unprotected = 0, outcomes[4] = {};
    int inWindow = 0, outside = 0, several = 0, listsRecorded = 0, listsOther = 0;
    int linesKept = 0; // a later session came after the node's last one, whose lines are kept
};

// Compares the scanner with the reference on the logs that `make` makes from
// seeds 0 to count - 1, each with its own window, in a zone, in either width
// of vector, and read in place, in the programs' blocks of 128 KiB, in
// blocks of 1 to 64 bytes and in blocks of a few hundred or thousand, so
// that block ends fall inside every shape; each read printing its report
// or, as for the other logs of a folder, nothing. Stops at the first log
// where they differ.
Reached compareOnRandomLogs(RandomLog (*make)(unsigned), unsigned count) {
    Reached r;
    for (unsigned seed = 0; seed < count; seed++) {
        const char* zone = zones[seed % (sizeof zones / sizeof zones[0])];
        Zone inZone(zone);
        allowWideVectors(seed / 2 % 2 == 0);
        RandomLog log = make(seed);
        std::mt19937 random(seed);
        const size_t larger[] = {65, 100, 200, 256, 1000, 4096};
        std::vector<Pass> passes = {{0, random() % 2 == 0},
                                    {128 * 1024, random() % 2 == 0},
                                    {1 + random() % 64, random() % 2 == 0},
                                    {larger[random() % 6], random() % 2 == 0}};
        Comparison c = compareScans(log.text, log.first, log.second, *log.layout, log.window, passes);
        if (!c.mismatch.empty()) {
            ADD_FAILURE() << "seed " << seed << ", " << zone << ", window " << log.window.present
                          << " " << log.window.from << ".." << log.window.to << " "
                          << log.window.recorded << ", " << c.mismatch;
            break;
        }
        const ScanResult& w = c.want;
        r.entries += w.report.find("remote time") != std::string::npos;
        r.bad += w.report.find("Bad time entry") != std::string::npos;
        r.refused += w.report.find("Session not accepted") != std::string::npos;
        r.unprotected += w.report.find("Session not password-protected") != std::string::npos;
        r.outcomes[w.last]++;
        if (log.window.present) {
            r.inWindow += w.inWindow;
            r.outside += !w.inWindow;
            r.several += !w.oneConnection;
        }
        r.listsRecorded += w.last == timed && w.listsRecorded;
        r.listsOther += w.last == timed && !w.listsRecorded;
        r.linesKept += w.last == laterSession && !w.lastLines.empty();
    }
    allowWideVectors(true);
    return r;
}

// What the window decides, reached by a share of `count` logs: sessions of
// the node in it and not, and over more than one connection.
void expectWindowsReached(const Reached& r, unsigned count) {
    EXPECT_GT(r.inWindow, count / 6);
    EXPECT_GT(r.outside, count / 12);
    EXPECT_GT(r.several, count / 12);
}

TEST(Differential, ScannerAgreesWithReferenceOnRandomLogs) {
    const unsigned count = 1200;
    Reached r = compareOnRandomLogs(randomLog, count);
    EXPECT_GT(r.entries, count / 10);
    EXPECT_GT(r.bad, count / 30);
    EXPECT_GT(r.refused, count / 30);
    EXPECT_GT(r.unprotected, count / 30);
    for (int last : {noSession, noTime, laterSession, timed})
        EXPECT_GT(r.outcomes[last], count / 30) << "outcome " << last;
    expectWindowsReached(r, count);
    // A last session that lists the recorded address and one that does
    // not, and the kept lines of one that a later session followed.
    EXPECT_GT(r.listsRecorded, count / 30);
    EXPECT_GT(r.listsOther, count / 30);
    EXPECT_GT(r.linesKept, count / 30);
}

TEST(Differential, ScannerAgreesWithReferenceInsideTheNodesSessions) {
    const unsigned count = 2000;
    expectWindowsReached(compareOnRandomLogs(sessionLog, count), count);
}

} // namespace
