// korvanip and the other IP lines' logs of the folder: the log that shows the
// node at its recorded time decides.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "driver_run.h"
#include "ip_logs.h"
#include "record_fixtures.h"

namespace {

// An idle connection: it holds its log and sends no address.
const std::string idle = line(' ', "14:31:30", "Using log file IP_1.LOG") +
                         line('^', "14:31:30", "CONNECT From 198.51.100.9 #41000");
// `session` and `otherSession` are alike but for the address. The runs ask about 2:5020/1, so a
// log that holds only the session of 2:5020/7 must count as one that does not show the node.
const std::string session = binkpSession("14:31:42");
const std::string otherSession = binkpSession("14:31:42", "2:5020/7");
const std::string notAllRead = "* Not every IP log of the folder could be read, clock left alone\n";
// From 14:31:50 to 15:31:52 is one hour and two seconds: 3600 + 2 = 3602.
const std::string forgedEntry = "\nremote time 15:31:52\n local time 14:31:50\n  diff time 3602 sec\n";
// Contents that ask for something other than a file holding them: runFolders compares them by
// value and acts on them instead of writing them. The space after \x01 ends the escape, which
// would otherwise take the "a" that follows as one more hex digit.
const char* const folderEntry = "\x01 a folder";
const char* const fifoEntry = "\x01 a fifo";
const char* const linkToNamed = "\x01 a link to the named log";
const char* const unreadable = "\x01 a log that opens, whose reads fail";
// No file is made for this one: the name beside it in a table goes unused, and the error is set
// for the listing of the whole folder.
const char* const unlisted = "\x01 the folder's listing fails with EIO";

// One folder to lay out and the outcome expected of a run on it. `files` is a list, not a map,
// because its order counts: the first entry is the log that the command line names, and
// linkToNamed points to it.
struct FolderCase {
    const char* why;
    std::vector<std::pair<std::string, std::string>> files; // the named log first
    long long now;
    std::string report; // after the header lines
    // In these tables 0 goes with a step, 4 with noSession, and 5 with every other report that
    // leaves the clock alone.
    int status;
};

// Lays out each case in a fresh folder, runs the driver with a fake clock, and compares the
// status, the report and the number of times the clock was set. The layout alone tells the two
// programs apart here: the program name passed is korvanip even for lineLayout.
void runFolders(const std::vector<FolderCase>& cases, const LogLayout& layout = ipLayout) {
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.why);
        Folder folder;
        // Each case has the same record beside its logs. With none the program leaves the clock
        // alone, so no case could step.
        folder.put("binary_log", nodeRecord);
        FakeClock clock;
        clock.now = c.now;
        for (const auto& file : c.files) {
            std::string path = folder.dir + "/" + file.first;
            // Of the entries made below, the pipe gets no writer, so a blocking open of it for
            // reading would hang the test rather than fail it.
            if (file.second == folderEntry)
                mkdir(path.c_str(), 0755);
            else if (file.second == fifoEntry)
                mkfifo(path.c_str(), 0644);
            else if (file.second == linkToNamed)
                EXPECT_EQ(symlink(c.files[0].first.c_str(), path.c_str()), 0);
            else if (file.second == unlisted)
                clock.listError = EIO;
            else if (file.second == unreadable)
                folder.put(clock.unreadable = file.first, session);
            else
                folder.put(file.first, file.second);
        }
        // The named log goes in with its folder, which is how the driver finds the record and the
        // other logs.
        DriverRun r = runWith({"korvanip", folder.dir + "/" + c.files[0].first, "2:5020/1"}, clock,
                              nullptr, layout);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(afterHeader(r.report), c.report + bottom);
        // The expected report also decides how many sets to expect: exactly one where it announces
        // a new date, otherwise none. A run that prints the right text but touches the clock still
        // fails.
        bool steps = c.report.find("* New date") != std::string::npos;
        EXPECT_EQ(clock.sets.size(), steps ? 1u : 0u);
    }
}

const std::string noSession = "* No session of the node in the log\n";
std::string shows(const std::string& name) {
    return "* " + name + " shows a session of the node at its recorded time, clock left alone\n";
}
// Heads the entries of a log other than the named one. The named log's entries come without it, so
// an expected report shows by this line whose time was read.
std::string in(const std::string& name) { return "\n* In " + name + ":\n"; }

