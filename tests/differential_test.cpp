#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_log.h"
#include "scan_report.h"
#include "scan_text.h"
#include "vector_width.h"

namespace {

// What the scan found, besides its report.
std::string outcomeText(const ScanResult& r) {
    return "(" + std::to_string(r.last) + ", " + std::to_string(r.diff) + ", lists recorded " +
           std::to_string(r.listsRecorded) + ", in window " + std::to_string(r.inWindow) +
           ", one connection " + std::to_string(r.oneConnection) + ")";
}

// Scans logs made by `make` from seeds 0 to count - 1 with the scanner and
// with the reference, in each zone and block size in turn, every other pair
// with the narrow vectors where the processor has wide ones, and with each
// window in turn. Stops at the first log where they differ.
template <size_t zoneCount, size_t blockCount>
void compareOnRandomLogs(RandomLog (*make)(unsigned), unsigned count,
                         const char* const (&zones)[zoneCount], const size_t (&blocks)[blockCount],
                         const std::vector<Window>& windows = {noWindow}) {
    for (unsigned seed = 0; seed < count; seed++) {
        Zone zone(zones[seed % zoneCount]);
        allowWideVectors(seed / 2 % 2 == 0);
        RandomLog log = make(seed);
        const Window& window = windows[seed / 3 % windows.size()];
        ScanResult want = referenceScan(log.text, log.first, log.second, *log.layout, window);
        size_t block = blocks[seed % blockCount];
        ScanResult got = scanText(log.text, log.first, log.second, *log.layout, block, window);
        if (got.report != want.report || outcomeText(got) != outcomeText(want)) {
            ADD_FAILURE() << "seed " << seed << ", block " << block << ", " << zones[seed % zoneCount]
                          << ", window " << seed / 3 % windows.size() << "\nreal "
                          << outcomeText(got) << ":\n" << got.report << "reference "
                          << outcomeText(want) << ":\n" << want.report;
            break;
        }
    }
    allowWideVectors(true);
}

// Zones without summer time, and two with it whose changes fall on days that
// random stamps often show (8 March and 1 November 2026), of an hour and of a
// half hour: a stamp that the zone repeats is read as its earlier reading,
// or as the one in a window that holds every stamp, which is the same.
const char* const zones[] = {"UTC0", "MSK-3", "EST5", "XXX-5:30", "XST1XDT,M3.2.0,M11.1.0",
                             "<+1030>-10:30<+11>-11,M3.2.0,M11.1.0"};

TEST(Differential, ScannerAgreesWithReferenceOnRandomLogs) {
    const size_t blocks[] = {0, 1, 2, 3, 5, 7, 13, 64, 4096};
    compareOnRandomLogs(randomLog, 6000, zones, blocks);
}

TEST(Differential, ScannerAgreesWithReferenceInsideTheNodesSessions) {
    const size_t blocks[] = {0, 7, 64, 200, 4096};
    compareOnRandomLogs(sessionLog, 20000, zones, blocks);
}

// Windows that hold every stamp: from the first session of the node on, the
// scan watches for the lines that begin a connection a character at a time,
// and must find what it finds otherwise. And windows of half an hour of the
// random logs' day, 22 Dec 2026 14:00 to 14:30 UTC, which hold some of
// their stamps, depending on the zone. Each names another recorded address.
// Of a stamp's two readings, a window that holds every stamp picks the
// earlier, as the reference does; the half hours hold no change of a zone.
const std::vector<Window> windows = {
    {true, 0, 40000000000LL, "2:5020/1"},
    {true, 1797948000, 1797949800, "2:5020/1"},
    {true, 0, 40000000000LL, "2:5020/10"},
    {true, 1797948000, 1797949800, "2:5020/1.5"},
    {true, 0, 40000000000LL, "1:1/1"},
};

TEST(Differential, ScannerWatchingConnectionsAgreesWithReference) {
    const size_t blocks[] = {0, 1, 3, 64, 4096};
    compareOnRandomLogs(randomLog, 6000, zones, blocks, windows);
    compareOnRandomLogs(sessionLog, 10000, zones, blocks, windows);
}

TEST(Differential, RandomLogsReachEveryOutcome) {
    // Otherwise the comparison above could pass on logs that never hold an entry.
    int entries = 0, bad = 0, refused = 0, unprotected = 0, outcomes[4] = {};
    for (unsigned seed = 0; seed < 6000; seed++) {
        RandomLog log = randomLog(seed);
        ScanResult result = referenceScan(log.text, log.first, log.second, *log.layout);
        entries += result.report.find("remote time") != std::string::npos;
        bad += result.report.find("Bad time entry") != std::string::npos;
        refused += result.report.find("Session not accepted") != std::string::npos;
        unprotected += result.report.find("Session not password-protected") != std::string::npos;
        outcomes[result.last]++;
    }
    EXPECT_GT(entries, 600);
    EXPECT_GT(bad, 200);
    EXPECT_GT(refused, 200);
    EXPECT_GT(unprotected, 200);
    for (int last : {noSession, noTime, laterSession, timed})
        EXPECT_GT(outcomes[last], 200) << "outcome " << last;
}

TEST(Differential, RandomLogsReachEveryOutcomeOfTheWindow) {
    // The same for what the window decides: sessions of the node in it and
    // not, over more than one connection, and a last session that lists the
    // recorded address and one that does not.
    int inWindow = 0, outside = 0, several = 0, listsRecorded = 0, listsOther = 0;
    for (unsigned seed = 0; seed < 6000; seed++) {
        Zone zone(zones[seed % 4]);
        RandomLog log = randomLog(seed);
        ScanResult r = referenceScan(log.text, log.first, log.second, *log.layout,
                                     windows[seed / 3 % windows.size()]);
        inWindow += r.inWindow;
        outside += !r.inWindow;
        several += !r.oneConnection;
        listsRecorded += r.listsRecorded;
        listsOther += r.last == timed && !r.listsRecorded;
    }
    EXPECT_GT(inWindow, 1000);
    EXPECT_GT(outside, 1000);
    EXPECT_GT(several, 500);
    EXPECT_GT(listsRecorded, 200);
    EXPECT_GT(listsOther, 200);
}

} // namespace
