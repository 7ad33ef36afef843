// The built programs, run as a user would run them, in the sandbox.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mailer_record.h"
#include "sandbox.h"

namespace {

const std::string now = "KORVAN_TEST_NOW=888829507.25"; // Mon Mar 02 09:05:07 1998 UTC, and a quarter
const std::string top = "\xda" + std::string(42, '\xc4') + "\xbf\n";
const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9\n";
std::string headFor(const std::string& address) {
    return top + "* Start program at Mon Mar 02 09:05:07 1998\n* Address : " + address + "\n";
}
const std::string head = headFor("2:5020/1");
const std::string credit =
    "Korvan v1.0 for Argus\n"
    "Sets this node's clock from a remote node's, as the session log shows it.\n\n";

// One session of 2:5020/1 whose clock is 5 seconds behind ours, after a
// session of another node, as the mailer writes it: over EMSI, which both
// programs read, and over BinkP on an IP line.
const std::string lineLog = "= 02-Mar-1998 09:00:00    Address : 2:5020/7\r\n"
                            "= 02-Mar-1998 09:00:00       Time : 02-Mar-1998 10:00:00\r\n"
                            "  02-Mar-1998 09:00:00 Remote has 0b of mail and 0b of files for us\r\n"
                            "= 02-Mar-1998 09:05:07    Station : Test node\r\n"
                            "= 02-Mar-1998 09:05:07    Address : 2:5020/1 2:5020/1.1\r\n"
                            ": 02-Mar-1998 09:05:07      SysOp : Sysop Name from Some City\r\n"
                            "= 02-Mar-1998 09:05:07       Time : 02-Mar-1998 09:05:02\r\n"
                            "  02-Mar-1998 09:05:07 Remote has 0b of mail and 0b of files for us\r\n"
                            "  02-Mar-1998 09:05:07 Password-protected session (auth=plain)\r\n";
const std::string ipLog = "  02-Mar-1998 09:05:06 Using log file IP_1.LOG\r\n"
                          "^ 02-Mar-1998 09:05:06 CONNECT From 192.0.2.7 #24554\r\n"
                          "= 02-Mar-1998 09:05:07    Station : Test node\r\n"
                          "= 02-Mar-1998 09:05:07    Address : 2:5020/1\r\n"
                          "= 02-Mar-1998 09:05:07       Time : Mon, 02 Mar 1998 09:05:02 +0000\r\n"
                          "  02-Mar-1998 09:05:07 Remote has 0b of mail and 0b of files for us\r\n"
                          "  02-Mar-1998 09:05:07 Password-protected session (auth=CRAM-MD5)\r\n";
// What the mailer recorded of that session of 2:5020/1: it ended a second
// before the test clock's time.
const std::string recorded =
    mailerRecord({2, 5020, 1, 0, 888829480, 26, incoming | authenticated});
const std::string stepped = "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
                            "\n* Current date is Mon Mar 02 09:05:07 1998\n"
                            "* New date is Mon Mar 02 09:05:02 1998\n";

const std::string mailerLog = lineLog;
// A session whose remote gave no address, 5 seconds behind as well.
const std::string anonymousLog = "= 02-Mar-1998 09:05:07    Address : \r\n"
                                 "= 02-Mar-1998 09:05:07       Time : 02-Mar-1998 09:05:02\r\n"
                                 "  02-Mar-1998 09:05:07 Remote has 0b of mail and 0b of files for us\r\n"
                                 "  02-Mar-1998 09:05:07 Non-password session\r\n";
const std::string noSession = "* No session of the node in the log\n";
const std::string set = "888829502.250000000\n"; // five seconds back, the fraction kept

struct Programs : ::testing::Test {
    Sandbox box;
};

TEST_F(Programs, BannerWhenAnArgumentIsMissing) {
    struct {
        std::string program;
        std::vector<std::string> args;
        std::string usage;
    } cases[] = {
        {box.korvan, {}, "usage: korvan.exe line_1.log 2:5020/1\n"},
        {box.korvan, {"/no/such/log"}, "usage: korvan.exe line_1.log 2:5020/1\n"},
        {box.korvanip, {}, "usage: korvan.exe ip_1.log 2:5020/1\n"},
    };
    for (const auto& c : cases) {
        Outcome o = box.run({c.program, c.args, {}});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, credit + c.usage);
    }
}

