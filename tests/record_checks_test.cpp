// Which steps the mailer's session record allows: the run as a whole, with a
// log and a binary_log in the mailer's shape laid in a folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "driver_run.h"
#include "record_fixtures.h"
#include "session_record.h"

namespace {

// One whole run of the program: what lies in the folder, what the clock says, and the report and
// exit status that must come of it. Keeping these together lets a case spoil a single condition
// while the rest still hold, so the refusal line in the report tells which check spoke.
struct Case {
    const char* why;
    std::string log;
    // An empty string is not the same as noRecordFile: it lays an empty binary_log, which the
    // report words as noRecord, while noRecordFile lays none and gives noFile.
    std::string records; // binary_log's bytes, or noRecordFile
    // The record's age is measured against this, so it has to suit the record: 120 s after the
    // session's end still steps, 121 s does not.
    long long now;
    // runCases adds the closing lines itself, and it also reads from this text whether a step is
    // due, so a case that steps must hold "* New date".
    std::string report; // after the header lines
    // 0 where the clock was stepped or already right, 5 where a session was seen but the step
    // refused, 4 where the log holds no session of the node.
    int status;
};

// The node named by 2:5020/1, and by `second` too where it is given.
void runCases(const std::vector<Case>& cases, const LogLayout& layout,
              const std::string& logName = "IP_1.LOG", const char* zone = "UTC0",
              const char* second = nullptr) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A folder for each case, since the program finds binary_log by the log's place: a record
        // left from the case before would turn a "no record" case into one that steps.
        Folder folder;
        std::string log = folder.put(logName, c.log);
        if (c.records != noRecordFile)
            folder.put("binary_log", c.records);
        FakeClock clock;
        clock.now = c.now;
        std::vector<std::string> args = {"korvan", log, "2:5020/1"};
        // The second address is passed only where given, because it widens both what counts as the
        // node's session and which record is its own.
        if (second)
            args.push_back(second);
        DriverRun r = runWith(args, clock, nullptr, layout, zone);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(afterHeader(r.report), c.report + bottom);
        // The expected report decides how many times the clock may be set, so a refusal that still
        // moved the clock fails here even if its text is right.
        bool steps = c.report.find("* New date") != std::string::npos;
        // An ASSERT, not an EXPECT: the next check indexes sets[0], which must exist. Its failure
        // leaves runCases, so the remaining cases of that call do not run.
        ASSERT_EQ(clock.sets.size(), steps ? 1u : 0u);
        // The step is added to the clock at the time of the run, not to the log's stamp. The 10 s
        // are fixed, so a case that steps here needs a remote 10 s ahead, such as 14:31:52 against
        // 14:31:42.
        if (steps)
            EXPECT_EQ(clock.sets[0].seconds, c.now + 10);
    }
}

// Starts from a log and a record that allow the step, then changes one thing at a time. Pairs of
// cases stand on both sides of each limit: 120 and 121 s since the end, 2 and 3 s before it, 60
// and 61 s from the stamp to the record's start, 2 and 3 s from the record's end to the stamp.
TEST(Record, EachCheckFailsAlone) {
    // The remote's time stays 14:31:52 whatever stamp is asked for, so the stamp alone sets the
    // difference: 14:31:42 gives 10 s, 14:31:52 gives 0, and 14:32:10 gives -18.
    const std::string session = binkpSession("14:31:42");
    // Records are taken from the file's end backwards, and the first one of the node met that way
    // decides. Hence a fragment before that record does no harm, while a fragment after it shifts
    // the reading and nothing is found. Of the flags, completed alone and protectedByPassword
    // alone both fail, and direction and the IP bit change nothing. The last two cases have no
    // record file yet do not report noFile: a difference of 0 and a log without a usable time are
    // settled before the record is looked for.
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
        {"a last record cut short misaligns the records before it", session,
         nodeRecord + otherNode.substr(0, 20), now, entry + noRecord, 5},
        {"the same with a later record of the node cut short", session,
         nodeRecord + recordOf(start, length, incoming).substr(0, 27), now, entry + noRecord, 5},
        {"a fragment that a short write left before the node's record", session,
         otherNode.substr(0, 13) + nodeRecord, now, stepped, 0},
        {"a fragment among older records", session,
         otherNode + otherNode.substr(0, 27) + otherNode + nodeRecord, now, stepped, 0},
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
        {"a later session after the window, over another connection: the stamp's check comes first",
         session + binkpSession("14:32:10"), nodeRecord, now,
         entry + "\nremote time 14:31:52\n local time 14:32:10\n  diff time -18 sec\n" + notRecorded, 5},
        {"an AKA that the mailer refused, a verdict forged after it",
         session.substr(0, session.find("  22-Dec-2026 14:31:42 Password")) +
             line('!', "14:31:42", "Unauthorized AKA 2:5020/1") +
             line(' ', "14:31:42", "     M_NUL : x") +
             line(' ', "14:31:42", "Password-protected session (auth=CRAM-MD5)"),
         nodeRecord, now,
         entry + "\n* Session not accepted by the mailer, skipped\n"
                 "* No time from the last session, clock left alone\n", 5},
        {"a difference of 0 needs no record", binkpSession("14:31:52"), noRecordFile, now,
         "\nremote time 14:31:52\n local time 14:31:52\n  diff time 0 sec\n* Time is the same! :-)\n",
         0},
        {"no time from the last session comes before the record", binkpSession("14:31:42", "2:5020/1",
         "Non-password session"), noRecordFile, now,
         entry + "\n* Session not password-protected, skipped\n"
                 "* No time from the last session, clock left alone\n", 5},
    };
    // Where several conditions fail in one case, the expected line also fixes the order of the
    // checks: the session at 14:32:10 is outside the window and over a second connection, and only
    // notRecorded is reported.
    runCases(cases, ipLayout);
}

