/*
 * Checks the log scanner against reports and results written out by hand. Each test builds a log
 * as a string, from a short notation for the time entries or from whole mailer lines, runs
 * scanText over it and compares the printed report, the standing of the node's last session and
 * the clock difference. The report covers the node's sessions in log order, while the other two
 * results speak for the last one alone, so a test can expect a printed difference and still no
 * usable time. Several tests put the same log through referenceScan, which must agree. Many repeat
 * a log over block sizes, so that labels, times and verdicts are cut at block ends. The vector
 * width and the time zone are process-wide state, and a test that changes one has to put it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mailer_sessions.h"
#include "scan_report.h"
#include "scan_text.h"
#include "vector_width.h"

using namespace std::string_literals;

namespace {

// Writes a time entry where `layout` reads its times: "Time : ", the filler,
// the remote time, a newline, 14 characters and the local time. When the
// mailer accepted the session, its verdict follows on the same line, right
// after the 23 characters that stand for the line's stamp.
std::string timeEntry(const LogLayout& layout, const std::string& remote,
                      const std::string& local, bool accepted) {
    // The layout is recognised by its address, so callers have to pass lineLayout or ipLayout
    // itself; a copy of lineLayout would get the other filler. With "Time : " before it, the
    // filler of twelve characters puts the remote time at column 19, and the one of eleven puts it
    // at column 18.
    std::string filler = &layout == &lineLayout ? "22 Dec 2026 " : "22 Dec 2026";
    return "Time : " + filler + remote + "\nLocal  clock: " + local +
           (accepted ? " Password-protected session" : "") + "\n";
}

// Expands each "@REMOTE LOCAL@" in `log` into the time entry of a session
// that the mailer accepted for `layout`, and each "~REMOTE LOCAL~" into one
// of a session without a verdict.
std::string expand(const std::string& log, const LogLayout& layout) {
    std::string out;
    size_t at = 0;
    for (;;) {
        // Whichever mark comes first is expanded next. The text outside the marks is copied as it
        // stands, NUL bytes included, because the searches go by the string's length.
        size_t open = log.find_first_of("@~", at);
        if (open == std::string::npos)
            return out + log.substr(at);
        // A mark is closed by the same character that opened it, so each mark in a fixture needs
        // its pair, and neither character can stand for itself in the text.
        size_t close = log.find(log[open], open + 1);
        out += log.substr(at, open - at);
        std::string times = log.substr(open + 1, close - open - 1);
        // The first space parts the two times: "~00:00:09 00:00:00~" gives 00:00:09 as the remote
        // time and 00:00:00 as the local one, and the "~" that opened it leaves the verdict out.
        size_t space = times.find(' ');
        out += timeEntry(layout, times.substr(0, space), times.substr(space + 1), log[open] == '@');
        at = close + 1;
    }
}


// One fixture in the notation of expand, with the addresses to scan for and everything the scan
// has to give. The log is stored unexpanded because its columns depend on the layout it is tried
// in.
struct Case {
    // Names the case in the output of a failure, together with the layout.
    const char* why;
    std::string log;
    const char* first;
    const char* second;
    std::string report;
    // How the node's last session ended up: noSession where no entry matched, noTime where the
    // last one gave no usable time, laterSession where another node's session followed an accepted
    // one, and timed where the difference counts.
    LastSession last;
    // Remote minus local time in seconds, and 0 unless `last` is timed. A real difference can be 0
    // too, so the number means something only together with `last`.
    int diff;
};

// A difference of more than twelve hours is taken the other way round midnight: 23:59:50 against
// 00:00:10 is 86390 - 10 = 86380 seconds, less 86400, which gives -20. Exactly 43200 either way
// stays as it is. The expected times carry no leading zeros, since lines() prints what the report
// prints. Logs that hold a NUL end in the s suffix; without it the string would stop at the first
// NUL.
const Case cases[] = {
    {"empty log", "", "2:5020/1", nullptr, "", noSession, 0},
    {"one entry", " 14:02 Address : 2:5020/1\n@12:34:56 12:30:00@", "2:5020/1", nullptr,
     lines("12:34:56", "12:30:0", 296), timed, 296},
    {"numbers without leading zeros", "Address : 2:5020/1\n@09:05:07 09:05:00@", "2:5020/1",
     nullptr, lines("9:5:7", "9:5:0", 7), timed, 7},
    {"negative difference", "Address : 2:5020/1\n@12:00:00 12:00:05@", "2:5020/1", nullptr,
     lines("12:0:0", "12:0:5", -5), timed, -5},
    {"ten hours ahead", "Address : 2:5020/1\n@20:00:00 10:00:00@", "2:5020/1", nullptr,
     lines("20:0:0", "10:0:0", 36000), timed, 36000},
    {"just before midnight remotely", "Address : 2:5020/1\n@23:59:50 00:00:10@", "2:5020/1",
     nullptr, lines("23:59:50", "0:0:10", -20), timed, -20},
    {"just after midnight remotely", "Address : 2:5020/1\n@00:00:10 23:59:50@", "2:5020/1",
     nullptr, lines("0:0:10", "23:59:50", 20), timed, 20},
    {"twelve hours either way is not folded",
     "Address : 2:5020/1\n@12:00:00 00:00:00@Address : 2:5020/1\n@00:00:00 12:00:00@", "2:5020/1",
     nullptr, lines("12:0:0", "0:0:0", 43200) + lines("0:0:0", "12:0:0", -43200), timed, -43200},
    {"another node's entry is passed over with its time entry",
     "Address : 1:1/1\n@01:00:00 00:00:00@Address : 2:5020/1\n@00:00:03 00:00:00@", "2:5020/1",
     nullptr, lines("0:0:3", "0:0:0", 3), timed, 3},
    {"the last entry counts, even when it is 0",
     "Address : 2:5020/1\n@00:00:09 00:00:00@Address : 2:5020/1\n@00:00:00 00:00:00@", "2:5020/1",
     nullptr, lines("0:0:9", "0:0:0", 9) + lines("0:0:0", "0:0:0", 0), timed, 0},
    {"the time label may come lines later",
     "Address : 2:5020/1\nSystem : Node\nSysop : Someone\n@00:00:04 00:00:00@", "2:5020/1",
     nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"an address followed by a space matches", "Address : 2:5020/1 (Moscow)\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a point of the node is another address", "Address : 2:5020/1.1\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, "", noSession, 0},
    {"a longer extension does not match either", "Address : 2:5020/1.12345\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, "", noSession, 0},
    {"a given address that extends the log's does not match",
     "Address : 2:5020/1\nAddress : 3:3/3\n@00:00:04 00:00:00@", "2:5020/12", nullptr, "",
     noSession, 0},
    {"a second address shorter than the first", "Address : 2:5020/1\n@00:00:04 00:00:00@",
     "2:5020/1000", "2:5020/1", lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a second address much longer than the first", "Address : 2:5020/1.12345\n@00:00:04 00:00:00@",
     "2:5020/1", "2:5020/1.12345", lines("0:0:4", "0:0:0", 4), timed, 4},
    {"addresses are compared case-sensitively", "Address : 2:5020/1a\n@00:00:04 00:00:00@",
     "2:5020/1A", nullptr, "", noSession, 0},
    {"a doubled first letter still starts a label", "AAddress : 2:5020/1\nT@00:00:04 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"an address shorter than a word", "Address : 1:1/1 Moscow\n@00:00:04 00:00:00@",
     "1:1/1", nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a carriage return inside the address hides nothing",
     "Address : 2:50\r20/1\r\n@00:00:04 00:00:00@", "2:5020/1", nullptr,
     lines("0:0:4", "0:0:0", 4), timed, 4},
    {"an address label at a line's end takes the next line's first word for its token",
     "Address :\nAddress : 2:5020/1\n@00:00:04 00:00:00@", "2:5020/1", nullptr, "", noSession, 0},
    {"a newline inside a label breaks it", "Addr\ness : 2:5020/1\n@00:00:04 00:00:00@", "2:5020/1",
     nullptr, "", noSession, 0},
    {"a carriage return inside a label does not", "Add\r\rress : 2:5020/1\r\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a Ctrl-Z inside the log hides nothing after it",
     "Address : 2:5020/1\n@00:00:05 00:00:00@\x1a\nAddress : 2:5020/1\n@00:00:00 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:5", "0:0:0", 5) + lines("0:0:0", "0:0:0", 0), timed, 0},
    {"a Ctrl-Z before a label breaks nothing",
     "Address : 2:5020/1\n@00:00:04 00:00:00@\x1a" "Address : 2:5020/1\n@00:00:09 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4) + lines("0:0:9", "0:0:0", 9), timed, 9},
    {"a Ctrl-Z inside a label breaks it", "Address\x1a : 2:5020/1\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, "", noSession, 0},
    {"a Ctrl-Z in a digit's place is no digit", "Address : 2:5020/1\n@00:00:04 00:00:0\x1a@",
     "2:5020/1", nullptr, bad, noTime, 0},
    {"Ctrl-Z padding at the end is no text",
     "Address : 2:5020/1\n@00:00:04 00:00:00@\x1a\x1a\r\x1a", "2:5020/1", nullptr,
     lines("0:0:4", "0:0:0", 4), timed, 4},
    {"letters for digits",
     "Address : 2:5020/1\n@00:00:04 00:00:00@Address : 2:5020/1\n@ab:cd:ef 00:00:00@", "2:5020/1",
     nullptr, lines("0:0:4", "0:0:0", 4) + bad, noTime, 0},
    {"a space for a tens digit", "Address : 2:5020/1\n@ 1:00:00 00:00:00@", "2:5020/1", nullptr,
     bad, noTime, 0},
    {"a colon for a units digit", "Address : 2:5020/1\n@1::00:00 00:00:00@", "2:5020/1", nullptr,
     bad, noTime, 0},
    {"hour 24", "Address : 2:5020/1\n@00:00:00 24:00:00@", "2:5020/1", nullptr, bad, noTime, 0},
    {"minute 60", "Address : 2:5020/1\n@00:60:00 00:00:00@", "2:5020/1", nullptr, bad, noTime, 0},
    {"second 60", "Address : 2:5020/1\n@00:00:00 00:00:60@", "2:5020/1", nullptr, bad, noTime, 0},
    {"another node's session drops a waiting entry",
     "Address : 2:5020/1\nAddress : 1:1/1\n@00:00:04 00:00:00@", "2:5020/1", nullptr, "", noTime,
     0},
    {"the node's next session takes its place",
     "Address : 2:5020/1\nAddress : 2:5020/1\n@00:00:04 00:00:00@", "2:5020/1", nullptr,
     lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a last session with no time entry gives no time",
     "Address : 2:5020/1\n@00:00:04 00:00:00@Address : 2:5020/1", "2:5020/1", nullptr,
     lines("0:0:4", "0:0:0", 4), noTime, 0},
    {"a session without a verdict gives no time",
     "Address : 2:5020/1\n@00:00:04 00:00:00@Address : 2:5020/1\n~00:00:09 00:00:00~",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4) + lines("0:0:9", "0:0:0", 9) + refused,
     noTime, 0},
    {"an unaccepted session ends at the next address entry of any node",
     "Address : 2:5020/1\n~00:00:09 00:00:00~Address : 1:1/1\n@00:00:04 00:00:00@", "2:5020/1",
     nullptr, lines("0:0:9", "0:0:0", 9) + refused, noTime, 0},
    {"a later session of another node leaves the clock alone",
     "Address : 2:5020/1\n@00:00:04 00:00:00@Address : 1:1/1\n~00:00:09 00:00:00~", "2:5020/1",
     nullptr, lines("0:0:4", "0:0:0", 4), laterSession, 0},
    {"a 15-character address ends at its terminator",
     "Address : 2:5020/1234.567\n@00:00:04 00:00:00@Address : 2:5020/1234.567.8\n@00:00:09 00:00:00@",
     "2:5020/1234.567", nullptr, lines("0:0:4", "0:0:0", 4), laterSession, 0},
    {"an empty second address matches no empty address entry",
     "Address : \n@00:00:04 00:00:00@Address :  \n@00:00:09 00:00:00@", "2:5020/1", "", "",
     noSession, 0},
    {"an empty first address matches none either", "Address : \n@00:00:04 00:00:00@", "", nullptr,
     "", noSession, 0},
    {"a time label among near misses and nothing else",
     "Address : 2:5020/1\nTiTiTiTiTiTiTiTiTiTiTiTime AdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAd"
     "AdAdAdAdAdAdAdAdAdAdAdAdAdAdAd\n",
     "2:5020/1", nullptr, bad, noTime, 0},
    {"a label stretched by carriage returns among near misses",
     "AdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdAdA\r\r\r\r\r\r\r\r\r\r\r\r\r"
     "\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\rddress : 2:5020/1\n@00:00:04 00:00:00@",
     "2:5020/1", nullptr, lines("0:0:4", "0:0:0", 4), timed, 4},
    {"a NUL in the token is part of it", "Address : 2:5020/1\0\n@00:00:04 00:00:00@"s, "2:5020/1",
     nullptr, "", noSession, 0},
    {"a NUL elsewhere is an ordinary character",
     "\0noise\0\nAddress : 2:5020/1\n\0@00:00:04 00:00:00@"s, "2:5020/1", nullptr,
     lines("0:0:4", "0:0:0", 4), timed, 4},
};

// Each fixture goes through both layouts, and both the scanner and the reference are held to the
// same handwritten result. Comparing them only with each other would let a mistake they share go
// by.
TEST(Scanner, FixtureLogsInBothLayouts) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (layout == &lineLayout ? " (line)" : " (ip)"));
            std::string log = expand(c.log, *layout);
            // 0 scans the string in place. A block of seven bytes is shorter than the nine
            // characters of "Address :" and the eight of a time, so each of these is certain to
            // cross a block end.
            for (size_t block : {0, 7}) {
                ScanResult got = scanText(log, c.first, c.second, *layout, block);
                EXPECT_EQ(got.report, c.report) << "block " << block;
                EXPECT_EQ(got.last, c.last) << "block " << block;
                EXPECT_EQ(got.diff, c.diff) << "block " << block;
            }
            // The reference takes the log as one string, so one run for each layout is enough,
            // outside the loop over blocks.
            ScanResult reference = referenceScan(log, c.first, c.second, *layout);
            EXPECT_EQ(reference.report, c.report);
            EXPECT_EQ(reference.last, c.last);
            EXPECT_EQ(reference.diff, c.diff);
        }
    }
}

// A line as the mailer writes it at one moment.
std::string stampedLine(char tag, const std::string& text) {
    // The stamp is fixed at 14:25:05, which is also the local time that session() gives its time
    // entries, so a test chooses its difference by the remote time alone.
    return line(tag, "22-Dec-2026 14:25:05", text);
}

// A field line at that moment.
std::string mailerLine(char tag, const std::string& name, const std::string& text) {
    // A field's name is followed by a colon with a space before it, and this is what separates the
    // mailer's own labels from the same words inside a field's text.
    return field(tag, "22-Dec-2026 14:25:05", name, text);
}

// The verdict that session() appends by default. Tests pass another line in its place for a
// different ending, or an empty string for a session whose verdict never came.
const std::string accepted = stampedLine('*', "Password-protected session (auth=CRAM-MD5)");

// The mailer's time entry: its second block is the next line's stamp.
std::string mailerTime(const LogLayout& layout, const std::string& remote,
                       const std::string& local) {
    // Twelve characters for the line layout and eleven for the IP layout, as in timeEntry. The
    // remote time has to begin at the column the layout reads, so a date of another length would
    // move it out of place.
    std::string date = &layout == &lineLayout ? "22-Dec-2026 " : "Tue 22 Dec ";
    // "  22-Dec-2026 " is fourteen characters long, the same as "Local  clock: " in timeEntry, so
    // the clock of the next line's stamp lands where the local time is read.
    return mailerLine('=', "Time", date + remote) + "  22-Dec-2026 " + local +
           " Traffic: 1 mail, 2 files\r\n";
}

std::string session(const LogLayout& layout, const std::string& address,
                    const std::string& fields, const std::string& remote,
                    const std::string& verdict = accepted) {
    // The order matters. The fields stand between the address and the time, while the address
    // entry still waits for its time, and the verdict comes last because one that comes before the
    // time entry does not count.
    return mailerLine('=', "Station", "Station Name") + mailerLine('=', "Address", address) +
           fields + mailerTime(layout, remote, "14:25:05") + verdict;
}

// A log of the node 2:5020/1 and what a scan of it gives.
struct LogCase {
    const char* why;
    // Already whole text for one layout, unlike the log of a Case, so these tables are built anew
    // inside the loop over layouts.
    std::string log;
    std::string report;
    LastSession last;
    int diff;
};

void expectScan(const std::string& why, const std::string& log, const LogLayout& layout,
                const std::string& report, LastSession last, int diff) {
    // The name goes into the trace here, so that a failure inside the shared check still tells
    // which case it came from.
    SCOPED_TRACE(why);
    // There is no second address in these cases. The Sessions tests call a different expectScan,
    // which takes a second address and no layout.
    expectScanIn(&layout, log, nullptr, report, last, diff);
}

// A label counts unless a field's colon, one with a space before it, stands earlier on the same
// line. The colons of a stamp and the one in "Hyd:Address" have no space before them and hide
// nothing. Carriage returns do not count as characters here, so one between the space and the
// colon changes nothing.
TEST(Scanner, OnlyTheMailersOwnLabelsCount) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
        const LogLayout& l = *layout;
        // 14:25:09 less 14:25:05. The sessions that must not be believed use a remote time about
        // five hours ahead, so a wrongly accepted label shows up as a large difference in the
        // report.
        const std::string trusted = lines("14:25:9", "14:25:5", 4);
        // An empty report with noTime means that the node's address was taken but no time line
        // followed it; with noSession, the address itself was rightly passed over.
        const LogCase cases[] = {
            {"a remote's sysop name that holds the node's address label",
             session(l, "2:5020/666",
                     mailerLine(':', "SysOp", "x Address : 2:5020/1 from X"), "19:25:05"),
             "", noSession, 0},
            {"the same behind a carriage return between space and colon",
             mailerLine('=', "Address", "2:5020/666") +
                 ": 22-Dec-2026 14:25:05     Mailer \r: x Address : 2:5020/1\r\n" +
                 mailerTime(l, "19:25:05", "14:25:05") + accepted,
             "", noSession, 0},
            {"a time label in another field is not the entry's time",
             session(l, "2:5020/1", mailerLine(':', "SysOp", "Time server admin from X"),
                     "14:25:09"),
             trusted, timed, 4},
            {"a time label after another field's, with no time line after it",
             mailerLine('=', "Address", "2:5020/1") +
                 mailerLine(':', "SysOp", "Time : 22-Dec-2026 19:25:05") + accepted,
             "", noTime, 0},
            {"an address label in another field does not drop the waiting entry",
             session(l, "2:5020/1", mailerLine(':', "Flags", "Address : 2:5020/666"),
                     "14:25:09"),
             trusted, timed, 4},
            {"a label after a colon with no space before it counts",
             "=: 22-Dec-2026 14:25:05        Hyd:Address : 2:5020/1\r\n" +
                 mailerTime(l, "14:25:09", "14:25:05") + accepted,
             trusted, timed, 4},
            {"a label at the very start of the log counts",
             "Address : 2:5020/1\r\n" + mailerTime(l, "14:25:09", "14:25:05") + accepted, trusted,
             timed, 4},
            {"a field before the label on the same line, split by carriage returns",
             "  22-Dec-2026 14:25:05 Flags \r\r: XA Address : 2:5020/1\r\n" +
                 mailerTime(l, "19:25:09", "14:25:05") + accepted,
             "", noSession, 0},
        };
        for (const auto& c : cases)
            expectScan(c.why, c.log, l, c.report, c.last, c.diff);
    }
}

TEST(Scanner, LongReportKeepsEveryLineInOrder) {
    // Many times more report than any buffer on the way holds, with entries,
    // bad entries and refused sessions among each other.
    for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
        std::string log, report;
        const int count = 300;
        for (int i = 0; i < count; i++) {
            // 14:25:05 plus i seconds, so session i is i seconds ahead and each report entry
            // differs from its neighbours; a lost, repeated or misplaced one cannot go unseen. The
            // last, for i = 299, is 14:30:04, far from midnight.
            int seconds = 14 * 3600 + 25 * 60 + 5 + i;
            char remote[16], shown[16];
            snprintf(remote, sizeof remote, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                     seconds % 60);
            // The log needs two digits in each part, while the report prints none of the leading
            // zeros: for i = 1 the log has 14:25:06 and the report 14:25:6.
            snprintf(shown, sizeof shown, "%d:%d:%d", seconds / 3600, seconds / 60 % 60,
                     seconds % 60);
            // Tested before the other condition, so a session that meets both is a bad entry. That
            // happens at i = 58, where 58 % 11 is 3 and 58 % 7 is 2: its time cannot be read, so
            // no difference is printed and no refusal either.
            if (i % 11 == 3) {
                log += session(*layout, "2:5020/1", "", "ab:cd:ef");
                report += bad;
            } else if (i % 7 == 2) {
                // The empty verdict makes this a session the mailer never accepted. Its difference
                // is printed all the same, followed by the line that says it was skipped.
                log += session(*layout, "2:5020/1", "", remote, "");
                report += lines(shown, "14:25:5", i) + refused;
            } else {
                log += session(*layout, "2:5020/1", "", remote);
                report += lines(shown, "14:25:5", i);
            }
        }
        // The last session has to be an accepted one for this result. For i = 299 the remainders
        // are 2 by 11 and 5 by 7, so it is; with another count the last session may be a bad or
        // refused one, which gives noTime and 0.
        expectScan("300 sessions", log, *layout, report, timed, count - 1);
    }
}

// The difference is printed as soon as the time entry is read, but it is used only if a verdict
// follows in the right place before the next address entry. Once the node's last session fails
// this, the answer is noTime, even when an earlier session was accepted.
TEST(Scanner, OnlyAcceptedSessionsCount) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
        const LogLayout& l = *layout;
        const std::string trusted = lines("14:25:15", "14:25:5", 10);
        const std::string impostor =
            mailerLine('=', "Address", "2:5020/1") + mailerLine(':', "Mailer", "SomeMailer/1.01") +
            mailerTime(l, "19:25:05", "14:25:05") +
            stampedLine('*', "Remote presented no password when \"xxxx\" required for 2:5020/1") +
            stampedLine('*', "Password security violation - disconnecting") +
            stampedLine('*', "Session aborted");
        // 19:25:05 less 14:25:05 is five hours, or 18000 seconds. It has to appear in the report
        // and yet never as the result.
        const std::string stolen = lines("19:25:5", "14:25:5", 18000);
        // A verdict counts only right after the 23 characters of the line's stamp. The same words
        // in quotes, behind a field name or one column late are ordinary text, and the session
        // stays refused. A session that says it had no password gets a skip line of its own.
        const LogCase cases[] = {
            {"an impostor after an accepted session",
             session(l, "2:5020/1", "", "14:25:15") + impostor,
             trusted + stolen + refused, noTime, 0},
            {"an encrypted session is accepted",
             session(l, "2:5020/1", "", "14:25:15",
                     stampedLine('*', "Encrypted (2:5020/1) session")),
             trusted, timed, 10},
            {"a session without a password is not",
             session(l, "2:5020/1", "", "14:25:15", stampedLine(' ', "Non-password session")),
             trusted + unprotected, noTime, 0},
            {"a verdict on the line whose stamp gave the local time",
             mailerLine('=', "Address", "2:5020/1") +
                 mailerLine('=', "Time", (&l == &lineLayout ? "22-Dec-2026 " : "Tue 22 Dec ") +
                                             std::string("14:25:15")) +
                 "  22-Dec-2026 14:25:05 Password-protected session (auth=plain)\r\n",
             trusted, timed, 10},
            {"a verdict's words in the password the remote presented",
             session(l, "2:5020/1", "", "14:25:15",
                     stampedLine('*', "Remote presented \"Password-protected session\" when "
                                      "\"xxxx\" required for 2:5020/1")),
             trusted + refused, noTime, 0},
            {"a verdict's words after a field label of the remote's",
             session(l, "2:5020/1", "", "14:25:15",
                     mailerLine(':', "M_NUL", "Password-protected session")),
             trusted + refused, noTime, 0},
            {"a verdict a column late", session(l, "2:5020/1", "", "14:25:15",
                                                 stampedLine('*', " Non-password session")),
             trusted + refused, noTime, 0},
            {"a verdict before the time entry",
             mailerLine('=', "Address", "2:5020/1") + accepted + mailerTime(l, "14:25:15", "14:25:05"),
             trusted + refused, noTime, 0},
            {"a verdict after the next session's address entry belongs to it",
             session(l, "2:5020/1", "", "14:25:15", "") +
                 session(l, "2:5020/666", "", "14:25:15", accepted),
             trusted + refused, noTime, 0},
            {"an earlier difference is never used",
             session(l, "2:5020/1", "", "14:25:15") + mailerLine('=', "Address", "2:5020/1") +
                 stampedLine('*', "Session aborted"),
             trusted, noTime, 0},
            {"a Ctrl-Z line between two sessions hides nothing",
             session(l, "2:5020/1", "", "14:25:10") + "\x1a\x1a\r\n" +
                 session(l, "2:5020/1", "", "14:25:05"),
             lines("14:25:10", "14:25:5", 5) + lines("14:25:5", "14:25:5", 0), timed, 0},
        };
        for (const auto& c : cases)
            expectScan(c.why, c.log, l, c.report, c.last, c.diff);
    }
}

TEST(Scanner, EntryEndingAtTheLastDigitOfTheLog) {
    // Columns from the T of the label. The line layout reads the remote time
    // from columns 19 to 26 and the local time from 42 to 49; "Time : " and
    // twelve characters fill 0 to 18, the newline is 27, and the next line's
    // fourteen characters 28 to 41. The IP layout reads one column to the
    // left: eleven characters, remote 18 to 25, newline 26, local 41 to 48.
    // Either way the local second's last digit is the log's last character.
    const std::string line = "Address : 2:5020/1\nTime : 22-Dec-2026 14:25:09\n  22-Dec-2026 14:25:05";
    // "Tue 22 Dec " is one character shorter than the date above, which moves both times one
    // column to the left.
    const std::string ip = "Address : 2:5020/1\nTime : Tue 22 Dec 14:25:09\n  22-Dec-2026 14:25:05";
    // Scanned in place, so the last digit is also the last byte there is to read, and the entry
    // must still be complete. No verdict can follow it, so the end of the log closes the session
    // as refused.
    EXPECT_EQ(scanText(line, "2:5020/1", nullptr, lineLayout).report,
              lines("14:25:9", "14:25:5", 4) + refused);
    EXPECT_EQ(scanText(ip, "2:5020/1", nullptr, ipLayout).report,
              lines("14:25:9", "14:25:5", 4) + refused);
}

TEST(Scanner, EndOfTheLogInsideTheLastSession) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
        SCOPED_TRACE(layout == &lineLayout ? "line" : "ip");
        std::string whole = expand("Address : 2:5020/1\n@00:00:04 00:00:00@", *layout);
        std::string last = expand("Address : 2:5020/1\n@00:00:09 00:00:00@", *layout);
        // The last session is the node's once its address is whole, on the
        // first line. The last character of its time entry is the local
        // second's; its verdict is whole at the verdict's last letter. DOS
        // padding after the cut changes nothing.
        size_t entryEnd = last.find(" Password") - 1;
        // The index just past the last letter of "session", where the newline stands. Keeping this
        // many characters leaves the verdict whole and drops only the newline.
        size_t verdictEnd = last.find("session\n") + 7;
        // `keep` is a length, so the first round ends the log right after the address, before its
        // newline, and the last one right after the verdict.
        for (size_t keep = last.find('\n'); keep <= verdictEnd; keep++) {
            // The padding must not join what precedes it. Right after the address, a Ctrl-Z taken
            // as text would lengthen the token to another address, and the answer would no longer
            // be noTime.
            for (const char* padding : {"", "\x1a", "\x1a\r\x1a"}) {
                SCOPED_TRACE(std::to_string(keep) + (*padding ? " padded" : ""));
                std::string log = whole + last.substr(0, keep) + padding;
                // Cuts at a multiple of three are read in blocks of five bytes and the rest in
                // place, so both ways of reading are tried without doubling the runs.
                ScanResult got = scanText(log, "2:5020/1", nullptr, *layout, keep % 3 ? 0 : 5);
                std::string report = lines("0:0:4", "0:0:0", 4);
                // `entryEnd` is an index and `keep` a length, so the entry is whole once `keep` is
                // greater. Up to there a cut-off entry prints nothing, not even the bad entry
                // line; then the difference appears with a refusal, which goes away when the
                // verdict is complete.
                if (keep > entryEnd)
                    report += lines("0:0:9", "0:0:0", 9) + (keep < verdictEnd ? refused : "");
                EXPECT_EQ(got.report, report);
                // The first session was accepted with 4 seconds, but any cut before the verdict's
                // end gives noTime. The older difference must not stand in for that of the
                // unfinished last session.
                EXPECT_EQ(got.last, keep == verdictEnd ? timed : noTime);
                EXPECT_EQ(got.diff, keep == verdictEnd ? 9 : 0);
            }
        }
    }
}

TEST(Scanner, CtrlZAtEveryBlockEnd) {
    // Ctrl-Z bytes inside the log are text: in the verdict line's stamp they
    // count as columns. At the end they are padding, after which the last
    // entry is cut off. Either way a block may end among them.
    const std::string session = "Address : 2:5020/1\nTime : 22 Dec 2026 00:00:04\n"
                                "Local  clock: 00:00:00\n"
                                "*\x1a" "22-Dec-2026\r\x1a" "14:25:05\x1aPassword-protected session\n";
    // The local second lacks its last digit. The padding behind it must not be taken for that
    // digit: as text it would complete the entry and print it as a bad one, while a cut-off entry
    // prints nothing.
    const std::string cut = "Address : 2:5020/1\nTime : 22 Dec 2026 00:00:09\nLocal  clock: 00:00:0";
    const std::string entry = "Address : 2:5020/1\nTime : 22 Dec 2026 00:00:04\nLocal  clock: 00:00:00\n";
    // Eleven pairs make 22 characters, and with the "*" before them 23, the width after which a
    // verdict is looked for. Each Ctrl-Z in them has to be counted, or the verdict would seem to
    // come too early.
    std::string everyOther;
    for (int i = 0; i < 11; i++)
        everyOther += "\x1ax";
    const std::string verdict = "Password-protected session\n";
    // The stamp of the first log is 23 characters with its carriage return left out: 1 + 1 + 11 +
    // 1 + 8 + 1. In the last case two Ctrl-Z bytes stand before the verdict, which makes 24, so
    // the session is refused; dropping one at a block end would wrongly accept it.
    const LogCase cases[] = {
        {"text in between", session + "\x1a\r\x1a", lines("0:0:4", "0:0:0", 4), timed, 4},
        {"padding after a cut-off entry", session + cut + "\x1a\r\x1a\x1a",
         lines("0:0:4", "0:0:0", 4), noTime, 0},
        // Read two bytes at a time, one of these ends each block in a Ctrl-Z.
        {"every other character of the stamp, one way", entry + "*" + everyOther + verdict,
         lines("0:0:4", "0:0:0", 4), timed, 4},
        {"every other character of the stamp, the other", "\n" + entry + "*" + everyOther + verdict,
         lines("0:0:4", "0:0:0", 4), timed, 4},
        {"a lost Ctrl-Z would make this a verdict",
         "Address : 2:5020/1\nTime : 22 Dec 2026 00:00:04\nLocal  clock: 00:00:00\n"
         "*\x1a" "22-Dec-2026 14:25:05\x1a\x1aPassword-protected session\n\x1a",
         lines("0:0:4", "0:0:0", 4) + refused, noTime, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // From the scan in place through one byte at a time up to the whole log in one block, so a
        // block end falls at each position of the log, among the Ctrl-Z bytes too.
        for (size_t block = 0; block <= c.log.size(); block++) {
            ScanResult got = scanText(c.log, "2:5020/1", nullptr, lineLayout, block);
            EXPECT_EQ(got.report, c.report) << "block " << block;
            EXPECT_EQ(got.last, c.last) << "block " << block;
            EXPECT_EQ(got.diff, c.diff) << "block " << block;
        }
    }
}

TEST(Scanner, EachLayoutReadsTheOtherOneColumnOff) {
    // Digits in every column either layout reads, so that both read times.
    std::string log = "Address : 2:5020/1\n"
                      "Time : 22 Dec 2026123045123\n"
                      "Local  clock:012345012\n";
    // Columns 19 to 26 hold "23045123", read as 23, 45 and 23 with the characters between them
    // passed over. Columns 42 to 49 hold "12345012", which gives 12:45:12. The difference is 85523
    // - 45912 = 39611.
    ScanResult line = scanText(log, "2:5020/1", nullptr, lineLayout);
    EXPECT_EQ(line.report, lines("23:45:23", "12:45:12", 39611) + refused);
    // One column to the left the digits are "12304512" and "01234501", which give 12:04:12 and
    // 01:34:01, so 43452 - 5641 = 37811. The characters between the digits are not checked, so a
    // log read in the wrong layout can give a believable time.
    ScanResult ip = scanText(log, "2:5020/1", nullptr, ipLayout);
    EXPECT_EQ(ip.report, lines("12:4:12", "1:34:1", 37811) + refused);
}

TEST(Scanner, LabelAfterNearMissesAtEveryOffset) {
    // Near misses of the label, some with colons and carriage returns among
    // them so that they cannot all be passed over at once, then the label,
    // whole or stretched by carriage returns, wherever it falls in a stride
    // of vectors, in each width of vector the processor has. Text after the
    // entry makes the label's end fall in a stride tested whole, not only in
    // the rest of the block after the last stride.
    const std::string entry = expand(" 2:5020/1\n@00:00:04 00:00:00@", lineLayout);
    // 300 further characters without a label or a verdict, which may not change the result.
    const std::string after = "\r\n" + std::string(300, 'x');
    // Each holds at most one carriage return, before, inside or after the label. Since these are
    // dropped, all of them spell the same label.
    const char* const labels[] = {"Address :", "A\rddress :", "Addr\ress :", "Address \r:",
                                  "\rAddress :", "Address :\r"};
    const char* const missesOf[] = {"AdAd:", "Adx", "Add:r", "Address", "Addrx",
                                    "Ad\r\n", "A\r", "Address\r:", "x\r"};
    // The width is a setting of the whole process and holds for the scans that follow, so it is
    // set before the logs are tried.
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        for (const char* label : labels) {
            for (const char* misses : missesOf) {
                std::string before;
                // `before` grows by one character a round, from empty to 159, so the label is
                // tried at each of these distances from the start of the log.
                while (before.size() < 160) {
                    SCOPED_TRACE(std::string(wide ? "wide, " : "narrow, ") + "label " +
                                 ::testing::PrintToString(label) + " after " +
                                 ::testing::PrintToString(before));
                    // With no tail the label lies near the end of the log, and with the long one
                    // far from it, so the same label is found by either way of going through a
                    // block.
                    for (const std::string& tail : {std::string(), after}) {
                        ScanResult got = scanText(before + label + entry + tail, "2:5020/1", nullptr,
                                                  lineLayout);
                        EXPECT_EQ(got.report, lines("0:0:4", "0:0:0", 4));
                        EXPECT_EQ(got.last, timed);
                    }
                    // Takes the next character of the repeating pattern, so the label also follows
                    // a near miss that breaks off in the middle: after "Ad" of "Adx" the text
                    // reads "AdAddress :".
                    before += misses[before.size() % strlen(misses)];
                }
            }
        }
    }
    // Put back for the tests that run later in this process, which would otherwise scan with
    // narrow vectors only.
    allowWideVectors(true);
}

TEST(Scanner, NoLabelAmongNearMisses) {
    // A newline inside it breaks a label, and so does anything else; near
    // misses of every shape, long enough to fill many strides.
    const std::string entry = " 2:5020/1\n" + expand("@00:00:04 00:00:00@", lineLayout);
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        // Each pattern breaks the label in its own way: too few letters, a newline inside it, with
        // or without a carriage return, a semicolon for the colon, or a Ctrl-Z. A carriage return
        // alone would not break it.
        for (const char* misses : {"Adx", "Ad\r\n", "Address\r\n:", "Addr\ress\n :", "A\rddress; ",
                                   "Address\x1a:"}) {
            SCOPED_TRACE(std::string(wide ? "wide, " : "narrow, ") + ::testing::PrintToString(misses));
            std::string log;
            // Whole patterns are appended, so the log ends in a complete near miss and the node's
            // address comes right after it. If that last one passed for a label, the session would
            // be found.
            while (log.size() < 300)
                log += misses;
            // The entry behind the address is valid and accepted, so noSession can only come from
            // the label not being recognised.
            EXPECT_EQ(scanText(log + entry, "2:5020/1", nullptr, lineLayout).last, noSession);
        }
    }
    allowWideVectors(true);
}

TEST(Scanner, NearMissOfTheLabelsLastCharacterInAWholeStride) {
    // No carriage return anywhere, so that the strides around the near miss
    // are tested whole: its first eight characters are the label's.
    const std::string log = std::string(300, 'x') + "\nAddress ; 2:5020/1\n" +
                            expand("@00:00:04 00:00:00@", lineLayout) + std::string(200, 'x');
    // Both widths, since the strides differ in length and the near miss falls at another place in
    // each.
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        SCOPED_TRACE(wide ? "wide" : "narrow");
        EXPECT_EQ(scanText(log, "2:5020/1", nullptr, lineLayout).last, noSession);
    }
    allowWideVectors(true);
}

TEST(Scanner, LongRunOfCtrlZBetweenSessions) {
    // Inside the log, Ctrl-Z bytes are text however many there are; they are
    // handed out a buffer at a time.
    const std::string log = expand("Address : 2:5020/1\n@00:00:04 00:00:00@", lineLayout) +
                            std::string(5000, '\x1a') + "\n" +
                            expand("Address : 2:5020/1\n@00:00:09 00:00:00@", lineLayout);
    // The reference gives the expected result for the blocks below, and its own report is first
    // held to handwritten text, so that the two cannot agree on something wrong.
    ScanResult want = referenceScan(log, "2:5020/1", nullptr, lineLayout);
    EXPECT_EQ(want.report, lines("0:0:4", "0:0:0", 4) + lines("0:0:9", "0:0:0", 9));
    // In blocks of 64 and 1000 bytes some blocks hold nothing but Ctrl-Z, and even 4096 is less
    // than the run of 5000. Whether such bytes are text or padding cannot be told until something
    // else follows them, so they have to be kept across blocks.
    for (size_t block : {0, 64, 1000, 4096}) {
        ScanResult got = scanText(log, "2:5020/1", nullptr, lineLayout, block);
        EXPECT_EQ(got.report, want.report) << "block " << block;
        EXPECT_EQ(got.last, want.last) << "block " << block;
    }
}

TEST(Scanner, LabelsAndEntriesAcrossBlockEnds) {
    std::string log = expand("noise\r\nAddress : 2:5020/1\r\n@00:00:04 00:00:00@", lineLayout);
    // A block of n bytes ends at position n, so over the loop each position of the log is a block
    // end at least once.
    for (size_t block = 1; block <= log.size(); block++) {
        SCOPED_TRACE(block);
        ScanResult got = scanText(log, "2:5020/1", nullptr, lineLayout, block);
        EXPECT_EQ(got.report, lines("0:0:4", "0:0:0", 4));
        EXPECT_EQ(got.last, timed);
    }
}

// A session of the node refused by a phrase whose last character is the
// first of an address label, "Unauthorized AKAddress :": that label begins
// another session of the node, which the mailer authenticates, 15 s ahead.
std::string refusalThatBeginsAnAddressLabel() {
    // The first session is 14:31:52 against 14:31:42, 10 seconds ahead, and is refused. The second
    // label starts with the last A of the phrase, so a scan that went on after that letter would
    // miss it and answer noTime for the refused session. The remaining lines give the second
    // session 14:31:57, 15 seconds ahead, and a checked password.
    return session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                   line('*', now, "Unauthorized AKAddress : 2:5020/1")) +
           field('=', now, "Time", "22-Dec-2026 14:31:57") +
           line(' ', now, "Traffic: 0 mail, 0 files") + checked;
}

TEST(Scanner, APhraseThatBeginsALabelInEveryBlockSize) {
    // The label is found inside the phrase however the blocks cut the line:
    // in place, a line at a time and a character at a time.
    const std::string log = refusalThatBeginsAnAddressLabel();
    for (size_t block = 1; block <= log.size(); block++) {
        SCOPED_TRACE(block);
        ScanResult got = scanText(log, "2:5020/1", nullptr, lineLayout, block);
        // timed with 15 shows that the second session was found, since the first alone would give
        // noTime and 0.
        EXPECT_EQ(got.last, timed);
        EXPECT_EQ(got.diff, 15);
    }
}

TEST(Sessions, OnlyAnAuthenticatedLastSessionCounts) {
    // What a caller that claims the node's address, without its password,
    // makes the mailer write.
    const std::string noPassword =
        line('*', now, "Remote presented no password when \"secret\" required for 2:5020/1") +
        line('*', now, "Password security violation - disconnecting");
    // The text of a field that brings its own line breaks. Its later lines begin like the
    // mailer's, with no field name before the label, so their address, time and verdict are read
    // as real. They look accepted with a difference of five hours, and only what the mailer writes
    // after them can take that back.
    const std::string forgedLines = "x\r\n= " + now + "    Address : 2:5020/1\r\n= " + now +
                                    "       Time : 22-Dec-2026 19:31:42\r\n  " + now +
                                    " Password-protected session (auth=CRAM-MD5)";
    // 19:31:42 against the 14:31:42 of the next line's stamp. The cases expect it in the report
    // but never as a usable difference.
    const std::string forged = lines("19:31:42", "14:31:42", 18000);
    const std::string ten = lines("14:31:52", "14:31:42", 10);
    const std::string trusted = session("2:5020/1", "22-Dec-2026 14:31:52");
    // It says outright that there was no password, so it is reported as unprotected rather than
    // refused.
    const std::string impostor = session("2:5020/1", "22-Dec-2026 19:31:42", now, "",
                                         line(' ', now, "Non-password session"));
    // What follows the time entry is weighed: a refusal beats a missing password, and a missing
    // password beats a checked one, so one good verdict cannot outweigh a bad one. The refusals
    // too count only in the verdict's column and after the time entry. Where another node's
    // address line follows a session that looked accepted, the result is laterSession, so a forged
    // time is not used there either.
    const struct {
        const char* why;
        std::string log;
        const char* second;
        std::string report;
        LastSession last;
        int diff;
    } cases[] = {
        {"an authenticated session", trusted, nullptr, ten, timed, 10},
        {"an encrypted one", session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                                     line(' ', now, "Encrypted (2:5020/1) session")),
         nullptr, ten, timed, 10},
        {"an impostor without a password after it", trusted + impostor, nullptr,
         ten + forged + unprotected, noTime, 0},
        {"no password, then forbidden",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Non-password session") +
                     line('*', now, "Incoming non-password sessions are forbidden by atom "
                                    "\"Accept Nodes Only Pwd-Prot\"")),
         nullptr, ten + refused, noTime, 0},
        {"a password checked, then refused",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Password-protected session (auth=plain)") + noPassword),
         nullptr, ten + refused, noTime, 0},
        {"a refusal whose last characters begin the node's address label: a new session",
         refusalThatBeginsAnAddressLabel(), nullptr,
         ten + refused + lines("14:31:57", "14:31:42", 15), timed, 15},
        {"a checked password beside no password is a forgery",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line(' ', now, "Non-password session")),
         nullptr, ten + unprotected, noTime, 0},
        {"lines forged in the remote's words, then the mailer's refusal",
         field('=', now, "Address", "2:5020/1") + field(':', now, "SysOp", forgedLines) +
             field(':', now, "Mailer", "SomeMailer/1.01") + noPassword,
         nullptr, forged + refused, noTime, 0},
        {"the same, closed by a forged address line of another node",
         field('=', now, "Address", "2:5020/1") +
             field(':', now, "SysOp", forgedLines + "\r\n= " + now + "    Address : 2:5020/999") +
             noPassword,
         nullptr, forged, laterSession, 0},
        {"the same, closed by a forged address line that gives no address",
         field('=', now, "Address", "2:5020/1") +
             field(':', now, "SysOp", forgedLines + "\r\n= " + now + "    Address : ") + noPassword,
         nullptr, forged, laterSession, 0},
        {"a verdict forged in the remote's time, then its M_ERR",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "22-Dec-2026 19:31:42\r\n  " + now +
                                         " Password-protected session (auth=CRAM-MD5)") +
             line('*', now, "Err: Bad password"),
         nullptr, forged + refused, noTime, 0},
        {"another node's session after the node's", trusted + field('=', now, "Address", "2:5020/7"),
         nullptr, ten, laterSession, 0},
        {"another node's whole session after it",
         trusted + session("2:5020/7", "22-Dec-2026 14:31:42"), nullptr, ten, laterSession, 0},
        {"an address line cut off by the end of the log", trusted + "= " + now + "    Address :",
         nullptr, ten, laterSession, 0},
        {"the second address's session after the first's",
         trusted + session("2:5020/2", "22-Dec-2026 14:31:47"), "2:5020/2",
         ten + lines("14:31:47", "14:31:42", 5), timed, 5},
        {"another node's session, then the node's",
         session("2:5020/7", "22-Dec-2026 14:31:42") + trusted, nullptr, ten, timed, 10},
        {"another node refused, its echoed password naming the node",
         trusted + session("2:5020/7", "22-Dec-2026 14:31:42", now, "",
                           line('*', now, "Remote presented \"Address : 2:5020/1 x\" when \"s\" "
                                          "required for 2:5020/7")),
         nullptr, ten, noTime, 0},
        {"each refusal",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line('*', now, "Remote presented reserved word \"x\"")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Remote reported password failure")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Incoming sessions with unlisted nodes are forbidden by "
                                              "atom \"Accept Nodes Only Listed\"")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Password failure?")),
         nullptr, ten + refused + ten + refused + ten + refused + ten + refused, noTime, 0},
        {"each phrase with its last character wrong",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Password-protected sessioN (auth=plain)") +
                     line(' ', now, "Encrypted [2:5020/1] session")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     line(' ', now, "Non-password sessioN") +
                         line('*', now, "Remote presented\"x\" when \"s\" required") +
                         line('*', now, "Remote reported password failurE") +
                         line('*', now, "Incoming non-password sessions are forbiddeN") +
                         line('*', now, "Incoming sessions with unlisted nodes are forbiddeN") +
                         line('*', now, "Password security violatioN") +
                         line('*', now, "Password failure!") + line('*', now, "Err:x") + checked),
         nullptr, ten + refused + ten, timed, 10},
        {"a refusal outranks no password",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Non-password session") + line('*', now, "Err: Bad password")),
         nullptr, ten + refused, noTime, 0},
        {"a refusal a column late counts for nothing",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line('*', now, " Remote presented no password")),
         nullptr, ten, timed, 10},
        {"a refusal before the time entry counts for nothing",
         field('=', now, "Address", "2:5020/1") + line('*', now, "Err: x") +
             field('=', now, "Time", "22-Dec-2026 14:31:52") + line(' ', now, "x") + checked,
         nullptr, ten, timed, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases differ in their second address as well, so it is passed on here; where it is
        // given, a session of either address counts as the node's.
        expectScan(c.log, c.second, c.report, c.last, c.diff);
    }
}

TEST(Sessions, TheWordsOfTheAddressLineWithAWindow) {
    // The window holds the stamps of `now`, 22 Dec 2026 14:31:42 UTC, and
    // its record's address is `recorded`.
    const std::string connect = line('^', now, "CONNECT From 192.0.2.7 #24554");
    // A session that names another node first and 2:5020/1 only as its second word. It does not
    // count as the node's session, so alone it gives noSession, but its address line still matters
    // to the window's results.
    const std::string hub = field('=', now, "Address", "2:50/0 2:5020/1");
    const std::string timed10 = session("2:5020/1", "22-Dec-2026 14:31:52");
    const struct {
        const char* why;
        std::string log;
        const char* recorded;
        LastSession last;
        // listsRecorded asks whether the node's accepted session names the recorded address as a
        // whole word, and inWindow whether an address line that lists the node is stamped inside
        // the window. oneConnection turns false when a CONNECT line stands between two address
        // lines that list the node; one before the first changes nothing.
        bool listsRecorded, inWindow, oneConnection;
    } cases[] = {
        {"the node's address", timed10, "2:5020/1", timed, true, true, true},
        {"the recorded point as a later word", session("2:5020/1 2:5020/1.1", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, true, true, true},
        {"not among the words", timed10, "2:5020/1.1", timed, false, true, true},
        {"a word compared byte for byte", session("2:5020/1 2:5020/1.1@fidonet", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, false, true, true},
        {"a longer word", session("2:5020/1 2:5020/1.10", "22-Dec-2026 14:31:52"), "2:5020/1.1",
         timed, false, true, true},
        {"words split by two spaces", session("2:5020/1  2:5020/1.1", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, true, true, true},
        {"a carriage return in a word is dropped",
         session("2:5020/1 2:5020/1.\r1", "22-Dec-2026 14:31:52"), "2:5020/1.1", timed, true, true,
         true},
        {"a session whose verdict did not come lists nothing that counts",
         session("2:5020/1 2:5020/1.1", "22-Dec-2026 14:31:52", now, "", ""), "2:5020/1.1", noTime,
         false, true, true},
        {"a hub's session that lists the node second", hub, "2:5020/1", noSession, false, true, true},
        {"the same, then the node's over its connection", hub + timed10, "2:5020/1", timed, true,
         true, true},
        {"the same over another connection", hub + connect + timed10, "2:5020/1", timed, true, true,
         false},
        {"the node's, then a hub's over another connection", timed10 + connect + hub, "2:5020/1",
         laterSession, false, true, false},
        {"a connection before the hub's session", connect + hub + timed10, "2:5020/1", timed, true,
         true, true},
        {"a carriage return before the later word",
         field('=', now, "Address", "2:5099/100\r 2:5020/1") + connect + timed10, "2:5020/1",
         timed, true, true, false},
        {"the hub's address line stamped the day before",
         field('=', "21-Dec-2026 14:31:42", "Address", "2:50/0 2:5020/1"), "2:5020/1", noSession,
         false, false, true},
        {"the node named in another field's text",
         field(':', now, "SysOp", "x Address : 2:50/0 2:5020/1") + connect + timed10, "2:5020/1",
         timed, true, true, true},
        {"a label that ends its line: the next line's first word alone is read",
         line('=', now, "   Address :") + "2:50/0 2:5020/1\r\n" + connect + timed10,
         "2:5020/1", timed, true, true, true},
    };
    // From 60 seconds before the instant of `now` to 20 seconds after it. Stamps are read in the
    // local zone, so this fits only while the process runs in UTC, the zone that Zone returns to.
    const Window window = {true, 1797949902 - 60, 1797949902 + 20, {}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a copy of its own, so that one case's recorded address does not stay for
        // the next.
        Window w = window;
        // The address is an array inside the window, so its text is copied in; snprintf keeps to
        // the array's size and ends it with a NUL.
        snprintf(w.recorded, sizeof w.recorded, "%s", c.recorded);
        for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
            // A block of one byte parts each character of the words and stamps from the next, so
            // whatever the scan needs later has to outlive its block.
            for (size_t block : {0, 1, 7, 64}) {
                ScanResult got = scanText(c.log, "2:5020/1", nullptr, *layout, block, w);
                EXPECT_EQ(got.last, c.last) << "block " << block;
                EXPECT_EQ(got.listsRecorded, c.listsRecorded) << "block " << block;
                EXPECT_EQ(got.inWindow, c.inWindow) << "block " << block;
                EXPECT_EQ(got.oneConnection, c.oneConnection) << "block " << block;
            }
            // The reference has to agree on the window's three results as well as on the last
            // session.
            ScanResult reference = referenceScan(c.log, "2:5020/1", nullptr, *layout, w);
            EXPECT_EQ(reference.last, c.last);
            EXPECT_EQ(reference.listsRecorded, c.listsRecorded);
            EXPECT_EQ(reference.inWindow, c.inWindow);
            EXPECT_EQ(reference.oneConnection, c.oneConnection);
        }
        // Without a window no word but the first is read.
        ScanResult plain = scanText(c.log, "2:5020/1", nullptr, lineLayout, 0);
        // These are the values of a scan that did not look: even the logs with a CONNECT line
        // between two sessions give true for oneConnection here, so the three results say
        // something only with a window.
        EXPECT_FALSE(plain.listsRecorded);
        EXPECT_FALSE(plain.inWindow);
        EXPECT_TRUE(plain.oneConnection);
    }
}

TEST(Sessions, AStampsHourAroundAChangeOfSummerTime) {
    // A stamp's reading is found once for its hour where the zone keeps one
    // offset through it: not in an hour that it repeats, nor in one with a
    // change inside it. XST is an hour behind UTC and repeats 01:00 to 01:59
    // on 1 November 2026; the other zone goes from +10:30 to +11 at 02:15 on
    // 8 March 2026, and skips 02:15 to 02:44.
    const char* repeats = "XST1XDT,M3.2.0,M11.1.0";
    // In these zone strings an offset counts west of UTC, so -10:30 means ten and a half hours
    // ahead. The half-hour step at 02:15 leaves two offsets within one clock hour, so an offset
    // found for 02:10 is wrong for 02:50.
    const char* halfHour = "<+1030>-10:30<+11>-11,M3.2.0/2:15,M11.1.0";
    // The stamp 01:30 fits two instants, 01:30 UTC while summer time lasts and 02:30 UTC after it.
    // The window may lie around either one, and an hour later it lies around neither.
    const long long laterReading = 1793500200;   // 1 Nov 2026 02:30 UTC: 01:30 in XST
    // With the old offset, 02:50 would be 16:20 UTC, 1800 seconds later. The window is only 80
    // seconds wide, so using the wrong offset changes the answer.
    const long long afterTheChange = 1772898600; // 7 Mar 2026 15:50 UTC: 02:50 at +11
    const struct {
        const char* why;
        const char* zone;
        std::string stamp;
        long long at; // the instant the window is around
        bool inWindow;
    } cases[] = {
        {"a repeated hour, the window at its later reading", repeats, "01-Nov-2026 01:30:00",
         laterReading, true},
        {"the same, at its earlier reading", repeats, "01-Nov-2026 01:30:00", laterReading - 3600,
         true},
        {"the same, at neither", repeats, "01-Nov-2026 01:30:00", laterReading + 3600, false},
        {"after a change inside the hour", halfHour, "08-Mar-2026 02:50:00", afterTheChange, true},
        {"the same, at the offset from before the change", halfHour, "08-Mar-2026 02:50:00",
         afterTheChange + 1800, false},
        {"before the change in the same hour", halfHour, "08-Mar-2026 02:10:00",
         afterTheChange - 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the log is scanned and undone at the end of each round, so each case starts
        // from UTC and no later test inherits the zone.
        Zone zone(c.zone);
        // The same stamp serves as the remote and the local time, so the difference is 0 and the
        // session is accepted; only the reading of the stamp as an instant can change the result.
        const std::string log = field('=', c.stamp, "Address", "2:5020/1") +
                                field('=', c.stamp, "Time", c.stamp) +
                                line(' ', c.stamp, "Traffic: 0 mail, 0 files") +
                                line(' ', c.stamp, "Password-protected session (auth=CRAM-MD5)");
        // The recorded address is left empty, because only the stamp's place in the window is
        // looked at here.
        const Window window = {true, c.at - 60, c.at + 20, {}};
        EXPECT_EQ(scanText(log, "2:5020/1", nullptr, lineLayout, 0, window).inWindow, c.inWindow);
        // The reference is held to the same handwritten answer, so the way the scanner reuses an
        // offset within an hour is checked against the zone's rules and not just against another
        // result.
        EXPECT_EQ(referenceScan(log, "2:5020/1", nullptr, lineLayout, window).inWindow, c.inWindow);
    }
}

} // namespace