TEST_F(Programs, LogThatCannotBeOpened) {
    std::string readOnly = box.file("read-only.log", lineLog, 0444);
    struct {
        std::string path;
        bool unprivileged;
    } cases[] = {
        {box.dir + "/missing.log", false},
        // Root may write any file, so the mode only counts for an ordinary user.
        {readOnly, true},
    };
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.unprivileged && !nobodyUnavailable().empty()) {
            skipped += " " + c.path;
            continue;
        }
        Invocation call{box.korvan, {c.path, "2:5020/1"}, {now}};
        call.unprivileged = c.unprivileged;
        Outcome o = box.run(call);
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "Error opening " + c.path);
    }
    EXPECT_EQ(readFile(readOnly), lineLog);
    if (!skipped.empty())
        GTEST_SKIP() << nobodyUnavailable() << "; skipped for" << skipped;
}

TEST_F(Programs, EmptyLog) {
    std::string log = box.file("empty.log", "");
    std::string sets = box.dir + "/sets";
    Outcome o = box.run({box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.out, head + noSession + bottom);
    EXPECT_EQ(readFile(sets), "");
    EXPECT_EQ(readFile(log), "");
}

TEST_F(Programs, FullRunStepsTheClock) {
    struct {
        std::string program;
        std::string log;
    } cases[] = {{box.korvan, lineLog}, {box.korvanip, ipLog}};
    std::string note = box.dir + "/korvan.last";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::string log = box.file("line.log", c.log);
        box.file("binary_log", recorded);
        unlink(note.c_str()); // the other program's run used the session
        std::string sets = box.dir + "/sets";
        box.file("sets", "");
        Outcome o = box.run({c.program, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, head + stepped + bottom);
        EXPECT_EQ(readFile(sets), set);
        EXPECT_EQ(readFile(log), c.log);
        EXPECT_EQ(readFile(note), recorded);
    }
}

TEST_F(Programs, WhichAddressesMatch) {
    std::string sets = box.dir + "/sets";
    box.file("binary_log", recorded);
    const struct {
        const char* why;
        std::string log;
        std::vector<std::string> addresses;
        std::string report;
        int status;
        std::string set;
    } cases[] = {
        {"the second address alone matches", mailerLog, {"2:5020/9", "2:5020/1"},
         headFor("2:5020/9") + stepped + bottom, 0, set},
        {"an empty second address matches no session without an address", anonymousLog,
         {"2:5020/1", ""}, head + noSession + bottom, 4, ""},
        {"an empty first address is present, and matches nothing", anonymousLog, {""},
         headFor("") + noSession + bottom, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string log = box.file("line.log", c.log);
        box.file("sets", "");
        std::vector<std::string> args = {log};
        args.insert(args.end(), c.addresses.begin(), c.addresses.end());
        Outcome o = box.run({box.korvan, args, {now, "KORVAN_TEST_SETS=" + sets}});
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.report);
        EXPECT_EQ(readFile(sets), c.set);
    }
}

TEST_F(Programs, ShippedExampleLogs) {
    // The node's last session in each shows equal clocks; before it, the
    // modem line's log holds an impostor that the mailer refused, and the IP
    // line's an EMSI session. BinkP's times are compared in Moscow's zone,
    // where the examples run.
    const std::string same = "\nremote time 14:31:42\n local time 14:31:42\n  diff time 0 sec\n"
                             "* Time is the same! :-)\n";
    const std::string emsi = "\nremote time 14:2:49\n local time 14:2:44\n  diff time 5 sec\n";
    const std::string impostor = "\nremote time 19:25:20\n local time 14:25:20\n  diff time 18000 sec\n"
                                 "\n* Session not accepted by the mailer, skipped\n";
    const struct {
        std::string program;
        std::string log;
        std::string address;
        std::string report;
        int status;
    } cases[] = {
        {box.korvan, "line_1.log", "2:5020/1", impostor + same, 0},
        {box.korvanip, "ip_1.log", "2:5020/1", emsi + same, 0},
        {box.korvan, "line_1.log", "2:5020/9999", noSession, 4},
        {box.korvanip, "ip_1.log", "2:5020/9999", noSession, 4},
        // The IP line's program reads the modem line's EMSI times by their
        // shape, and the modem line's reads the IP line's BinkP times so.
        {box.korvanip, "line_1.log", "2:5020/1", impostor + same, 0},
        {box.korvan, "ip_1.log", "2:5020/1", emsi + same, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log + " " + c.address);
        std::string log = box.file(c.log, readFile(std::string(EXAMPLES_DIR) + "/" + c.log));
        std::string sets = box.dir + "/sets";
        box.file("sets", "");
        Outcome o = box.run({c.program, {log, c.address}, {now, "KORVAN_TEST_SETS=" + sets, "TZ=MSK-3"}});
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, top + "* Start program at Mon Mar 02 12:05:07 1998\n* Address : " +
                             c.address + "\n" + c.report + bottom);
        EXPECT_EQ(readFile(sets), "");
    }
}

