// The scan's report, gathered into blocks before it goes to the stream.
#include <gtest/gtest.h>

#include <string>

#include "mailer_sessions.h"
#include "scan_report.h"

namespace {

TEST(ReportBlock, AReportThatFillsItsBlockExactly) {
    // The report is gathered into blocks of 4096 bytes. The longest entry
    // takes 66 of them, every field of two digits and a difference of -43200;
    // the fills below leave it 64 or 65 bytes, or leave a bad entry's line
    // one byte less than it takes. Their entries come first, while the block
    // has room for any entry, and bad entries' lines fill the rest. More
    // report follows, so that a line written past the block shows whether
    // or not the build checks memory.
    struct Piece {
        std::string log, report;
    };
    const Piece behind = {session("2:5020/1", "22-Dec-2026 10:11:12", "22-Dec-2026 22:11:12"),
                          lines("10:11:12", "22:11:12", -43200)}; // 66 bytes
    const Piece ahead = {session("2:5020/1", "22-Dec-2026 22:11:12", "22-Dec-2026 10:11:12"),
                         lines("22:11:12", "10:11:12", 43200)}; // 65 bytes
    const Piece badEntry = {session("2:5020/1", "22-Dec-2026 24:11:12"), bad}; // 27 bytes
    const struct {
        const char* why;
        int aheads, behinds, bads; // the fill, in this order
        size_t free;               // what the fill leaves of the block
        const Piece& then;
    } cases[] = {
        {"the longest entry with 64 bytes left", 0, 3, 142, 64, behind},
        {"the longest entry with 65 bytes left", 1, 2, 142, 65, behind},
        {"a bad entry's line with 26 bytes left", 1, 3, 141, 26, badEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string log, report;
        for (int i = 0; i < c.aheads + c.behinds + c.bads; i++) {
            const Piece& fill = i < c.aheads ? ahead : i < c.aheads + c.behinds ? behind : badEntry;
            log += fill.log;
            report += fill.report;
        }
        ASSERT_EQ(report.size(), 4096 - c.free);
        log += c.then.log;
        report += c.then.report;
        for (int i = 0; i < 100; i++) {
            log += behind.log;
            report += behind.report;
        }
        expectScan(log, nullptr, report, timed, -43200);
    }
}

} // namespace
