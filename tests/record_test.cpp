// Which steps the mailer's session record allows: the run as a whole, with a
// log and a binary_log in the mailer's shape laid in a folder.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "driver_run.h"
#include "mailer_lines.h"
#include "mailer_record.h"

namespace {

// Lays a mailer log and a binary_log in a folder for each table row, runs the program on them
// under a fake clock, and checks report, exit status and clock setting together. The helpers build
// a session's log lines and its binary record separately, so a row can let the two disagree in one
// respect. Both are anchored to the same instant, the date and the number of seconds having to
// name the same day. The two tests feed their rows to one runner, once with the IP log layout and
// once with the modem line's.
const std::string date = "22-Dec-2026";
// 20809 whole days of 86400 s plus 52302 s, which is 14:31:42. The record built on it runs from
// 14:31:32 to 14:32:02, and the program's usual now is 14:32:07; the times written out in the
// expected reports depend on these values.
const long long stamp = 1797949902; // 22-Dec-2026 14:31:42 UTC: the node's session's lines
// The mailer's record of that session: from 10 s before its lines to 20 s
// after them; the program runs 5 s after its end.
const long long start = stamp - 10, length = 30, end = start + length, now = end + 5;

const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9\n";
const std::string entry = "\nremote time 14:31:52\n local time 14:31:42\n  diff time 10 sec\n";

const std::string noFile = "* No session record of the mailer beside the log, clock left alone\n";
const std::string noRecord = "* The mailer recorded no session of the node, clock left alone\n";
const std::string notAuthenticated =
    "* The mailer did not record the node's last session as authenticated, clock left alone\n";
const std::string notRecorded =
    "* The log's last session of the node is not the one the mailer recorded, clock left alone\n";
const std::string twoConnections =
    "* More than one connection shows a session of the node at its recorded time, clock left alone\n";
// The number is negative when the recorded end still lies ahead of the clock: an end 3 s from now
// is reported as -3 s before now.
std::string endedAgo(long long seconds) {
    return "* The mailer's last session of the node ended " + std::to_string(seconds) +
           " s before now, clock left alone\n";
}

std::string line(char tag, const std::string& time, const std::string& text) {
    return logLine(tag, date, time, text);
}

// A session of `address` over BinkP, its remote's clock 10 s ahead, on its
// own connection of an IP line, with the verdict `verdict`.
std::string binkpSession(const std::string& time, const std::string& address = "2:5020/1",
                         const std::string& verdict = "Password-protected session (auth=CRAM-MD5)") {
    // The remote's time is fixed, so `time` alone sets the difference: 14:31:42 gives 10 s and
    // 14:31:52 gives 0. Every line carries the same stamp.
    return line(' ', time, "Using log file IP_1.LOG") +
           line('^', time, "CONNECT From 192.0.2.7 #24554") +
           dataLine('=', date, time, "Address", address) +
           dataLine('=', date, time, "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
           line(' ', time, "Remote has 0b of mail and 0b of files for us") + line(' ', time, verdict) +
           line(' ', time, "Session completed successfully");
}

// The same over EMSI on a modem line.
std::string emsiSession(const std::string& time) {
    // The remote's time here carries no zone, unlike the BinkP one, but is again 10 s ahead when
    // `time` is 14:31:42.
    return line('^', time, "CONNECT 33600/ARQ/V34/LAPM/V42BIS") +
           dataLine('=', date, time, "Address", "2:5020/1") +
           dataLine('=', date, time, "Time", "22-Dec-2026 14:31:52") +
           line(' ', time, "Remote has 0b of mail and 0b of files for us") +
           line(' ', time, "Password-protected session (auth=CRAM-MD5)") +
           line(' ', time, "Session completed successfully");
}

// Zone 2 and net 5020 are fixed, so the defaults give 2:5020/1, the address that runCases passes
// to the program. `type` is a set of bits joined with |.
std::string recordOf(long long from, long long seconds, unsigned type, unsigned node = 1,
                     unsigned point = 0) {
    return mailerRecord({2, 5020, node, point, from, seconds, type});
}
const std::string nodeRecord = recordOf(start, length, incoming | authenticated | overIp);
const std::string otherNode = recordOf(start, length, incoming | authenticated, 7);

// Marks a row that has no binary_log at all. An empty string can't serve for that, since it stands
// for a file that exists with no bytes in it.
const char* const noRecordFile = "\x01no file";

// The entry, then the clock stepped 10 s from `now` to `then`, both on the
// fixture's day.
std::string steppedAt(const std::string& now, const std::string& then) {
    // Nothing is computed here: the caller gives both times, 10 s apart, and neither may pass
    // midnight because the day is written in.
    return entry + "\n* Current date is Tue Dec 22 " + now + " 2026\n* New date is Tue Dec 22 " +
           then + " 2026\n";
}
const std::string stepped = steppedAt("14:32:07", "14:32:17");

struct Case {
    const char* why;
    std::string log;
    std::string records; // binary_log's bytes, or noRecordFile
    // The fake clock's reading at the run, and the base of the expected setting, now + 10.
    long long now;
    std::string report; // after the header lines
    // 0 where the clock is stepped or the difference is 0, 5 where the clock is left alone.
    int status;
};

// The report after its header lines.
std::string afterHeader(const std::string& report) {
    const std::string header = "* Address : 2:5020/1\n";
    size_t at = report.find(header);
    // Without the header the whole report is returned, so a failed comparison shows all of it.
    return at == std::string::npos ? report : report.substr(at + header.size());
}

// Every row that steps the clock must have a remote 10 s ahead, because the new time is checked as
// now + 10.
void runCases(const std::vector<Case>& cases, const LogLayout& layout,
              const std::string& logName = "IP_1.LOG") {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Made anew for each row, so that a row without a record does not meet the binary_log of
        // the row before.
        Folder folder;
        std::string log = folder.put(logName, c.log);
        // Compares the characters, not the pointers, as `records` is a std::string.
        if (c.records != noRecordFile)
            folder.put("binary_log", c.records);
        FakeClock clock;
        clock.now = c.now;
        DriverRun r = runWith({"korvan", log, "2:5020/1"}, clock, nullptr, layout);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(afterHeader(r.report), c.report + bottom);
        // The expected report decides whether a step is due, so a row can't ask for the text of a
        // step without the setting itself.
        bool steps = c.report.find("* New date") != std::string::npos;
        // Must be an ASSERT: it leaves the function before sets[0] is read from an empty list. The
        // rows after a failure here are then not run.
        ASSERT_EQ(clock.sets.size(), steps ? 1u : 0u);
        if (steps)
            EXPECT_EQ(clock.sets[0].seconds, c.now + 10);
    }
}

TEST(Record, EachCheckFailsAlone) {
    const std::string session = binkpSession("14:31:42");
    // Limits are tested in pairs, the last value allowed and the first refused. The record's end
    // may lie from 120 s before now to 2 s after it, and the log's session from 60 s before the
    // record's start to 2 s after its end. A record starting at stamp + 60 still matches, one at
    // stamp + 61 does not. The last two rows have no record file, yet their reports don't mention
    // it: a zero difference and a missing time are settled first.
    const std::vector<Case> cases = {
        {"the record allows the step", session, nodeRecord, now, stepped, 0},
        {"no record beside the log", session, noRecordFile, now, entry + noFile, 5},
        {"an empty record", session, "", now, entry + noRecord, 5},
        {"a record shorter than one session's", session, nodeRecord.substr(0, 27), now,
         entry + noRecord, 5},
        {"another node's session only", session, otherNode, now, entry + noRecord, 5},
        {"the node's last record counts, however old", session,
         recordOf(start - 86400, length, incoming) + nodeRecord, now, stepped, 0},
        {"a later record of another node is passed over", session, nodeRecord + otherNode, now,
         stepped, 0},
        {"a last record cut short is being written", session, nodeRecord + otherNode.substr(0, 20),
         now, stepped, 0},
        {"a later record of the node, cut short, is not read", session,
         nodeRecord + recordOf(start, length, incoming).substr(0, 27), now, stepped, 0},
        {"the node's later record counts", session,
         nodeRecord + recordOf(start, length, incoming | completed), now,
         entry + notAuthenticated, 5},
        {"a session that did not complete", session, recordOf(start, length, protectedByPassword),
         now, entry + notAuthenticated, 5},
        {"a session without a password", session, recordOf(start, length, completed), now,
         entry + notAuthenticated, 5},
        {"neither", session, recordOf(start, length, incoming), now, entry + notAuthenticated, 5},
        {"outgoing, over IP, and incoming: no other bit counts", session,
         recordOf(start, length, outgoing | overIp | incoming | authenticated), now, stepped, 0},
        {"ended 120 s ago", session, nodeRecord, end + 120, steppedAt("14:34:02", "14:34:12"), 0},
        {"ended 121 s ago", session, nodeRecord, end + 121, entry + endedAgo(121), 5},
        {"ends 2 s from now", session, nodeRecord, end - 2, steppedAt("14:32:00", "14:32:10"), 0},
        {"ends 3 s from now", session, nodeRecord, end - 3, entry + endedAgo(-3), 5},
        {"the log's session a minute before the record's start", session,
         recordOf(stamp + 60, length, authenticated), stamp + 60 + length,
         steppedAt("14:33:12", "14:33:22"), 0},
        {"61 s before it", session, recordOf(stamp + 61, length, authenticated),
         stamp + 61 + length, entry + notRecorded, 5},
        {"the log's session 2 s after the record's end", session,
         recordOf(stamp - 2 - length, length, authenticated), stamp - 2,
         steppedAt("14:31:40", "14:31:50"), 0},
        {"3 s after it", session, recordOf(stamp - 3 - length, length, authenticated), stamp - 3,
         entry + notRecorded, 5},
        {"a difference of 0 needs no record", binkpSession("14:31:52"), noRecordFile, now,
         "\nremote time 14:31:52\n local time 14:31:52\n  diff time 0 sec\n* Time is the same! :-)\n",
         0},
        {"no time from the last session comes before the record", binkpSession("14:31:42", "2:5020/1",
         "Non-password session"), noRecordFile, now,
         entry + "\n* Session not password-protected, skipped\n"
                 "* No time from the last session, clock left alone\n", 5},
    };
    runCases(cases, ipLayout);
}

TEST(Record, ModemLineToo) {
    const std::string session = emsiSession("14:31:42");
    // Repeats only the main outcomes, as the layout and the EMSI form of the time are what differ
    // here.
    runCases({{"the record allows the step", session, nodeRecord, now, stepped, 0},
              {"not authenticated", session, recordOf(start, length, completed), now,
               entry + notAuthenticated, 5},
              {"the log's session is not the recorded one", session,
               recordOf(stamp + 61, length, authenticated), stamp + 61 + length,
               entry + notRecorded, 5}},
             lineLayout, "LINE_1.LOG");
}

} // namespace