// The same checks on the modem program's layout and log name, so that a change made for the IP log
// alone shows here.
TEST(Record, ModemLineToo) {
    const std::string session = emsiSession("14:31:42");
    // The call has an address line but no time entry, so it adds nothing to the report before the
    // refusal. It still counts as a connection that shows the node, because 14:31:10 lies in the
    // record's window.
    const std::string earlierCall = line('^', "14:31:10", "CONNECT 33600/ARQ/V34/LAPM/V42BIS") +
                                    dataLine('=', date, "14:31:10", "Address", "2:5020/1") +
                                    line(' ', "14:31:20", "Session aborted");
    // In the third case the record starts 61 s after the stamp. Its window opens 60 s before that
    // start, at 14:31:43, which leaves the stamp 14:31:42 one second outside.
    runCases({{"the record allows the step", session, nodeRecord, now, stepped, 0},
              {"not authenticated", session, recordOf(start, length, completed), now,
               entry + notAuthenticated, 5},
              {"the log's session is not the recorded one", session,
               recordOf(stamp + 61, length, authenticated), stamp + 61 + length,
               entry + notRecorded, 5},
              {"the node's call half a minute before", earlierCall + session, nodeRecord, now,
               entry + twoConnections, 5}},
             lineLayout, "LINE_1.LOG");
}

// A stranger takes the freed log as the node's session ends, and its first
// M_NUL forges a session of the node an hour ahead.
const std::string stranger = line(' ', "14:32:05", "Using log file IP_1.LOG") +
                             line('^', "14:32:05", "CONNECT From 198.51.100.9 #41000") +
                             line(' ', "14:32:05", "     M_NUL : SYS x") +
                             forged("14:31:50", "Tue, 22 Dec 2026 15:31:52 +0000");
// The local time is the forged stamp, not the 14:32:05 of the stranger's connection: 15:31:52 less
// 14:31:50 is 3602 s. That stamp lies in the record's window, so the stamp's check passes and only
// the count of connections refuses the step.
const std::string forgedEntry = "\nremote time 15:31:52\n local time 14:31:50\n  diff time 3602 sec\n";