TEST_F(Programs, ShippedStepExample) {
    // The node's clock 5 s ahead, and the mailer's record beside the log;
    // the test clock a second after the recorded session's end, in Moscow.
    std::string folder = std::string(EXAMPLES_DIR) + "/step/";
    std::string log = box.file("LINE_1.LOG", readFile(folder + "LINE_1.LOG"));
    box.file("binary_log", readFile(folder + "binary_log"));
    std::string sets = box.dir + "/sets";
    box.file("sets", "");
    Outcome o = box.run({box.korvan, {log, "2:5020/1"},
                         {"KORVAN_TEST_NOW=1797939116", "KORVAN_TEST_SETS=" + sets, "TZ=MSK-3"}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, top + "* Start program at Tue Dec 22 14:31:56 2026\n* Address : 2:5020/1\n"
                           "\nremote time 14:31:47\n local time 14:31:42\n  diff time 5 sec\n"
                           "\n* Current date is Tue Dec 22 14:31:56 2026\n"
                           "* New date is Tue Dec 22 14:32:01 2026\n" + bottom);
    EXPECT_EQ(readFile(sets), "1797939121.000000000\n");
    // The note of the session used is in the copy, none in the checkout.
    EXPECT_EQ(readFile(box.dir + "/korvan.last"), readFile(folder + "binary_log"));
    EXPECT_NE(access((folder + "korvan.last").c_str(), F_OK), 0);
}

TEST_F(Programs, FolderOfTheIpLogs) {
    std::string folder = box.dir + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string log = box.file("logs/IP_1.LOG", ipLog, 0666);
    box.file("logs/binary_log", recorded);
    std::string sets = box.dir + "/sets";
    const std::string unlisted = head + "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
                                        "* The folder of the log could not be listed: ";
    const struct {
        const char* why;
        std::string log; // as the command line names it
        std::string from; // the folder the run is in, or empty
        bool unprivileged; // run by an ordinary user, who may not list the folder
        std::vector<std::string> env;
        std::string report;
        int status;
    } cases[] = {
        {"an ordinary user may open the log and the record by their names in a folder it may not list",
         log, "", true, {}, unlisted + "Permission denied\n" + bottom, 5},
        {"a log named without its folder lies in the current one", "IP_1.LOG", folder, false, {},
         head + stepped + bottom, 0},
        {"a read of the folder's entries fails", log, "", false, {"KORVAN_TEST_READDIR_ERROR=5"},
         unlisted + "Input/output error\n" + bottom, 5},
    };
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.unprivileged && !nobodyUnavailable().empty()) {
            skipped += std::string(" ") + c.why;
            continue;
        }
        ASSERT_EQ(chmod(folder.c_str(), c.unprivileged ? 0711 : 0755), 0);
        box.file("sets", "", 0666);
        Invocation call{box.korvanip, {c.log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}};
        call.env.insert(call.env.end(), c.env.begin(), c.env.end());
        call.unprivileged = c.unprivileged;
        call.folder = c.from;
        Outcome o = box.run(call);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.report);
        EXPECT_EQ(readFile(sets), c.status == 0 ? set : "");
    }
    if (!skipped.empty())
        GTEST_SKIP() << nobodyUnavailable() << "; skipped:" << skipped;
}