// A step needs exactly one connection that shows the node at its recorded time, over all the IP
// logs together. None gives noSession; a second one leaves the clock alone, since nothing tells
// which is genuine.
TEST(IpLogs, TheLogThatShowsTheNodeDecides) {
    // The stranger connects at 14:32:05, but its forged lines bear the stamp 14:31:50. It shares a
    // log with the real session, so the case that uses it fails if logs are counted instead of
    // connections.
    const std::string stranger = line(' ', "14:32:05", "Using log file IP_2.LOG") +
                                 line('^', "14:32:05", "CONNECT From 198.51.100.9 #41000") +
                                 line(' ', "14:32:05", "     M_NUL : SYS x") +
                                 forged("14:31:50", "Tue, 22 Dec 2026 15:31:52 +0000");
    const std::string forgedInIdle = idle + line(' ', "14:31:30", "     M_NUL : SYS x") +
                                     forged("14:31:50", "Tue, 22 Dec 2026 15:31:52 +0000");
    // An address line with no time after it: it adds no entry to the report, yet must still count
    // as a connection that shows the node.
    const std::string timelessInIdle =
        idle + dataLine('=', date, "14:31:50", "Address", "2:5020/1");
    // A second connection counts even where it could not have moved the clock: with equal clocks,
    // without a password, with no time at all, or with a carriage return inside its stamp. Only a
    // session away from the recorded time, such as the one at 14:20:00, is ignored.
    runFolders({
        {"the session in the named log", {{"IP_1.LOG", session}, {"IP_2.LOG", otherSession}}, now,
         stepped, 0},
        {"in another", {{"IP_1.LOG", idle}, {"IP_2.LOG", session}}, now, in("IP_2.LOG") + stepped, 0},
        {"in none", {{"IP_1.LOG", idle}, {"IP_2.LOG", otherSession}}, now, noSession, 4},
        {"in two", {{"IP_1.LOG", session}, {"IP_2.LOG", session}}, now, entry + twoConnections, 5},
        {"in two, the named log's session with equal clocks", {{"IP_1.LOG", binkpSession("14:31:52")}, {"IP_3.LOG", session}},
         now, "\nremote time 14:31:52\n local time 14:31:52\n  diff time 0 sec\n" + twoConnections, 5},
        {"a forgery in the idle connection's log, the session in another",
         {{"IP_1.LOG", forgedInIdle}, {"IP_2.LOG", session}}, now, forgedEntry + twoConnections, 5},
        {"the same with no time entry in the forgery",
         {{"IP_1.LOG", timelessInIdle}, {"IP_2.LOG", session}}, now, twoConnections, 5},
        {"a stranger's forgery after the session in another log",
         {{"IP_1.LOG", idle}, {"IP_2.LOG", session + stranger}}, now,
         in("IP_2.LOG") + forgedEntry + twoConnections, 5},
        {"another log's session that did not step, with its skip line",
         {{"IP_1.LOG", idle},
          {"IP_2.LOG", binkpSession("14:31:42", "2:5020/1", "Non-password session")}},
         now,
         in("IP_2.LOG") + entry + "\n* Session not password-protected, skipped\n" +
             "* No time from the last session, clock left alone\n", 5},
        {"the hub's session, its address line listing 2:50/0 first, and a forgery in another log",
         {{"IP_1.LOG", binkpSession("14:31:42", "2:50/0 2:5020/1")}, {"IP_2.LOG", forgedInIdle}},
         now, twoConnections, 5},
        {"another log's older session of the node is no candidate",
         {{"IP_1.LOG", session}, {"IP_2.LOG", binkpSession("14:20:00")}}, now, stepped, 0},
        {"another log's address line, a carriage return inside its stamp",
         {{"IP_1.LOG", session}, {"IP_2.LOG", dataLine('=', date, "14:31:\r42", "Address", "2:5020/1")}},
         now, entry + twoConnections, 5},
    });
}