// The record gives a time and an address but not the connection. If address lines of the node in
// the record's window stand on two connections, nothing tells which one was recorded, and the step
// is refused even when the last session looks good. The cases vary what begins a connection, which
// stamps put a session in the window, and how the log falls across the program's reads.
TEST(Record, OneConnectionShowsTheNodeAtItsRecordedTime) {
    // Has its own connection lines before the address line. Cases that need it on the connection
    // before it cut it at "Address"; substr throws if the search text no longer matches the
    // fixture, so a changed layout fails loudly.
    const std::string session = binkpSession("14:31:42");
    // The node's own attempt, aborted, over another connection.
    const std::string attempt = line(' ', "14:31:00", "Using log file IP_1.LOG") +
                                line('^', "14:31:00", "CONNECT To 192.0.2.7") +
                                dataLine('=', date, "14:31:00", "Address", "2:5020/1") +
                                line(' ', "14:31:00", "Session aborted");
    // The same attempt two minutes earlier. The window opens 60 s before the record's start, at
    // 14:30:32, so 14:29:00 is outside and this connection does not count against the session.
    const std::string earlierAttempt = line(' ', "14:29:00", "Using log file IP_1.LOG") +
                                       line('^', "14:29:00", "CONNECT To 192.0.2.7") +
                                       dataLine('=', date, "14:29:00", "Address", "2:5020/1") +
                                       line(' ', "14:29:00", "Session aborted");
    // A session whose address line is stamped an hour before, and whose
    // time entry's stamp alone lies in the window.
    const std::string timeInWindow =
        line(' ', "13:31:00", "Using log file IP_1.LOG") + line('^', "13:31:00", "CONNECT To 192.0.2.7") +
        dataLine('=', date, "13:31:00", "Address", "2:5020/1") +
        dataLine('=', date, "13:31:00", "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
        line(' ', "14:31:30", "Session aborted");
    // The node's attempt on one connection, whose time entry a caller on the
    // next one writes in the window, before the node's own session there.
    auto attemptTimedOnAnotherConnection = [&](const std::string& addressDate) {
        // The address line comes before the second connection and the time entry after it, so this
        // one session spans both. The node's own session is appended without its connection lines
        // and so runs on the second. addressDate moves only the address line, to show that even a
        // date days off does not hide the first connection.
        return line(' ', "14:29:00", "Using log file IP_1.LOG") +
               line('^', "14:29:00", "CONNECT To 192.0.2.7") +
               dataLine('=', addressDate, "14:29:00", "Address", "2:5020/1") +
               line(' ', "14:31:40", "Using log file IP_1.LOG") +
               line('^', "14:31:40", "CONNECT From 192.0.2.7 #24554") +
               line(' ', "14:31:40", "     M_NUL : x") +
               dataLine('=', date, "14:31:40", "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
               line(' ', "14:31:40", "Session aborted") +
               session.substr(session.find("= 22-Dec-2026 14:31:42    Address"));
    };
    // An entry's local time is the stamp of the line after its time line, here the "Session
    // aborted" at 14:31:40: 14:31:52 less 14:31:40 is 12 s. The abort is also why the mailer is
    // said not to have accepted it.
    const std::string splitEntry = "\nremote time 14:31:52\n local time 14:31:40\n  diff time 12 sec\n"
                                   "\n* Session not accepted by the mailer, skipped\n";
    // Two sessions over one connection: the first's address line stamped
    // hours before the window, its time entry's next line in it; the second
    // in the window, its clock 10 s ahead too.
    auto twoOnOneConnection = [&](const std::string& addressDate) {
        // There is one pair of connection lines for both sessions, so two sessions in the window
        // are no reason to refuse. The first has an address line far outside the window and is in
        // it by its time entry alone; the second must still be taken as the last and give the
        // step.
        return line(' ', "09:31:40", "Using log file IP_1.LOG") +
               line('^', "09:31:40", "CONNECT From 192.0.2.7 #24554") +
               dataLine('=', addressDate, "09:31:42", "Address", "2:5020/1") +
               dataLine('=', date, "14:31:42", "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
               line(' ', "14:31:42", "Password-protected session (auth=CRAM-MD5)") +
               dataLine('=', date, "14:31:44", "Address", "2:5020/1") +
               dataLine('=', date, "14:31:44", "Time", "Tue, 22 Dec 2026 14:31:59 +0000") +
               line(' ', "14:31:49", "Password-protected session (auth=CRAM-MD5)");
    };
    // The second entry's local time is 14:31:49, from the verdict line after its time line stamped
    // 14:31:44, and 14:31:59 is 10 s ahead of it. The substr drops the usual entry from the front
    // of stepped and keeps the lines about the step, which do not change because the difference is
    // 10 s again.
    const std::string secondOnOneConnection =
        entry + "\nremote time 14:31:59\n local time 14:31:49\n  diff time 10 sec\n" + stepped.substr(entry.size());
    // An earlier session of the node whose TIME holds a line end and text
    // with no stamp: read by its shape, a bad entry, whose text past the
    // layout's blocks is read again.
    auto timeWithoutStamp = [&](const std::string& rest) {
        // The rest starts a line of its own with no stamp, so the entry has no local time to
        // compare with and is reported as bad. Callers choose its length to place what follows it
        // against the layout's blocks.
        return dataLine('=', date, "10:00:00", "Address", "2:5020/1") +
               dataLine('=', date, "10:00:00", "Time", "Tue, 22 Dec 2026 10:00:10 +0000\r\n" + rest);
    };
    // The bad entry does not stop the scan. In the cases below this line stands first, and the
    // sessions after it are still reported and judged.
    const std::string bad = "\n* Bad time entry, skipped\n";
    // The long logs are measured against this size. In attemptAcrossTheBlock the attempt's address
    // line starts at block - 10, so its first ten characters end one read and the remainder opens
    // the next. If the program's read size changes, this has to follow, or the lines no longer
    // straddle a boundary and the cases prove nothing.
    const size_t block = 128 * 1024; // the program's reads
    // Lines of no one's until the log holds `size` bytes.
    auto filledTo = [](std::string log, size_t size) {
        // Ends at exactly `size`, not merely past it, because the callers place the next line to
        // the byte. The log handed in must be at least 26 bytes short of `size`, or already that
        // long.
        while (log.size() < size) {
            size_t left = size - log.size();
            // A line is its text and 25 bytes more. With 151 bytes left, a text of 100 makes a
            // line of 125 and leaves 26, enough for a last line with one character of text. With
            // 150 left, a text of 125 fills the gap at once. Taking 100 there as well would leave
            // 25, a line with no text.
            size_t text = left > 150 ? 100 : left - 25; // a stamp and a line end beside it
            log += line(' ', "10:00:01", std::string(text, 'x'));
        }
        return log;
    };
    // The attempt a minute before, its address line across the end of the first read.
    const std::string attemptAcrossTheBlock =
        filledTo(timeWithoutStamp(std::string(40, 'x')),
                 block - 10 - attempt.find("= 22-Dec-2026 14:31:00    Address")) + attempt;
    // The attempt's address line begun in text read again: the bad entry's
    // text past the layout's blocks holds the end of the TIME's short last
    // line and the first ten characters of the attempt's stamp; the rest of
    // the stamp follows in the log's block.
    const std::string attemptBegunReadAgain =
        timeWithoutStamp(std::string(12, 'x')) +
        attempt.substr(attempt.find("= 22-Dec-2026 14:31:00    Address")) + session;
    // A line of the window across the end of the first read, then an
    // address label in text read again, its line's own stamp not known.
    const std::string addressReadAgain = filledTo("", block - 30) + line(' ', "14:31:40", "Calling 2:5020/7") +
                                         timeWithoutStamp("xxxxxxxxxxxxxAddress : 2:5020/1") + session;
    // Each session's entry is reported as it is met, so the expected text lists the entries in log
    // order and puts the verdict on the connections last. A "Using log file" line or a connect
    // line alone is enough to begin a connection. The final case holds two address lines in the
    // window and still steps: its connect and log file phrases stand after a label or an extra
    // space, not where the line's text begins, so a remote that sends such words cannot make a
    // connection of them.
    runCases({{"a stranger's forgery after the node's session", session + stranger, nodeRecord,
               now, entry + forgedEntry + twoConnections, 5},
              {"the node's own attempt a minute before, over another connection",
               attempt + session, nodeRecord, now, entry + twoConnections, 5},
              {"a stranger's forgery after a log line alone", session + stranger.substr(stranger.find('\n') + 1),
               nodeRecord, now, entry + forgedEntry + twoConnections, 5},
              {"a stranger's forgery after a connect line alone",
               session + stranger.substr(0, stranger.find('\n') + 1) +
                   stranger.substr(stranger.find("  22-Dec-2026 14:32:05      M_NUL")),
               nodeRecord, now, entry + forgedEntry + twoConnections, 5},
              {"a connection that begins after another node's address line",
               attempt.substr(0, attempt.find("  22-Dec-2026 14:31:00 Session aborted")) +
                   line(' ', "14:31:00", "     M_NUL : x") +
                   dataLine('=', date, "14:31:00", "Address", "2:5020/7") +
                   line(' ', "14:31:01", "Session aborted") + session,
               nodeRecord, now, entry + twoConnections, 5},
              {"an attempt before the window", earlierAttempt + session, nodeRecord, now, stepped, 0},
              {"a session in the window by its time entry's stamp alone", timeInWindow + session,
               nodeRecord, now,
               "\nremote time 14:31:52\n local time 14:31:30\n  diff time 22 sec\n"
               "\n* Session not accepted by the mailer, skipped\n" + entry + twoConnections, 5},
              {"a session in the window by its time entry's stamp alone, over the last one's connection",
               line(' ', "13:31:00", "Using log file IP_1.LOG") +
                   line('^', "13:31:00", "CONNECT From 192.0.2.7 #24554") +
                   timeInWindow.substr(timeInWindow.find("= 22-Dec-2026 13:31:00    Address")) +
                   session.substr(session.find("= 22-Dec-2026 14:31:42    Address")),
               nodeRecord, now,
               "\nremote time 14:31:52\n local time 14:31:30\n  diff time 22 sec\n"
               "\n* Session not accepted by the mailer, skipped\n" + stepped, 0},
              {"a connection between a session's address line and its time entry",
               attemptTimedOnAnotherConnection(date), nodeRecord, now,
               splitEntry + entry + twoConnections, 5},
              {"the same, the address line stamped days before",
               attemptTimedOnAnotherConnection("19-Dec-2026"), nodeRecord, now,
               splitEntry + entry + twoConnections, 5},
              {"the node's only session, its address line stamped days before",
               line(' ', "14:31:42", "Using log file IP_1.LOG") +
                   line('^', "14:31:42", "CONNECT From 192.0.2.7 #24554") +
                   dataLine('=', "19-Dec-2026", "14:31:42", "Address", "2:5020/1") +
                   session.substr(session.find("= 22-Dec-2026 14:31:42       Time")),
               nodeRecord, now, stepped, 0},
              {"a session of the year before, then two of this year over two connections",
               dataLine('=', "22-Dec-2025", "14:31:00", "Address", "2:5020/1") + attempt + session,
               nodeRecord, now, entry + twoConnections, 5},
              {"two sessions over one connection, the first's address line hours before the window",
               twoOnOneConnection(date), nodeRecord, now, secondOnOneConnection, 0},
              {"the same, the first's address line of a date that does not exist",
               twoOnOneConnection("31-Feb-2026"), nodeRecord, now, secondOnOneConnection, 0},
              {"the attempt's address line across the end of a read, after text read again",
               attemptAcrossTheBlock + session, nodeRecord, now, bad + entry + twoConnections, 5},
              {"the attempt's address line begun in text read again, its stamp in the window",
               attemptBegunReadAgain, nodeRecord, now, bad + entry + twoConnections, 5},
              {"an address line inside text read again, after a line of the window across a read's end",
               addressReadAgain, nodeRecord, now, bad + stepped, 0},
              {"the same lines over one connection",
               line(' ', "14:31:00", "Using log file IP_1.LOG") +
                   line('^', "14:31:00", "CONNECT From 192.0.2.7 #24554") +
                   dataLine('=', date, "14:31:00", "Address", "2:5020/1") +
                   line(' ', "14:31:00", "     M_NUL : CONNECT From 192.0.2.8 #1") +
                   line(' ', "14:31:00", " Using log file IP_2.LOG") +
                   dataLine('=', date, "14:31:00", "Station", "Using log file IP_2.LOG") +
                   dataLine('=', date, "14:31:42", "Address", "2:5020/1") +
                   dataLine('=', date, "14:31:42", "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
                   line(' ', "14:31:42", "Password-protected session (auth=CRAM-MD5)"),
               nodeRecord, now, stepped, 0}},
             ipLayout);
}

// Logs that show a session of the node by their text, though the node held none just now. Some are
// refused from the log alone and the others from the record. runCases checks that the clock was
// not set in any of them.
TEST(Record, ForgeriesAndOldSessionsNeverStep) {
    // A caller lists the node's address and sends as its password text that
    // ends the refusal's quote and writes a session; the mailer echoes it,
    // aborts the session, and records the address it claimed.
    const std::string password = "x\"\r\n" + forged("14:31:42", "Tue, 22 Dec 2026 15:31:52 +0000") +
                                 "  22-Dec-2026 14:31:42 x";
    // The forged session ends up inside the quoted password, and the true end of the session,
    // "Session aborted", comes after it. That last word outweighs the forged one, so the entry is
    // printed but gives no time.
    const std::string echoed =
        line(' ', "14:31:42", "Using log file IP_1.LOG") + line('^', "14:31:42", "CONNECT From 198.51.100.9 #41000") +
        dataLine('=', date, "14:31:42", "Address", "2:5020/1") +
        line('*', "14:31:42", "Remote presented \"" + password + "\" when \"secret\" required for 2:5020/1") +
        line(' ', "14:31:43", "Session aborted");
    // The log alone leads to this refusal, so the same text is expected with a record and without
    // one. With the check of the record first, the second case would report noFile instead.
    const std::string aborted = "\nremote time 15:31:52\n local time 14:31:42\n  diff time 3610 sec\n"
                                "\n* Session not accepted by the mailer, skipped\n"
                                "* No time from the last session, clock left alone\n";
    // Another node, which holds its own password, sends a TIME that holds
    // a session of the node; the mailer's verdict on its own session follows.
    const std::string otherTime = "Tue, 22 Dec 2026 14:31:42 +0000\r\n" +
                                  dataLine('=', date, "14:31:42", "Address", "2:5020/1") +
                                  "= 22-Dec-2026 14:31:42       Time : Tue, 22 Dec 2026 15:31:52 +0000";
    // Here the log cannot help: the verdict after the forged lines is a real acceptance, given to
    // 2:5020/7, and the entry passes for an accepted session of 2:5020/1. Only the record, which
    // names the node that held the session, can refuse it.
    const std::string otherNodeSession =
        line(' ', "14:31:42", "Using log file IP_1.LOG") + line('^', "14:31:42", "CONNECT From 198.51.100.9 #41000") +
        dataLine('=', date, "14:31:42", "Address", "2:5020/7") +
        dataLine('=', date, "14:31:42", "Time", otherTime) +
        line(' ', "14:31:42", "Remote has 0b of mail and 0b of files for us") +
        line(' ', "14:31:42", "Password-protected session (auth=CRAM-MD5)") +
        line(' ', "14:31:42", "Session completed successfully");
    // Authenticated, so that its age is the only thing wrong with it. It ends a day before the
    // usual record, and the run is 5 s after that record's end, hence the 86400 + 5 in the report.
    const std::string yesterday = recordOf(start - 86400, length, incoming | authenticated);
    // In the third case otherNode's fresh record comes last in the file and is passed over, so the
    // node's record of yesterday is judged. Its age is reported although the stamp lies outside
    // its window too, so the age is checked before the stamp. In the fourth the age is fine, and
    // 14:20:00 is more than a minute before the recorded start.
    runCases({{"a forgery in the echoed password, with its record", echoed,
               recordOf(start, length, incoming), now, aborted, 5},
              {"the same without a record", echoed, noRecordFile, now, aborted, 5},
              {"another node's TIME, the node's last session yesterday", otherNodeSession,
               yesterday + otherNode, now,
               "\nremote time 15:31:52\n local time 14:31:42\n  diff time 3610 sec\n" +
                   endedAgo(86400 + 5), 5},
              {"the node's older session, its new one recorded in another log",
               binkpSession("14:20:00"), nodeRecord, now,
               "\nremote time 14:31:52\n local time 14:20:0\n  diff time 712 sec\n" + notRecorded, 5},
              {"a rerun with no new session", binkpSession("14:31:42"), nodeRecord, end + 600,
               entry + endedAgo(600), 5}},
             ipLayout);
}

// A hub lists 2:50/0 2:5020/1 and holds a password for 2:5020/1 alone: the
// mailer records its sessions as 2:5020/1, though its address line begins
// with 2:50/0. Another node, 2:5020/999, holds a password of its own.
const std::string hubAddresses = "2:50/0 2:5020/1";
// The node number is left at its default, 1, so this is a record of 2:5020/1 and does not mention
// 2:50/0, the address that the hub's line begins with.
const std::string hubRecord = recordOf(start, length, incoming | authenticated);
// Equal to the hub's record in time and flags. Only the node number tells them apart, so a case
// that mixes the two rests on the address alone.
const std::string strangerRecord = recordOf(start, length, incoming | authenticated, 999);

// Two readings of an address line meet here. Which session is the node's goes by the line's first
// address; whether a line shows the recorded node goes by any word of it, compared whole. The
// groups of cases differ in the addresses named to the program.
TEST(Record, TheAddressLineListsTheNode) {
    const std::string hub = binkpSession("14:31:42", hubAddresses);
    // No entry and no word on the record: with no session of the node there is nothing to judge,
    // and the status is 4, not 5.
    const std::string noSession = "* No session of the node in the log\n";
    // With 2:5020/1 alone named, the hub's session gives no entry, since its line begins with
    // 2:50/0. Yet its line lists 2:5020/1 in the window, so it still counts as a connection, and
    // together with the stranger's makes two. Without that, the forged session would be the only
    // one seen and would step the clock.
    runCases({{"the hub's session over IP, and a forgery over another connection after it",
               hub + stranger, hubRecord, now, forgedEntry + twoConnections, 5},
              {"the hub's session alone does not count", hub, hubRecord, now, noSession, 4},
              {"a record with the IP bit, which the mailer never sets, is read like any other",
               binkpSession("14:31:42"), recordOf(start, length, incoming | authenticated | overIp),
               now, stepped, 0}},
             ipLayout);
    // A point is written after its node.
    const std::string pointRecord = recordOf(start, length, incoming | authenticated, 1, 1);
    // Both the node and its point are named, so the record of either would be found. The session
    // must then list the very address recorded: 2:5020/1 is not taken for 2:5020/1.1, even though
    // the program was given both.
    runCases({{"the session lists the recorded point", binkpSession("14:31:42", "2:5020/1 2:5020/1.1"),
               pointRecord, now, stepped, 0},
              {"a session of the node alone, the point recorded", binkpSession("14:31:42"),
               pointRecord, now, entry + notRecorded, 5}},
             ipLayout, "IP_1.LOG", "UTC0", "2:5020/1.1");
    // Both addresses named, as the hub's session needs.
    runCases({{"the hub's session steps", hub, hubRecord, now, stepped, 0},
              {"its later word is compared whole", binkpSession("14:31:42", "2:50/0 2:5020/10"),
               hubRecord, now, entry + notRecorded, 5},
              {"a stranger that lists 2:50/0 first, recorded as itself, the hub's record beside",
               binkpSession("14:31:42", "2:50/0 2:5020/999"), strangerRecord + hubRecord, now,
               entry + notRecorded, 5}},
             ipLayout, "IP_1.LOG", "UTC0", "2:50/0");
    // On a modem line: the stranger calls while the hub's session runs over
    // IP, six hours ahead; the hub's session ends later and starts the
    // post-processor, which names this line's log.
    const std::string strangerOnLine =
        emsiSession("14:31:42", "2:50/0 2:5020/999", "22-Dec-2026 20:31:52");
    // Six hours and the usual 10 s: 6 * 3600 + 10 = 21610.
    const std::string sixHours =
        "\nremote time 20:31:52\n local time 14:31:42\n  diff time 21610 sec\n";
    // The stranger's session is taken as the node's because its line begins with 2:50/0, which is
    // named. The record found is the hub's in either order, as 2:5020/999 is not named, and the
    // stranger's line does not list 2:5020/1. In the last case the double space and the trailing
    // carriage return must not become part of a word, or 2:5020/1 would not match.
    runCases({{"the stranger, its record before the hub's", strangerOnLine,
               strangerRecord + hubRecord, now, sixHours + notRecorded, 5},
              {"the stranger, its record after the hub's", strangerOnLine,
               hubRecord + strangerRecord, now, sixHours + notRecorded, 5},
              {"the hub's own session steps", emsiSession("14:31:42", hubAddresses), hubRecord, now,
               stepped, 0},
              {"a record with the IP bit is read like any other", emsiSession("14:31:42", hubAddresses),
               recordOf(start, length, incoming | authenticated | overIp), now, stepped, 0},
              {"the hub's address among words split by more spaces",
               emsiSession("14:31:42", "2:50/0  2:5020/1\r"), hubRecord, now, stepped, 0}},
             lineLayout, "LINE_1.LOG", "UTC0", "2:50/0");
}

// New York's zone, its rules written out: 1 Nov 2026 repeats 01:00 to 01:59.
const char* const newYork = "EST5EDT,M3.2.0,M11.1.0";

// A stamp in the repeated hour stands for two instants, and the log does not say which. The
// reading that falls in the record's window is used, and the earlier one if both do. A wrong
// choice shows at once, because the difference would be an hour off the 10 s.
TEST(Record, TheRecordPicksTheReadingOfARepeatedHour) {
    const long long summer = 1793509842; // 01:10:42 EDT, 05:10:42 UTC
    const long long winter = summer + 3600; // 01:10:42 EST
    // A session of 4000 s from here ends at 06:26:40 UTC, so its window holds 01:25:00 both as
    // 05:25:00 and as 06:25:00 UTC. The remote's 05:25:10 is 10 s ahead of the first; against the
    // second the difference would be -3590 s.
    const long long fiveTwenty = 1793510400; // 05:20:00 UTC, 01:20:00 EDT
    struct {
        const char* why;
        const char* time; // the stamps'
        // For the first two cases the window is 60 s before the start to 2 s after the end, about
        // a minute and a half in all, so it can hold only one of two readings that are an hour
        // apart.
        long long start, length; // the record's
        const char* remote; // 10 s after the reading that counts
        const char* report;
    } cases[] = {
        {"the first reading", "01:10:42", summer - 10, length, "Sun, 01 Nov 2026 05:10:52 +0000",
         "\nremote time 1:10:52\n local time 1:10:42\n  diff time 10 sec\n"
         "\n* Current date is Sun Nov 01 01:11:07 2026\n* New date is Sun Nov 01 01:11:17 2026\n"},
        {"the second", "01:10:42", winter - 10, length, "Sun, 01 Nov 2026 06:10:52 +0000",
         "\nremote time 1:10:52\n local time 1:10:42\n  diff time 10 sec\n"
         "\n* Current date is Sun Nov 01 01:11:07 2026\n* New date is Sun Nov 01 01:11:17 2026\n"},
        // The session lasts past 06:25:00 UTC, 01:25:00 EST.
        {"the earlier, where the window holds both", "01:25:00", fiveTwenty, 4000,
         "Sun, 01 Nov 2026 05:25:10 +0000",
         "\nremote time 1:25:10\n local time 1:25:0\n  diff time 10 sec\n"
         "\n* Current date is Sun Nov 01 01:26:45 2026\n* New date is Sun Nov 01 01:26:55 2026\n"},
    };
    // Each log has no connection lines at all. One session without them counts as one connection,
    // so the reading of the stamp is the only thing at stake.
    for (const auto& c : cases) {
        const std::string day = "01-Nov-2026";
        std::string log = dataLine('=', day, c.time, "Address", "2:5020/1") +
                          dataLine('=', day, c.time, "Time", c.remote) +
                          logLine(' ', day, c.time, "Password-protected session (auth=CRAM-MD5)");
        // The run comes 5 s after the recorded end, well inside the 120 s allowed, so the record's
        // age plays no part.
        runCases({{c.why, log, recordOf(c.start, c.length, authenticated), c.start + c.length + 5,
                   c.report, 0}},
                 ipLayout, "IP_1.LOG", newYork);
    }
    // A zone that goes from +10:30 to +11 at 02:15 on 8 March 2026: 02:50 has
    // one reading, at +11, though 02:00 was at +10:30. A record half an hour
    // later is of another session.
    const long long atEleven = 1772898600; // 7 Mar 2026 15:50:00 UTC, 02:50:00 at +11
    const std::string day = "08-Mar-2026";
    const std::string log = dataLine('=', day, "02:50:00", "Address", "2:5020/1") +
                            dataLine('=', day, "02:50:00", "Time", "Sat, 07 Mar 2026 15:50:10 +0000") +
                            logLine(' ', day, "02:50:00", "Password-protected session (auth=CRAM-MD5)");
    // The same in both cases, since the entry's difference comes out as 10 s whichever record lies
    // beside the log. Only what follows it changes.
    const std::string tenAhead = "\nremote time 2:50:10\n local time 2:50:0\n  diff time 10 sec\n";
    // In the second case the window opens 1730 s after the true instant of the stamp, so the step
    // is refused. A program that used the offset in force at the start of the hour would find the
    // stamp inside the window and step.
    runCases({{"a stamp after a change inside its hour", log, recordOf(atEleven - 10, 30, authenticated),
               atEleven + 25,
               tenAhead + "\n* Current date is Sun Mar 08 02:50:25 2026\n* New date is Sun Mar 08 02:50:35 2026\n",
               0},
              {"the record at the offset from before the change", log,
               recordOf(atEleven + 1800 - 10, 30, authenticated), atEleven + 1800 + 25,
               tenAhead + notRecorded, 5}},
             ipLayout, "IP_1.LOG", "<+1030>-10:30<+11>-11,M3.2.0/2:15,M11.1.0");
}

// Rule 1's line is one for every way the record cannot be had; the reason
// beside it is the system's.
TEST(Record, WhyTheRecordCouldNotBeRead) {
    // recordOfNode is called directly here, because the system's error and the window are fields
    // of its result that these checks read one by one.
    FakeClock clock;
    const Platform platform = fakePlatform(clock);
    struct {
        const char* why;
        bool folder; // binary_log is a folder; else it is missing
        // 0 for the folder: recordUnreadable can come with no error number, so a caller must tell
        // failure by `search` and not by `error`.
        int error;
    } cases[] = {
        {"no file", false, ENOENT},
        {"a folder of its name", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Folder folder;
        std::string log = folder.put("IP_1.LOG", "");
        if (c.folder)
            mkdir((folder.dir + "/binary_log").c_str(), 0755);
        // The log is an empty file in every call of this test. Its path alone leads to binary_log
        // in the same folder, and its contents have no say in the search.
        Recorded recorded = recordOfNode(log.c_str(), "2:5020/1", nullptr, platform);
        EXPECT_EQ(recorded.search, recordUnreadable);
        EXPECT_EQ(recorded.error, c.error);
        // With no record there must be no window either, or a later comparison of stamps would run
        // against bounds that were never set.
        EXPECT_FALSE(recorded.window.present);
    }
    Folder folder;
    std::string log = folder.put("IP_1.LOG", "");
    folder.put("binary_log", nodeRecord);
    // The opposite of the loop's cases, so that a search which failed for everything could not
    // pass this test.
    Recorded recorded = recordOfNode(log.c_str(), "2:5020/1", nullptr, platform);
    EXPECT_EQ(recorded.search, recordFound);
    // These margins are the limits used in EachCheckFailsAlone: a stamp may be up to 60 s before
    // the recorded start and up to 2 s after the recorded end.
    EXPECT_EQ(recorded.window.from, start - 60);
    EXPECT_EQ(recorded.window.to, end + 2);
}

// A remote that keeps the same zone's time as the node, over EMSI, whose
// clock and the stamp straddle a change of the zone's offset, on each
// program's line: the step is the remote's few seconds, not an hour. The
// record's session starts as the transfer does, 5 s after the data lines.
TEST(Record, ARemoteTimeOfDayAcrossAChangeOfSummerTime) {
    // The remote sends a bare local time, so in each case near a change its wall clock and the
    // stamp's differ by the step plus or minus the shift. For example 03:00:15 less 01:59:45 is
    // 3630 s, of which 3600 are the spring's gap and 30 the real difference. The two cases of 12 h
    // guard the other side: a large difference on a day without a change must be kept as it is.
    // The zones are given by name, so the system's zone data is needed, unlike newYork with its
    // rules written out.
    const struct {
        const char* why;
        const char* zone;
        std::string date;
        const char* stamp;
        const char* remote; // as the remote sends it
        // Worked out apart from the program, so an error in its zone arithmetic cannot also slip
        // into the record and the clock built from this value and hide itself.
        long long instant;  // of the stamp, worked out by hand
        std::string report; // the entry and the step, 40 s after the stamp
    } cases[] = {
        {"30 s ahead, across the spring's gap (today +3630)", "Europe/Berlin", "29-Mar-2026",
         "01:59:45", "29-Mar-2026 03:00:15", 1774745985,
         "\nremote time 3:0:15\n local time 1:59:45\n  diff time 30 sec\n"
         "\n* Current date is Sun Mar 29 03:00:25 2026\n* New date is Sun Mar 29 03:00:55 2026\n"},
        {"20 s behind, across it (today -3620)", "Europe/Berlin", "29-Mar-2026", "03:00:10",
         "29-Mar-2026 01:59:50", 1774746010,
         "\nremote time 1:59:50\n local time 3:0:10\n  diff time -20 sec\n"
         "\n* Current date is Sun Mar 29 03:00:50 2026\n* New date is Sun Mar 29 03:00:30 2026\n"},
        {"30 s ahead, the stamp in the autumn's first pass (today -3570)", "Europe/Berlin",
         "25-Oct-2026", "02:59:45", "25-Oct-2026 02:00:15", 1792889985,
         "\nremote time 2:0:15\n local time 2:59:45\n  diff time 30 sec\n"
         "\n* Current date is Sun Oct 25 02:00:25 2026\n* New date is Sun Oct 25 02:00:55 2026\n"},
        {"12 h behind on a day without a change", "Europe/Berlin", date, "14:31:42",
         "22-Dec-2026 02:31:42", stamp - 3600,
         "\nremote time 2:31:42\n local time 14:31:42\n  diff time -43200 sec\n"
         "\n* Current date is Tue Dec 22 14:32:22 2026\n* New date is Tue Dec 22 02:32:22 2026\n"},
        {"12 h ahead", "Europe/Berlin", date, "02:31:42", "22-Dec-2026 14:31:42", stamp - 3600 - 43200,
         "\nremote time 14:31:42\n local time 2:31:42\n  diff time 43200 sec\n"
         "\n* Current date is Tue Dec 22 02:32:22 2026\n* New date is Tue Dec 22 14:32:22 2026\n"},
        {"15 s ahead, across a gap of half an hour (today +1815)", "Australia/Lord_Howe",
         "04-Oct-2026", "01:59:50", "04-Oct-2026 02:30:05", 1791041390,
         "\nremote time 2:30:5\n local time 1:59:50\n  diff time 15 sec\n"
         "\n* Current date is Sun Oct 04 02:30:30 2026\n* New date is Sun Oct 04 02:30:45 2026\n"},
        {"15 s ahead, the stamp in the first pass of a repeated half hour (today -1785)",
         "Australia/Lord_Howe", "05-Apr-2026", "01:59:50", "05-Apr-2026 01:30:05", 1775314790,
         "\nremote time 1:30:5\n local time 1:59:50\n  diff time 15 sec\n"
         "\n* Current date is Sun Apr 05 01:30:30 2026\n* New date is Sun Apr 05 01:30:45 2026\n"},
    };
    // The same cases go through both layouts, each with a connect line in its own program's form.
    const struct {
        const LogLayout* layout;
        const char* log;
        const char* connect;
    } programs[] = {{&lineLayout, "LINE_1.LOG", "CONNECT 33600/ARQ/V34/LAPM/V42BIS"},
                    {&ipLayout, "IP_1.LOG", "CONNECT From 192.0.2.7 #24554"}};
    for (const auto& c : cases) {
        for (const auto& p : programs) {
            SCOPED_TRACE(std::string(c.why) + ", " + p.log);
            // All the lines of a log share one stamp, so it does not matter here which line an
            // entry takes its local time from.
            auto at = [&](char tag, const std::string& text) {
                return logLine(tag, c.date, c.stamp, text);
            };
            std::string log = at('^', p.connect) + dataLine('=', c.date, c.stamp, "Address", "2:5020/1") +
                              dataLine('=', c.date, c.stamp, "Time", c.remote) +
                              at(' ', "Remote has 0b of mail and 0b of files for us") +
                              at(' ', "Password-protected session (auth=CRAM-MD5)") +
                              at(' ', "Session completed successfully");
            Folder folder;
            std::string path = folder.put(p.log, log);
            // Starts 5 s after the stamp and ends 35 s after it. The stamp is then before the
            // recorded start but inside the minute allowed, and the age at the time of the run is
            // 5 s.
            folder.put("binary_log", recordOf(c.instant + 5, 30, incoming | authenticated));
            FakeClock clock;
            // Later than the stamp, so in the cases near a change where the stamp comes first, the
            // clock is already past the change. The report must print the current and the new date
            // at the offset now in force: 01:59:45 in the log, yet 03:00:25 on the clock.
            clock.now = c.instant + 40;
            // Not run through runCases, which expects a step of exactly 10 s; here the steps run
            // from -43200 to 43200 s.
            DriverRun r = runWith({"korvan", path, "2:5020/1"}, clock, nullptr, *p.layout, c.zone);
            EXPECT_EQ(r.status, 0);
            // The size of the step is checked through the "New date" in this text, which is the
            // current date moved by the entry's difference.
            EXPECT_EQ(afterHeader(r.report), c.report + bottom);
            EXPECT_EQ(clock.sets.size(), 1u);
        }
    }
}

} // namespace