TEST_F(Programs, KernelsOwnFileIsNoLog) {
    // Reading a process's own memory from offset 0 would fail with EIO; a
    // file of /proc is not even opened as a log. A read that fails is the
    // driver's tests' (the platform's seam hands it one).
    std::string sets = box.dir + "/sets";
    Outcome o = box.run({box.korvan, {"/proc/self/mem", "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "Error opening /proc/self/mem");
    EXPECT_EQ(readFile(sets), "");
}

TEST_F(Programs, PipedLogEndsWithItsWriter) {
    std::string log = box.file("line.log", mailerLog);
    box.file("binary_log", recorded);
    std::string fifo = box.dir + "/line.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Outcome fromFile = box.run({box.korvan, {log, "2:5020/1"}, {now}});
    unlink((box.dir + "/korvan.last").c_str()); // that run used the session
    pid_t writer = fork();
    if (writer == 0) {
        int fd = open(fifo.c_str(), O_WRONLY);
        bool whole = write(fd, mailerLog.data(), mailerLog.size()) ==
                     static_cast<ssize_t>(mailerLog.size());
        _exit(whole ? 0 : 1);
    }
    Outcome fromPipe = box.run({box.korvan, {fifo, "2:5020/1"}, {now}});
    int status;
    waitpid(writer, &status, 0);
    EXPECT_EQ(fromPipe.status, fromFile.status);
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_EQ(fromPipe.out, head + stepped + "* Clock not set: Operation not permitted\n" + bottom);
}

TEST_F(Programs, KernelRefusesTheSet) {
    if (!nobodyUnavailable().empty())
        GTEST_SKIP() << nobodyUnavailable();
    // The set goes to the real clock_settime, which refuses an ordinary user.
    std::string log = box.file("line.log", lineLog, 0666);
    box.file("binary_log", recorded);
    box.file("korvan.last", "", 0666); // in a folder that the user may not write
    Invocation call{box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_REAL_SET=1"}};
    call.unprivileged = true;
    Outcome o = box.run(call);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, head + stepped + "* Clock not set: Operation not permitted\n" + bottom);
    EXPECT_EQ(readFile(log), lineLog);
}

TEST_F(Programs, SetRefusedForAnotherReason) {
    std::string log = box.file("line.log", lineLog);
    box.file("binary_log", recorded);
    Outcome o = box.run({box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_REFUSE=22"}});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, head + stepped + "* Clock not set: Invalid argument\n" + bottom);
}

TEST_F(Programs, LogWhoseNameIsGivenAwayAfterItsLookup) {
    // The log is looked up by its name once, then opened as the file found:
    // another file that takes its name meanwhile is never read.
    std::string log = box.file("line.log", lineLog);
    const std::string another = "= 02-Mar-1998 09:05:07    Address : 2:5020/7\r\n";
    std::string other = box.file("other.log", another);
    box.file("binary_log", recorded);
    std::string sets = box.dir + "/sets";
    Outcome o = box.run({box.korvan, {log, "2:5020/1"},
                         {now, "KORVAN_TEST_SETS=" + sets, "KORVAN_TEST_SWAP=" + other}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, head + stepped + bottom);
    EXPECT_EQ(readFile(sets), set);
    EXPECT_EQ(readFile(log), another); // the name was given away
}

TEST_F(Programs, NoDeviceIsOpened) {
    // The mailer's account may put a link to a device, or a pipe, in place
    // of any of its files: none is read, nothing waits, and no device is
    // opened, which the preload notes and refuses.
    const std::string entry = "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n";
    const std::string noRecordFile =
        entry + "* No session record of the mailer beside the log, clock left alone\n";
    const std::string ipLogUnread = entry + "* IP_2.LOG could not be read: not a regular file\n"
                                            "* Not every IP log of the folder could be read, clock left alone\n";
    const std::string noteIrregular =
        entry + "* korvan.last could not be written: not a regular file, clock left alone\n";
    const std::string stepped = entry + "\n* Current date is ";
    const struct {
        const char* why;
        std::string program;
        std::string replaced; // the file that a link or a pipe stands for
        bool pipe;
        std::string report; // after the header; empty where the log is not opened
        int status;
        std::string target = "/dev/zero"; // of the link
    } cases[] = {
        {"the log", box.korvan, "IP_1.LOG", false, "", 3},
        {"the IP line's log", box.korvanip, "IP_1.LOG", false, "", 3},
        {"the record", box.korvan, "binary_log", false, noRecordFile, 5},
        {"the record as a pipe", box.korvan, "binary_log", true, noRecordFile, 5},
        {"another IP log of the folder", box.korvanip, "IP_2.LOG", false, ipLogUnread, 5},
        {"another IP log as a pipe", box.korvanip, "IP_2.LOG", true, ipLogUnread, 5},
        {"the note", box.korvan, "korvan.last", false, noteIrregular, 5},
        {"the note as a pipe", box.korvan, "korvan.last", true, noteIrregular, 5},
        {"a modem line's log", box.korvanip, "LINE_1.LOG", false, stepped, 0},
        {"a modem line's log as a pipe", box.korvanip, "LINE_1.LOG", true, stepped, 0},
        // A file of the kernel's own may look regular, and a read of it may
        // act, as /proc/kmsg's does.
        {"the log", box.korvan, "IP_1.LOG", false, "", 3, "/proc/self/status"},
        {"the record", box.korvan, "binary_log", false, noRecordFile, 5, "/proc/self/status"},
        {"another IP log of the folder", box.korvanip, "IP_2.LOG", false, ipLogUnread, 5,
         "/sys/kernel/mm/transparent_hugepage/enabled"},
        {"a modem line's log", box.korvanip, "LINE_1.LOG", false, stepped, 0, "/proc/self/status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.why) + (c.pipe ? "" : ", a link to " + c.target));
        std::string folder = box.dir + "/logs";
        ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        std::string log = box.file("logs/IP_1.LOG", ipLog);
        box.file("logs/binary_log", recorded);
        std::string replaced = folder + "/" + c.replaced;
        unlink(replaced.c_str());
        ASSERT_EQ(c.pipe ? mkfifo(replaced.c_str(), 0644) : symlink(c.target.c_str(), replaced.c_str()), 0);
        std::string opened = box.file("opened", "");
        std::string sets = box.file("sets", "");
        Outcome o = box.run({c.program, {log, "2:5020/1"},
                             {now, "KORVAN_TEST_SETS=" + sets, "KORVAN_TEST_OPENED=" + opened}});
        EXPECT_EQ(o.status, c.status);
        bool steps = c.report == stepped;
        if (steps)
            EXPECT_EQ(o.out.find(head + stepped), 0u) << o.out;
        else
            EXPECT_EQ(o.out, c.report.empty() ? "Error opening " + log : head + c.report + bottom);
        EXPECT_EQ(readFile(opened), "");
        EXPECT_EQ(readFile(sets).empty(), !steps);
    }
}

TEST_F(Programs, NoFileOpensWithoutProc) {
    // Every file is opened through /proc, as the file that its path named.
    std::string log = box.file("line.log", lineLog);
    box.file("binary_log", recorded);
    Invocation call{box.korvan, {log, "2:5020/1"}, {now}};
    call.noProc = true;
    Outcome o = box.run(call);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "Error opening " + log);
}

// The note of the sessions used, korvan.last, beside the log.
std::string unwritten(const std::string& why) {
    return "* korvan.last could not be written: " + why + ", clock left alone\n";
}
const std::string entryLines = "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n";

TEST_F(Programs, EachSessionStepsOnce) {
    std::string log = box.file("line.log", lineLog);
    box.file("binary_log", recorded);
    std::string sets = box.dir + "/sets";
    box.file("sets", "");
    Invocation call{box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}};
    Outcome first = box.run(call);
    Outcome again = box.run(call);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, head + stepped + bottom);
    EXPECT_EQ(again.status, 5);
    EXPECT_EQ(again.out, head + entryLines +
                             "* The clock was already set from this session, clock left alone\n" +
                             bottom);
    EXPECT_EQ(readFile(sets), set);
    EXPECT_EQ(readFile(box.dir + "/korvan.last"), recorded);
}

TEST_F(Programs, NoteHeldByAnotherRun) {
    std::string log = box.file("line.log", lineLog);
    box.file("binary_log", recorded);
    std::string note = box.file("korvan.last", "");
    int held[2], done[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t holder = fork();
    if (holder == 0) {
        close(held[0]);
        close(done[1]);
        int fd = open(note.c_str(), O_RDWR);
        char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (write(held[1], &c, 1) != 1)
            _exit(1);
        // Until the test closes its end.
        _exit(read(done[0], &c, 1) == 0 ? 0 : 1);
    }
    close(held[1]);
    close(done[0]);
    char locked = 0;
    ASSERT_EQ(read(held[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    std::string sets = box.dir + "/sets";
    box.file("sets", "");
    Outcome o = box.run({box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
    close(done[1]);
    int status;
    waitpid(holder, &status, 0);
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.out, head + entryLines + unwritten("Resource temporarily unavailable") + bottom);
    EXPECT_EQ(readFile(sets), "");
    EXPECT_EQ(readFile(note), "");
}

TEST_F(Programs, FolderThatCannotBeWritten) {
    if (!nobodyUnavailable().empty())
        GTEST_SKIP() << nobodyUnavailable();
    // An ordinary user beside a log and a record of the mailer's, in a
    // folder of root's.
    std::string log = box.file("line.log", lineLog, 0666);
    box.file("binary_log", recorded);
    Invocation call{box.korvan, {log, "2:5020/1"}, {now}};
    call.unprivileged = true;
    Outcome o = box.run(call);
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.out, head + entryLines + unwritten("Permission denied") + bottom);
    EXPECT_NE(access((box.dir + "/korvan.last").c_str(), F_OK), 0);
}

TEST_F(Programs, ReadOnlyFileSystem) {
    // A log opened for update fails there first: the log is a pipe, which
    // is only read.
    std::string folder = box.dir + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    box.file("logs/binary_log", recorded);
    std::string fifo = folder + "/line.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        int fd = open(fifo.c_str(), O_WRONLY);
        bool whole = write(fd, lineLog.data(), lineLog.size()) == static_cast<ssize_t>(lineLog.size());
        _exit(whole ? 0 : 1);
    }
    Invocation call{box.korvan, {fifo, "2:5020/1"}, {now}};
    call.readOnlyFolder = folder;
    Outcome o = box.run(call);
    int status;
    waitpid(writer, &status, 0);
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.out, head + entryLines + unwritten("Read-only file system") + bottom);
    EXPECT_NE(access((folder + "/korvan.last").c_str(), F_OK), 0);
}

TEST_F(Programs, ReportThatCannotBeWritten) {
    // A report of some 20 KiB, more than standard output holds before it
    // writes: were the log given standard output's number, it would get them.
    std::string many;
    for (int i = 0; i < 400; i++)
        many += mailerLog;
    std::string log = box.file("line.log", many);
    const struct {
        Stdout out;
        bool noDevNull;
    } cases[] = {{toFullDevice, false}, {toNothing, false}, {toNothing, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.out) + (c.noDevNull ? " without /dev/null" : ""));
        std::string sets = box.dir + "/sets";
        Invocation call{box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}};
        call.out = c.out;
        call.noDevNull = c.noDevNull;
        EXPECT_EQ(box.run(call).status, 6);
        EXPECT_EQ(readFile(log), many);
    }
}

TEST_F(Programs, Utf8FrameOnATerminal) {
    std::string log = box.file("empty.log", "");
    Invocation call{box.korvan, {log, "2:5020/1"}, {now, "LANG=C.UTF-8"}};
    call.out = toTerminal;
    Outcome o = box.run(call);
    std::string rule;
    for (int i = 0; i < 42; i++)
        rule += "\u2500";
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.out, "\u250c" + rule + "\u2510\n* Start program at Mon Mar 02 09:05:07 1998\n"
                     "* Address : 2:5020/1\n" + noSession + "\u2514" + rule + "\u2518\n");
}

} // namespace