// Other IP logs are read only if the named log itself has a name of the form IP_n.LOG, in any case
// of letters. One that cannot be read might show the node too, so it forbids the step and is
// reported instead of the count of connections.
TEST(IpLogs, WhichFilesAreRead) {
    // Only the exact name given is left out of the search, so IP_1.LOG is still read beside a
    // named ip_1.LOG, and a link to the named log counts as a second connection. In the last case
    // the time alone rules out a step: neither IP_2.LOG's session nor the folder IP_3.LOG leaves a
    // trace in the report.
    runFolders({
        {"a folder of an IP log's name", {{"IP_1.LOG", session}, {"IP_3.LOG", folderEntry}}, now,
         entry + "* IP_3.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"a pipe of that name, never waited for", {{"IP_1.LOG", session}, {"IP_3.LOG", fifoEntry}},
         now, entry + "* IP_3.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"in the order of n's value, then of the names' bytes",
         {{"IP_1.LOG", session}, {"IP_10.LOG", folderEntry}, {"IP_9.LOG", folderEntry},
          {"IP_01.LOG", folderEntry}, {"IP_001.LOG", folderEntry}},
         now,
         entry + "* IP_001.LOG could not be read: not a regular file\n"
                 "* IP_01.LOG could not be read: not a regular file\n"
                 "* IP_9.LOG could not be read: not a regular file\n"
                 "* IP_10.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"a name in other letters", {{"IP_1.LOG", idle}, {"ip_3.log", session}}, now,
         in("ip_3.log") + stepped, 0},
        {"a name with leading zeros", {{"IP_1.LOG", idle}, {"IP_0002.LOG", session}}, now,
         in("IP_0002.LOG") + stepped, 0},
        {"a number longer than any integer",
         {{"IP_1.LOG", idle}, {"IP_123456789012345678901234567890.LOG", session}}, now,
         in("IP_123456789012345678901234567890.LOG") + stepped, 0},
        {"names that only look alike are other lines' logs, in the order of their bytes",
         {{"IP_1.LOG", idle}, {"XIP_2.LOG", session}, {"IP_.LOG", session}, {"IP_2x.LOG", session}},
         now, shows("IP_.LOG") + shows("IP_2x.LOG") + shows("XIP_2.LOG"), 5},
        {"names that do not end in .LOG are no logs",
         {{"IP_1.LOG", idle}, {"IP_2.LOG.bak", session}, {"IP_2.LOGX", session}, {".LOG", session}},
         now, noSession, 4},
        {"a named log of another name reads no other",
         {{"ip-1.log", idle}, {"IP_2.LOG", session}}, now, noSession, 4},
        {"a backslash is part of a name here",
         {{"logs\\IP_1.LOG", idle}, {"IP_2.LOG", session}}, now, noSession, 4},
        {"a link to the named log is another log", {{"IP_1.LOG", session}, {"IP_2.LOG", linkToNamed}},
         now, entry + twoConnections, 5},
        {"a named log typed in other letters is left out, as the system compares",
         {{"ip_1.LOG", session}, {"IP_1.LOG", folderEntry}}, now,
         entry + "* IP_1.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"a log that could not be read outweighs several that show the node",
         {{"IP_1.LOG", session}, {"IP_2.LOG", session}, {"IP_3.LOG", fifoEntry}}, now,
         entry + "* IP_3.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"a log whose read fails", {{"IP_1.LOG", session}, {"IP_2.LOG", unreadable}}, now,
         entry + "* IP_2.LOG could not be read: Input/output error\n" + notAllRead, 5},
        {"a folder whose listing fails", {{"IP_1.LOG", session}, {"IP_2.LOG", unlisted}}, now,
         entry + "* The folder of the log could not be listed: Input/output error\n", 5},
        {"no other log is read where the record forbids a step already",
         {{"IP_1.LOG", idle}, {"IP_2.LOG", session}, {"IP_3.LOG", folderEntry}}, end + 121,
         noSession, 4},
    });
}

