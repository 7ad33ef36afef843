#include <gtest/gtest.h>

#include "random_log.h"
#include "scan_text.h"

namespace {

TEST(Differential, ScannerAgreesWithReferenceOnRandomLogs) {
    const size_t blockSizes[] = {0, 1, 2, 3, 5, 7, 13, 64, 4096};
    for (unsigned seed = 0; seed < 3000; seed++) {
        RandomLog log = randomLog(seed);
        ScanResult want = referenceScan(log.text, log.first, log.second, *log.layout);
        size_t block = blockSizes[seed % (sizeof blockSizes / sizeof blockSizes[0])];
        ScanResult got = scanText(log.text, log.first, log.second, *log.layout, block);
        if (got.report != want.report || got.diff != want.diff) {
            ADD_FAILURE() << "seed " << seed << ", block " << block << "\nreal:\n"
                          << got.report << "reference:\n" << want.report;
            return;
        }
    }
}

TEST(Differential, RandomLogsReachEveryOutcome) {
    // Otherwise the comparison above could pass on logs that never hold an entry.
    int entries = 0, bad = 0;
    for (unsigned seed = 0; seed < 3000; seed++) {
        RandomLog log = randomLog(seed);
        std::string report = referenceScan(log.text, log.first, log.second, *log.layout).report;
        entries += report.find("remote time") != std::string::npos;
        bad += report.find("Bad time entry") != std::string::npos;
    }
    EXPECT_GT(entries, 300);
    EXPECT_GT(bad, 100);
}

} // namespace
