#include "driver.h"

#include <cstdlib>
#include <cstring>

#include "clock.h"
#include "node_address.h"
#include "paths.h"
#include "report.h"
#include "session_record.h"

static const size_t logBlockSize = 128 * 1024;

static void printBanner(const Program& program, FILE* out) {
    fprintf(out, "Korvan v1.0 for Argus\n");
    fprintf(out, "Sets this node's clock from a remote node's, as the session log shows it.\n\n");
    fprintf(out, "usage: korvan.exe %s 2:5020/1\n", program.logName);
}

// A report that could not be written outweighs all else: whoever reads the
// status has nothing else to go by.
static ExitStatus finish(ExitStatus status, FILE* report, FILE* out) {
    bool written = endReport(report, out);
    return written ? status : exitReportUnwritten;
}

static bool asksForHelp(int argc, char** argv) {
    if (argc != 2)
        return false;
    static const char* const words[] = {"--help", "-h", "-?"};
    for (const char* word : words)
        if (strcmp(argv[1], word) == 0)
            return true;
    return false;
}

// What the mailer's record beside the log says of the node's last session.
struct Recorded {
    RecordSearch search; // recordUnreadable too where the file cannot be opened
    SessionRecord record;
};

static Recorded recordOfNode(const char* logPath, const char* first, const char* second,
                             const Platform& platform) {
    Recorded recorded = {recordUnreadable, {}};
    char* path = pathBeside(logPath, recordFileName);
    int error = 0;
    FILE* file = path ? platform.openReadOnly(platform.context, path, error) : nullptr;
    free(path);
    if (!file)
        return recorded;
    recorded.search =
        lastRecordOf(file, parseNodeAddress(first), parseNodeAddress(second), recorded.record);
    fclose(file);
    return recorded;
}

static long long endOf(const SessionRecord& r) {
    return static_cast<long long>(r.start) + static_cast<long long>(r.length);
}

// The instants the recorded session may have logged its lines at: a modem
// session logs its data during the handshake, up to a minute before the
// record's start.
static Window windowOf(const Recorded& recorded) {
    if (recorded.search != recordFound)
        return noWindow;
    return {true, static_cast<long long>(recorded.record.start) - 60, endOf(recorded.record) + 2};
}

// Whether the mailer's record lets the clock be stepped by the node's last
// session's difference: every line of the log may have been written by a
// caller, and the record by none. The line of the first check that fails
// is printed.
static bool recordAllowsStep(const Recorded& recorded, const ScanOutcome& found, Instant now,
                             FILE* out) {
    if (recorded.search == recordUnreadable) {
        fprintf(out, "* No session record of the mailer beside the log, clock left alone\n");
        return false;
    }
    if (recorded.search == noRecordOfNode) {
        fprintf(out, "* The mailer recorded no session of the node, clock left alone\n");
        return false;
    }
    const SessionRecord& r = recorded.record;
    if (!(r.type & completedSession) || !(r.type & passwordSession)) {
        fprintf(out, "* The mailer did not record the node's last session as authenticated, clock left alone\n");
        return false;
    }
    // The mailer starts its post-processors right after it writes the record.
    long long ago = static_cast<long long>(now.seconds) - endOf(r);
    if (ago > 120 || ago < -2) {
        fprintf(out, "* The mailer's last session of the node ended %lld s before now, "
                     "clock left alone\n", ago);
        return false;
    }
    Moment local;
    long long instant;
    if (!readStamp(found.stamp, local) || !readingInWindow(local, windowOf(recorded), instant)) {
        fprintf(out, "* The log's last session of the node is not the one the mailer recorded, clock left alone\n");
        return false;
    }
    if (!found.oneConnection) {
        fprintf(out, "* More than one connection shows a session of the node at its recorded time, clock left alone\n");
        return false;
    }
    return true;
}

// What a run does once it has its arguments and the stream of its report.
static ExitStatus report(int argc, char** argv, const Program& program, const Platform& platform,
                         FILE* out) {
    if (argc < 3) {
        printBanner(program, out);
        return asksForHelp(argc, argv) ? exitOk : exitUsage;
    }
    const char* path = argv[1];
    const char* first = argv[2];
    const char* second = argc > 3 ? argv[3] : nullptr;

    FILE* log = platform.openLog(platform.context, path);
    if (!log) {
        fprintf(out, "Error opening %s", shownText(path));
        return exitLogUnreadable;
    }
    bool utf8 = isUtf8Terminal(out);
    printFrame(out, true, utf8);
    fprintf(out, "* Start program at %s", dateText(platform.now(platform.context).seconds).text);
    fprintf(out, "* %s %s\n", str1, shownText(first));

    // Read before the scan: which reading of a repeated hour counts, and
    // which sessions are compared, depend on it.
    Recorded recorded = recordOfNode(path, first, second, platform);

    // One block at a time, small enough to stay in the processor's cache
    // between reads. Aligned to a cache line, the scan's loads split fewer lines.
    alignas(64) static unsigned char block[logBlockSize];
    Source src = fileSource(log, block, sizeof block);
    ScanOutcome found = scan(src, first, second, *program.layout, windowOf(recorded), out);
    ExitStatus status;
    if (src.readError != 0) {
        // The log was not read to its end: its last session is unknown.
        fprintf(out, "\n* Error reading %s: %s\n", shownText(path), strerror(src.readError));
        status = exitLogUnreadable;
    } else if (found.last == noSession) {
        // A mistyped address or the wrong log: not the same as equal clocks.
        fprintf(out, "* No session of the node in the log\n");
        status = exitNoSession;
    } else if (found.last == noTime) {
        // An earlier session's difference was applied after that session.
        fprintf(out, "* No time from the last session, clock left alone\n");
        status = exitNoTime;
    } else if (found.last == laterSession) {
        // Not run right after the node's session: its difference is stale,
        // or the session was closed by a line its caller wrote.
        fprintf(out, "* A later session of another node, clock left alone\n");
        status = exitNoTime;
    } else if (sameTime(found.diff, out)) {
        status = exitOk;
    } else {
        // One reading of the clock, for the checks and the step alike.
        Instant now = platform.now(platform.context);
        if (!recordAllowsStep(recorded, found, now, out))
            status = exitNoTime;
        else
            status = step(found.diff, now, platform, out) ? exitOk : exitClockNotSet;
    }

    printFrame(out, false, utf8);
    fclose(log);
    return status;
}

ExitStatus run(int argc, char** argv, const Program& program, const Platform& platform,
               FILE* out) {
    argv = programArguments(argc, argv);
    FILE* stream = beginReport(out);
    return finish(report(argc, argv, program, platform, stream), stream, out);
}
