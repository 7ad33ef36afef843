#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "driver_run.h"
#include "mailer_lines.h"
#include "mailer_record.h"

namespace {

const time_t mar2 = 888829507; // Mon Mar 02 09:05:07 1998 UTC
// The report's frame in raw bytes above 0x7f: 44 of them and a newline, above and below.
const std::string top = "\xda" + std::string(42, '\xc4') + "\xbf\n";
const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9\n";
// What a run prints once its log is open. The date is the clock's first reading, so a test that
// expects this text must set `now` to mar2.
const std::string head = top + "* Start program at Mon Mar 02 09:05:07 1998\n* Address : 2:5020/1\n";
const std::string banner = "Korvan v1.0 for Argus\n"
                           "Sets this node's clock from a remote node's, as the session log shows it.\n\n"
                           "usage: korvan.exe line_1.log 2:5020/1\n";
// An accepted session: remote 09:05:02 minus local 09:05:07 is a difference of -5 seconds.
const std::string entry = " 12:00 Address : 2:5020/1\n"
                          "Time : 02 Mar 1998 09:05:02\n"
                          "Local  clock: 09:05:07\n"
                          "* 02-Mar-1998 09:05:07 Password-protected session\n";

// A log on disk for as long as the object lives; it must outlast the run that reads its path.
struct TempLog {
    std::string path;
    explicit TempLog(const std::string& text) {
        char name[] = "/tmp/korvan-driver-XXXXXX";
        int fd = mkstemp(name);
        // mkstemp has replaced the X's in `name` by now; copied any earlier, the path would name
        // no file.
        path = name;
        // ADD_FAILURE, since googletest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "cannot write " << path;
        close(fd);
    }
    ~TempLog() { unlink(path.c_str()); }
    std::string contents() const { return read(path); }
    // Static, so that a test can also read back a log that a Folder wrote.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST(Driver, BannerWhenAnArgumentIsMissingOrHelpIsAsked) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"korvan"}, 2},
        {{"korvan", "/no/such/log"}, 2},
        {{"korvan", "--help"}, 0},
        {{"korvan", "-h"}, 0},
        {{"korvan", "-?"}, 0},
        // Only alone: otherwise a word that starts with '-' is a log's name.
        {{"korvan", "-help"}, 2},
        {{"korvan", "-h", "-h"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        FakeClock clock;
        DriverRun r = runWith(c.args, clock);
        EXPECT_EQ(r.status, c.status);
        // Two arguments make the first one a log's name, so "-h -h" fails to open "-h"; with
        // fewer, the banner is the whole report, whether help was asked for or not, and only the
        // status differs.
        EXPECT_EQ(r.report, c.status == 3 ? "Error opening -h" : banner);
        EXPECT_EQ(clock.reads, 0);
    }
}

TEST(Driver, MissingLog) {
    FakeClock clock;
    DriverRun r = runWith({"korvan", "/no/such/log", "2:5020/1"}, clock);
    EXPECT_EQ(r.status, 3);
    // No frame and no start line: the log is opened before anything of the report is printed.
    EXPECT_EQ(r.report, "Error opening /no/such/log");
}

TEST(Driver, OutcomesOfTheLastSession) {
    // Gives a difference of 3 seconds, but its last line refuses the session, so neither this 3
    // nor the -5 of an earlier session may be used.
    const std::string refused = " 12:10 Address : 2:5020/1\n"
                                "Time : 02 Mar 1998 09:15:10\n"
                                "Local  clock: 09:15:07\n"
                                "* 02-Mar-1998 09:15:07 Password security violation - disconnecting\n";
    // Remote and local are both 09:25:07, a difference of 0, which succeeds without a set.
    const std::string same = " 12:20 Address : 2:5020/1\n"
                             "Time : 02 Mar 1998 09:25:07\n"
                             "Local  clock: 09:25:07\n"
                             "* 02-Mar-1998 09:25:07 Password-protected session (auth=plain)\n";
    // `end` is what stands between the start lines and the bottom of the frame. In the last case
    // two reasons hold at once, a refused last session and a later one of another node; the
    // refused session is the one reported.
    const struct {
        const char* why;
        std::string log;
        int status;
        std::string end;
    } cases[] = {
        {"an empty log", "", 4, "* No session of the node in the log\n"},
        {"another node's sessions only", " 12:00 Address : 2:5020/9999\n", 4,
         "* No session of the node in the log\n"},
        {"a last session that the mailer refused", entry + refused, 5,
         "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
         "\nremote time 9:15:10\n local time 9:15:7\n  diff time 3 sec\n"
         "\n* Session not accepted by the mailer, skipped\n"
         "* No time from the last session, clock left alone\n"},
        {"an accepted last session with equal clocks", entry + same, 0,
         "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
         "\nremote time 9:25:7\n local time 9:25:7\n  diff time 0 sec\n"
         "* Time is the same! :-)\n"},
        {"a later session of another node", entry + " 12:30 Address : 2:5020/7\n", 5,
         "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
         "* A later session of another node, clock left alone\n"},
        {"a later session of another node after a last one that gave no time",
         entry + refused + " 12:30 Address : 2:5020/7\n", 5,
         "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
         "\nremote time 9:15:10\n local time 9:15:7\n  diff time 3 sec\n"
         "\n* Session not accepted by the mailer, skipped\n"
         "* No time from the last session, clock left alone\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempLog log(c.log);
        FakeClock clock;
        clock.now = mar2;
        DriverRun r = runWith({"korvan", log.path, "2:5020/1"}, clock);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.report, head + c.end + bottom);
        EXPECT_EQ(clock.reads, 1); // the start line's
        EXPECT_TRUE(clock.sets.empty());
    }
}

// The node's session 5 s behind ours as the mailer writes it, and its
// record, which ended a second before the clock reads.
const std::string mailerEntry =
    "= 02-Mar-1998 09:05:07    Address : 2:5020/1\r\n"
    "= 02-Mar-1998 09:05:07       Time : 02-Mar-1998 09:05:02\r\n"
    "  02-Mar-1998 09:05:07 Password-protected session (auth=plain)\r\n";
// The record begins at mar2 - 30 and lasts 29 seconds, so it ends at mar2 - 1.
const std::string mailerRecorded = mailerRecord({2, 5020, 1, 0, mar2 - 30, 29, authenticated});

TEST(Driver, FullRunStepsTheClock) {
    Folder folder;
    std::string log = folder.put("line_1.log", "noise\r\n" + mailerEntry);
    folder.put("binary_log", mailerRecorded);
    FakeClock clock;
    clock.now = mar2;
    clock.nanoseconds = 987654321;
    // The second address is accepted but not shown; a fourth argument is ignored.
    DriverRun r = runWith({"korvan", log, "2:5020/1", "2:5020/2", "extra"}, clock);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.report, head +
                            "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
                            "\n* Current date is Mon Mar 02 09:05:07 1998\n"
                            "* New date is Mon Mar 02 09:05:02 1998\n" +
                            bottom);
    ASSERT_EQ(clock.sets.size(), 1u);
    EXPECT_EQ(clock.sets[0].seconds, mar2 - 5);
    EXPECT_EQ(clock.sets[0].nanoseconds, 987654321); // the fraction of the second is kept
    // The start line's, one for the checks and the report's dates, and one
    // for the set, after the note's write.
    EXPECT_EQ(clock.reads, 3);
    EXPECT_EQ(TempLog::read(log), "noise\r\n" + mailerEntry);
    EXPECT_EQ(TempLog::read(folder.dir + "/korvan.last"), mailerRecorded);
}

TEST(Driver, RefusedSetFails) {
    Folder folder;
    std::string log = folder.put("line_1.log", mailerEntry);
    folder.put("binary_log", mailerRecorded);
    FakeClock clock;
    clock.now = mar2;
    clock.refusal = EPERM;
    DriverRun r = runWith({"korvan", log, "2:5020/1"}, clock);
    EXPECT_EQ(r.status, 1);
    // The bottom of the frame follows the refusal: a failed set still ends the report properly.
    EXPECT_NE(r.report.find("* Clock not set: Operation not permitted\n" + bottom),
              std::string::npos);
}

// A log whose reads fail once `good` bytes of it have been read, as on a
// failing disk or a dropped share: with errno set to `error`, and either from
// then on or only the once.
struct FailingLog {
    std::string text;
    // The offset of the first byte that cannot be read; the bytes before it are delivered
    // normally.
    size_t good;
    // With 0 here the read fails and leaves errno at 0, as if no reason were given.
    int error = ESTALE;
    bool once = false;
    size_t at = 0;
    bool failed = false;
};

// The stream keeps a pointer to `log`, which must therefore outlive it.
FILE* failingLog(FailingLog& log) {
    cookie_io_functions_t io = {};
    // A lambda without captures, because the C interface takes a plain function pointer; the log
    // comes in through the cookie `c`.
    io.read = [](void* c, char* buffer, size_t size) -> ssize_t {
        FailingLog* log = static_cast<FailingLog*>(c);
        // True only after a failure has been delivered, and only for a log that fails once;
        // otherwise each further read fails again.
        bool recovered = log->once && log->failed;
        if (log->at >= log->good && !recovered) {
            log->failed = true;
            errno = log->error;
            return -1;
        }
        // A request that reaches past `good` is cut short there, so the failure comes with the
        // next read. After recovery the limit is the whole text, and at its end `n` is 0, which
        // the stream takes as the end of the file.
        size_t end = recovered ? log->text.size() : log->good;
        size_t n = std::min(size, end - log->at);
        memcpy(buffer, log->text.data() + log->at, n);
        log->at += n;
        return static_cast<ssize_t>(n);
    };
    // Only reading is provided: with no seek function a seek on this stream fails, and closing it
    // leaves `log` as it is.
    return fopencookie(&log, "r", io);
}

TEST(Driver, FailingReadLeavesTheClockAlone) {
    // The first session shows a difference of -5; the read fails inside the
    // second, whose difference would be 3.
    std::string second = " 12:10 Address : 2:5020/1\n"
                         "Time : 02 Mar 1998 09:15:10\n"
                         "Local  clock: 09:15:07\n";
    // Ten bytes into the second session is just after " 12:10 Add", so the failure falls inside
    // the address label.
    FailingLog failing{entry + second, entry.size() + 10};
    FakeClock clock;
    clock.now = mar2;
    // The bytes come from this stream; the path given to the driver serves only for the messages.
    clock.log = failingLog(failing);
    DriverRun r = runWith({"korvan", "/mnt/share/line_1.log", "2:5020/1"}, clock);
    EXPECT_EQ(r.status, 3);
    // The first session's lines are already out when the read fails, so the error follows them
    // inside the frame, unlike a log that cannot be opened.
    EXPECT_EQ(r.report, head + "\nremote time 9:5:2\n local time 9:5:7\n  diff time -5 sec\n"
                               "\n* Error reading /mnt/share/line_1.log: Stale file handle\n" +
                            bottom);
    // No second reading: the run ends before it gets to the checks and the step, although it holds
    // a difference of -5.
    EXPECT_EQ(clock.reads, 1); // the start line's
    EXPECT_TRUE(clock.sets.empty());
}

TEST(Driver, ReadsThatFailInOtherWays) {
    // A read that fails with no errno still says why; one that fails once
    // and then goes on has still lost what it would have read.
    std::string second = " 12:10 Address : 2:5020/1\n"
                         "Time : 02 Mar 1998 09:15:10\n"
                         "Local  clock: 09:15:07\n";
    // `said` is the reason the report must give: an errno of 0 is reported as an input/output
    // error, any other by its own text.
    const struct {
        const char* why;
        int error;
        bool once;
        std::string said;
    } cases[] = {
        {"no errno", 0, false, "Input/output error"},
        {"once, then the rest", EIO, true, "Input/output error"},
        {"once with ESTALE", ESTALE, true, "Stale file handle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With `once` set the rest of the log, with its difference of 3, can be read after the
        // failure; the run must still end with status 3.
        FailingLog failing{entry + second, entry.size() + 10, c.error, c.once};
        FakeClock clock;
        clock.now = mar2;
        clock.log = failingLog(failing);
        DriverRun r = runWith({"korvan", "/mnt/share/line_1.log", "2:5020/1"}, clock);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.report.find("\n* Error reading /mnt/share/line_1.log: " + c.said + "\n"),
                  std::string::npos)
            << r.report;
        EXPECT_TRUE(clock.sets.empty());
    }
}

TEST(Driver, LogNeverTakesAStandardDescriptor) {
    // With a standard descriptor closed, the log would take its number, and
    // what is written there would land in the log. The log is looked up
    // first, to learn what it is, then opened, so two closed descriptors
    // matter too.
    TempLog log("");
    // An open takes the lowest free number: with 0, 1 and 2 all closed, plain opens would get 0,
    // then 1, so moving up by one is not enough.
    const std::vector<std::vector<int>> closings = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closings) {
        std::vector<int> saved;
        for (int fd : closed) {
            saved.push_back(fcntl(fd, F_DUPFD_CLOEXEC, 10)); // out of the way of the log
            close(fd);
        }
        FILE* opened = realPlatform.openLog(realPlatform.context, log.path.c_str());
        // A log that did not open gives -1, which fails the check below too.
        int fd = opened ? fileno(opened) : -1;
        // Closed before the descriptors are put back: if the log had taken number 1, closing it
        // later would close the restored standard output.
        if (opened)
            fclose(opened);
        // Put back before the check, so that a failure message has somewhere to go.
        for (size_t i = 0; i < closed.size(); i++) {
            dup2(saved[i], closed[i]);
            close(saved[i]);
        }
        EXPECT_GT(fd, 2) << "with " << closed.size() << " descriptors closed, the last " << closed.back();
    }
}

TEST(Driver, UnwritableReportFails) {
    TempLog log("");
    FakeClock clock;
    // Each write to this device fails for lack of space, but a buffered stream may notice only
    // when it is flushed, so the driver has to look for the error before it returns.
    FILE* full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    DriverRun r = runWith({"korvan", log.path, "2:5020/1"}, clock, full);
    fclose(full);
    // The empty log alone would give status 4; a report that could not be written takes
    // precedence.
    EXPECT_EQ(r.status, 6);
}

} // namespace
