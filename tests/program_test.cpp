// The built programs, run as a user would run them, in the sandbox.
#include <gtest/gtest.h>

#include <string>

#include "sandbox.h"

namespace {

const std::string now = "KORVAN_TEST_NOW=888829507"; // Mon Mar 02 09:05:07 1998 UTC
const std::string top = "\xda" + std::string(42, '\xc4') + "\xbf\n";
const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9\n";
const std::string head = top + "* Start program at Mon Mar 02 09:05:07 1998\n* Address : 2:5020/1\n";
const std::string credit =
    "Korvan v1.0 for Argus\n"
    "Sets this node's clock from a remote node's, as the session log shows it.\n\n";

// One session of 2:5020/1 whose clock is 5 seconds behind ours, with a session
// of another node before it; in each program's own layout.
const std::string lineLog = " 09:00 Address : 2:5020/7\r\n"
                            " 09:00 Time : 02 Mar 1998 09:00:00\r\n"
                            " Local clock: 08:00:00\r\n"
                            " 09:05 Address : 2:5020/1\r\n"
                            " 09:05 System : Test node\r\n"
                            " 09:05 Time : 02 Mar 1998 09:05:02\r\n"
                            " Local clock: 09:05:07\r\n";
const std::string ipLog = " 09:00 Address : 2:5020/7\r\n"
                          " 09:00 Time : 02 Mar 199809:00:00\r\n"
                          " Local clock: 08:00:00\r\n"
                          " 09:05 Address : 2:5020/1\r\n"
                          " 09:05 System : Test node\r\n"
                          " 09:05 Time : 02 Mar 199809:05:02\r\n"
                          " Local clock: 09:05:07\r\n";
const std::string stepped = "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
                            "\n* Current date is Mon Mar 02 09:05:07 1998\n"
                            "* New date is Mon Mar 02 09:05:02 1998\n";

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Invocation call{box.korvan, {c.path, "2:5020/1"}, {now}};
        call.unprivileged = c.unprivileged;
        Outcome o = box.run(call);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "Error opening " + c.path);
    }
    EXPECT_EQ(readFile(readOnly), lineLog);
}

TEST_F(Programs, EmptyLog) {
    std::string log = box.file("empty.log", "");
    std::string sets = box.dir + "/sets";
    Outcome o = box.run({box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, head + "* Time is the same! :-)\n" + bottom);
    EXPECT_EQ(readFile(sets), "");
    EXPECT_EQ(readFile(log), "");
}

TEST_F(Programs, FullRunStepsTheClock) {
    struct {
        std::string program;
        std::string log;
    } cases[] = {{box.korvan, lineLog}, {box.korvanip, ipLog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::string log = box.file("line.log", c.log);
        std::string sets = box.dir + "/sets";
        box.file("sets", "");
        Outcome o = box.run({c.program, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, head + stepped + bottom);
        EXPECT_EQ(readFile(sets), "888829502\n");
        EXPECT_EQ(readFile(log), c.log);
    }
}

TEST_F(Programs, KernelRefusesTheSet) {
    // The set goes to the real clock_settime, which refuses an ordinary user.
    std::string log = box.file("line.log", lineLog, 0666);
    Invocation call{box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_REAL_SET=1"}};
    call.unprivileged = true;
    Outcome o = box.run(call);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, head + stepped + "* Clock not set: Operation not permitted\n" + bottom);
    EXPECT_EQ(readFile(log), lineLog);
}

TEST_F(Programs, ReportThatCannotBeWritten) {
    std::string log = box.file("line.log", lineLog);
    for (Stdout out : {toFullDevice, toNothing}) {
        SCOPED_TRACE(out);
        std::string sets = box.dir + "/sets";
        Invocation call{box.korvan, {log, "2:5020/1"}, {now, "KORVAN_TEST_SETS=" + sets}};
        call.out = out;
        EXPECT_EQ(box.run(call).status, 1);
        // With standard output closed the report must not end up in the log.
        EXPECT_EQ(readFile(log), lineLog);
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
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "\u250c" + rule + "\u2510\n* Start program at Mon Mar 02 09:05:07 1998\n"
                     "* Address : 2:5020/1\n* Time is the same! :-)\n\u2514" + rule + "\u2518\n");
}

} // namespace
