#include "driver.h"

#include <cstring>

#include "clock.h"
#include "ip_logs.h"
#include "record_checks.h"
#include "report.h"

static const size_t logBlockSize = 128 * 1024;

// Both programs, on every system, print the usage line that the program has
// always printed, naming korvan.exe: korvanip is korvan with the IP line's
// layout, and the example log alone tells the two apart.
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

// Every outcome of a log's scan but a read error, in its order, and the step
// where the mailer's record allows it.
static ExitStatus decide(const ScanOutcome& found, const Recorded& recorded,
                         const Platform& platform, FILE* out) {
    if (found.last == noSession) {
        // A mistyped address or the wrong log: not the same as equal clocks.
        fprintf(out, "* No session of the node in the log\n");
        return exitNoSession;
    }
    if (found.last == noTime) {
        // An earlier session's difference was applied after that session.
        fprintf(out, "* No time from the last session, clock left alone\n");
        return exitNoTime;
    }
    if (found.last == laterSession) {
        // Not run right after the node's session: its difference is stale,
        // or the session was closed by a line its caller wrote.
        fprintf(out, "* A later session of another node, clock left alone\n");
        return exitNoTime;
    }
    if (sameTime(found.diff, out))
        return exitOk;
    // One reading of the clock for the report's date lines and every check;
    // the set takes a second reading right before it, so that what happens
    // between costs the clock nothing.
    Instant now = platform.now(platform.context);
    RecordCheck check = firstFailingCheck(recorded, &found, now);
    if (check != recordAllows) {
        printCheck(check, recorded, now, out);
        return exitNoTime;
    }
    return step(found.diff, now, platform, out) ? exitOk : exitClockNotSet;
}

// Where the node's session may be in another IP line's log: the log that
// shows the node at its recorded time decides, and where several do, or not
// every one could be read, the clock is left alone.
static ExitStatus decideAcrossIpLogs(const char* path, const char* first, const char* second,
                                     const ScanOutcome& found, const Recorded& recorded,
                                     const Program& program, const Platform& platform,
                                     unsigned char* block, size_t blockSize, FILE* out) {
    OtherIpLogs others = readOtherIpLogs(path, first, second, *program.layout, windowOf(recorded),
                                         platform, block, blockSize);
    ExitStatus status;
    if (!others.listed) {
        fprintf(out, "* The folder of the log could not be listed: %s\n", errorText(others.listError));
        status = exitNoTime;
    } else if (others.unread) {
        // The node's real session may be in the log that could not be read.
        fputs(others.unread, out);
        fprintf(out, "* Not every IP log of the folder could be read, clock left alone\n");
        status = exitNoTime;
    } else if (others.inWindow + (found.inWindow ? 1 : 0) > 1) {
        printCheck(severalConnections, recorded, Instant{0, 0}, out);
        status = exitNoTime;
    } else if (others.inWindow == 0) {
        status = decide(found, recorded, platform, out);
    } else {
        fprintf(out, "\n* In %s:\n", shownText(others.first));
        fwrite(others.found.lastLines, 1, others.found.lastLength, out);
        status = decide(others.found, recorded, platform, out);
    }
    release(others);
    return status;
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
    } else if (program.everyIpLog && isIpLogName(path + folderLength(path)) &&
               firstFailingCheck(recorded, nullptr, platform.now(platform.context)) == recordAllows) {
        // Read only when the record allows a step at all: the other logs
        // cost as much as the named one each.
        status = decideAcrossIpLogs(path, first, second, found, recorded, program, platform, block,
                                    sizeof block, out);
    } else {
        status = decide(found, recorded, platform, out);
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
