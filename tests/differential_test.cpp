#include <gtest/gtest.h>

#include "address_search.h"
#include "random_log.h"
#include "scan_report.h"
#include "scan_text.h"

namespace {

// Scans logs made by `make` from seeds 0 to count - 1 with the scanner and
// with the reference, in each zone and block size in turn, every other pair
// with the narrow vectors where the processor has wide ones. Stops at the
// first log where they differ.
template <size_t zoneCount, size_t blockCount>
void compareOnRandomLogs(RandomLog (*make)(unsigned), unsigned count,
                         const char* const (&zones)[zoneCount], const size_t (&blocks)[blockCount],
                         const Window& window = noWindow) {
    for (unsigned seed = 0; seed < count; seed++) {
        Zone zone(zones[seed % zoneCount]);
        allowWideVectors(seed / 2 % 2 == 0);
        RandomLog log = make(seed);
        ScanResult want = referenceScan(log.text, log.first, log.second, *log.layout);
        size_t block = blocks[seed % blockCount];
        ScanResult got = scanText(log.text, log.first, log.second, *log.layout, block, window);
        if (got.report != want.report || got.last != want.last || got.diff != want.diff) {
            ADD_FAILURE() << "seed " << seed << ", block " << block << ", " << zones[seed % zoneCount]
                          << "\nreal (" << got.last << ", " << got.diff << "):\n"
                          << got.report << "reference (" << want.last << ", " << want.diff
                          << "):\n" << want.report;
            break;
        }
    }
    allowWideVectors(true);
}

// Zones without summer time: an hour that a zone repeats may be read either
// way, and random logs do not avoid it.
const char* const zones[] = {"UTC0", "MSK-3", "EST5", "XXX-5:30"};

TEST(Differential, ScannerAgreesWithReferenceOnRandomLogs) {
    const size_t blocks[] = {0, 1, 2, 3, 5, 7, 13, 64, 4096};
    compareOnRandomLogs(randomLog, 6000, zones, blocks);
}

TEST(Differential, ScannerAgreesWithReferenceInsideTheNodesSessions) {
    const size_t blocks[] = {0, 7, 64, 200, 4096};
    compareOnRandomLogs(sessionLog, 20000, zones, blocks);
}

// A window that holds every stamp: from the first session of the node on,
// the scan watches for the lines that begin a connection a character at a
// time, and must find what it finds otherwise. In zones without summer time
// no stamp has two readings for the window to choose from.
const Window everyStamp = {true, 0, 40000000000LL, {}};

TEST(Differential, ScannerWatchingConnectionsAgreesWithReference) {
    const size_t blocks[] = {0, 1, 3, 64, 4096};
    compareOnRandomLogs(randomLog, 3000, zones, blocks, everyStamp);
    compareOnRandomLogs(sessionLog, 5000, zones, blocks, everyStamp);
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

} // namespace
