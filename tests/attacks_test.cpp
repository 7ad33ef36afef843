// Callers who try to move the clock, each in the mailer's exact shape and
// with the records that the mailer writes: none of them may.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_run.h"
#include "record_fixtures.h"

namespace {

struct Attack {
    const char* why;
    const LogLayout* layout; // the program's
    std::vector<std::pair<std::string, std::string>> files; // the named log first
    std::vector<std::string> addresses;                     // as the command line names them
    int runs;                                                // in the same folder, one after the other
    std::string report;                                      // of the last run, after the header lines
    int status;
};

void runAttacks(const std::vector<Attack>& attacks) {
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.why);
        Folder folder;
        for (const auto& file : a.files)
            folder.put(file.first, file.second);
        std::vector<std::string> args = {"korvan", folder.dir + "/" + a.files[0].first};
        args.insert(args.end(), a.addresses.begin(), a.addresses.end());
        FakeClock clock;
        clock.now = now;
        DriverRun r = {};
        for (int run = 0; run < a.runs; run++)
            r = runWith(args, clock, nullptr, *a.layout);
        EXPECT_EQ(r.status, a.status);
        EXPECT_EQ(afterHeader(r.report), a.report + bottom);
        // The first of several runs may step: the real session's own.
        EXPECT_EQ(clock.sets.size(), a.runs > 1 ? 1u : 0u);
    }
}

// A caller's M_NUL text: the mailer writes it as it came, and the CR LF in
// it start lines of the caller's own, stamps and all.
std::string mNul(const std::string& time, const std::string& text) {
    return line(' ', time, "     M_NUL : " + text);
}

// A caller over BinkP that the mailer took without a password, as it may
// take any node it has no password for, with `forgery` among its M_NUL texts
// during its file transfer.
std::string strangerOverBinkp(const std::string& time, const std::string& forgery,
                              const std::string& logName = "IP_1.LOG") {
    std::string forgedLines = forgery.substr(0, forgery.size() - 2); // the mailer ends the last
    return line(' ', time, "Using log file " + logName) +
           line('^', time, "CONNECT From 198.51.100.9 #41000") +
           dataLine('=', date, time, "Address", "2:5020/999") +
           line(' ', time, "Remote has 0b of mail and 0b of files for us") +
           line(' ', time, "Non-password session") + mNul(time, "x\r\n" + forgedLines);
}

const std::string sixHoursAhead = "Tue, 22 Dec 2026 20:31:55 +0000";
const std::string forgedEntry = "\nremote time 20:31:55\n local time 14:31:45\n  diff time 21610 sec\n";

// A BinkP session whose remote's clock is six hours ahead, not 10 s.
std::string sixHoursAheadOver(std::string session) {
    return session.replace(session.find("14:31:52 +0000"), 8, "20:31:52");
}

// The node's hub, which lists another address first; its password is set for
// 2:5020/1, so the mailer records the session as 2:5020/1.
const std::string hubOverBinkp = binkpSession("14:31:42", "2:50/0 2:5020/1");

TEST(Attacks, NoneMovesTheClock) {
    const std::string hubRecord = nodeRecord;
    runAttacks({
        {"korvanip after the node's modem session, a forgery in the IP log", &ipLayout,
         {{"IP_1.LOG", strangerOverBinkp("14:31:45", forged("14:31:45", sixHoursAhead))},
          {"LINE_1.LOG", emsiSession("14:31:42")},
          {"binary_log", nodeRecord}}, // the caller's session goes on
         {"2:5020/1"}, 1,
         forgedEntry +
             "* LINE_1.LOG shows a session of the node at its recorded time, clock left alone\n",
         5},
        {"a hub that lists another address first, a forgery in another IP log", &ipLayout,
         {{"IP_1.LOG", hubOverBinkp},
          {"IP_2.LOG", strangerOverBinkp("14:31:45", forged("14:31:45", sixHoursAhead), "IP_2.LOG")},
          {"binary_log", hubRecord}},
         {"2:5020/1"}, 1, twoConnections, 5},
        {"the same hub, a forgery over a later connection in the same log", &ipLayout,
         {{"IP_1.LOG", hubOverBinkp + strangerOverBinkp("14:31:45", forged("14:31:45", sixHoursAhead))},
          {"binary_log", hubRecord}},
         {"2:5020/1"}, 1, forgedEntry + twoConnections, 5},
        {"another node with a password of its own lists the hub's other address first", &lineLayout,
         {{"LINE_1.LOG",
           line('^', "14:31:42", "CONNECT 33600/ARQ/V34/LAPM/V42BIS") +
               dataLine('=', date, "14:31:42", "Address", "2:50/0 2:5020/999") +
               dataLine('=', date, "14:31:42", "Time", "22-Dec-2026 20:31:52") +
               line(' ', "14:31:42", "Remote has 0b of mail and 0b of files for us") +
               line(' ', "14:31:42", "Password-protected session (auth=CRAM-MD5)") +
               line(' ', "14:31:42", "Session completed successfully")},
          {"binary_log", hubRecord + recordOf(start, length, incoming | authenticated, 999)}},
         {"2:5020/1", "2:50/0"}, 1,
         "\nremote time 20:31:52\n local time 14:31:42\n  diff time 21610 sec\n" + notRecorded, 5},
        {"the same over BinkP into an IP log", &ipLayout,
         {{"IP_1.LOG", sixHoursAheadOver(binkpSession("14:31:42", "2:50/0 2:5020/999"))},
          {"binary_log", hubRecord + recordOf(start, length, incoming | authenticated, 999)}},
         {"2:5020/1", "2:50/0"}, 1,
         "\nremote time 20:31:52\n local time 14:31:42\n  diff time 21610 sec\n" + notRecorded, 5},
        {"a modem session run again by a refused caller on another line", &lineLayout,
         {{"LINE_1.LOG", emsiSession("14:31:42")}, {"binary_log", nodeRecord}}, {"2:5020/1"}, 2,
         entry + "* The clock was already set from this session, clock left alone\n", 5},
        {"an IP session run again", &ipLayout,
         {{"IP_1.LOG", binkpSession("14:31:42")}, {"binary_log", nodeRecord}}, {"2:5020/1"}, 2,
         entry + "* The clock was already set from this session, clock left alone\n", 5},
    });
}

} // namespace