// A post-processor runs after the node's session on any line, and no record
// tells a modem session from an IP one.
TEST(IpLogs, AModemLinesLogThatShowsTheNodeLeavesTheClockAlone) {
    const std::string modemSession = emsiSession("14:31:42");
    // The forgery is 6 hours and 10 seconds ahead, 21600 + 10 = 21610. The IP log alone would
    // offer it as the node's time; only the modem line's log reveals the real session.
    const std::string stranger = line(' ', "14:31:40", "Using log file IP_1.LOG") +
                                 line('^', "14:31:40", "CONNECT From 198.51.100.9 #41000") +
                                 line(' ', "14:31:41", "Non-password session") +
                                 line(' ', "14:31:45", "     M_NUL : x") +
                                 forged("14:31:45", "Tue, 22 Dec 2026 20:31:55 +0000");
    const std::string olderModemSession =
        line('^', "13:00:00", "CONNECT 33600/ARQ/V34/LAPM/V42BIS") +
        dataLine('=', date, "13:00:00", "Address", "2:5020/1");
    // It holds the node's address line with the recorded stamp, so nothing but its beginning, a
    // frame instead of a tag and a stamp, keeps it from counting as a log that shows the node.
    const std::string report = "\xda" + std::string(42, '\xc4') + "\xbf\r\n" +
                               "* Address : 2:5020/1\r\n" +
                               dataLine('=', date, "14:31:42", "Address", "2:5020/1");
    // Modem logs can only forbid a step, and one that cannot be opened is passed over without a
    // word, unlike an IP log. The reasons have an order: an unread IP log, then a modem log that
    // shows the node, then two IP connections; only the first that applies is reported.
    runFolders({
        {"the session on a modem line, a forgery in the IP log",
         {{"IP_1.LOG", stranger}, {"LINE_3.LOG", modemSession}}, now,
         "\nremote time 20:31:55\n local time 14:31:45\n  diff time 21610 sec\n" +
             shows("LINE_3.LOG"), 5},
        {"its name in lower case", {{"IP_1.LOG", session}, {"line_3.log", modemSession}}, now,
         entry + shows("line_3.log"), 5},
        {"old sessions only on the modem line", {{"IP_1.LOG", session}, {"LINE_3.LOG", olderModemSession}},
         now, stepped, 0},
        {"our own report beside the logs, which does not begin as the mailer's",
         {{"IP_1.LOG", session}, {"KORVAN.LOG", report}}, now, stepped, 0},
        {"a log whose first stamp runs on into its text",
         {{"IP_1.LOG", session}, {"LINE_3.LOG", "= 22-Dec-2026 14:31:42:\r\n" + modemSession}},
         now, stepped, 0},
        {"a modem log that cannot be opened is left out",
         {{"IP_1.LOG", session}, {"LINE_3.LOG", folderEntry}, {"LINE_4.LOG", fifoEntry}}, now,
         stepped, 0},
        {"an IP log that cannot be read comes first",
         {{"IP_1.LOG", session}, {"IP_2.LOG", folderEntry}, {"LINE_3.LOG", modemSession}}, now,
         entry + "* IP_2.LOG could not be read: not a regular file\n" + notAllRead, 5},
        {"then the modem logs, before the IP logs' connections",
         {{"IP_1.LOG", session}, {"IP_2.LOG", session}, {"LINE_3.LOG", modemSession}}, now,
         entry + shows("LINE_3.LOG"), 5},
        {"a link named .LOG to the named log", {{"IP_1.LOG", session}, {"COPY.LOG", linkToNamed}},
         now, entry + shows("COPY.LOG"), 5},
    });
}

// The same two files step the clock under ipLayout, in the case "in another" above.
TEST(IpLogs, OnlyTheIpLinesProgramReadsThem) {
    runFolders({{"korvan reads the named log alone", {{"IP_1.LOG", idle}, {"IP_2.LOG", session}},
                 now, noSession, 4}},
               lineLayout);
}

TEST(IpLogs, NamesOfTheForm) {
    const struct {
        const char* name;
        bool isIpLog;
    } cases[] = {
        {"IP_1.LOG", true},   {"ip_1.log", true},  {"Ip_07.LoG", true}, {"IP_0.LOG", true},
        {"IP_.LOG", false},   {"IP_1.LOG ", false}, {"IP_1.TXT", false}, {"IP_-1.LOG", false},
        {"IP_1a.LOG", false}, {"IP1.LOG", false},   {"", false},          {"IP_1.LOG.LOG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isIpLogName(c.name), c.isIpLog) << c.name;
    // By value 2 comes before 10, though by bytes "10" would come first.
    EXPECT_LT(compareIpLogNames("IP_2.LOG", "IP_10.LOG"), 0);
    // Both numbers are 1, so the bytes decide: "0" sorts before "1". The next check swaps the two
    // names and must get the opposite sign.
    EXPECT_LT(compareIpLogNames("IP_01.LOG", "IP_1.LOG"), 0);
    EXPECT_GT(compareIpLogNames("IP_1.LOG", "IP_01.LOG"), 0);
    EXPECT_LT(compareIpLogNames("IP_000.LOG", "IP_1.LOG"), 0);
    EXPECT_EQ(compareIpLogNames("IP_5.LOG", "IP_5.LOG"), 0);
    // Names that differ only in the case of letters are still two files, so they must not compare
    // equal; "I" has the lower byte.
    EXPECT_LT(compareIpLogNames("IP_5.LOG", "ip_5.log"), 0);
}

} // namespace
