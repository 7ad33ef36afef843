#include "driver.h"

#include <cstring>

#include "clock.h"
#include "ip_logs.h"
#include "record_checks.h"
#include "report.h"
#include "session_note.h"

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

// The one reading of the clock that the report's date lines and every check
// go by, and the record's own checks at it, taken when first needed: after
// the named log's scan. The set takes a second reading right before it, so
// that what happens between costs the clock nothing.
struct Reading {
    bool taken;
    Instant at;
    RecordCheck ofRecord;
};

static const Reading& readClock(Reading& reading, const Recorded& recorded,
                                const Platform& platform) {
    if (!reading.taken) {
        Instant now = platform.now(platform.context);
        reading = {true, now, checkRecord(recorded, now)};
    }
    return reading;
}

// Every outcome of a log's scan but a read error, in its order, and the step
// where the mailer's record allows it and the note beside the log shows the
// session unused.
static ExitStatus decide(const ScanOutcome& found, const Recorded& recorded, Reading& reading,
                         const char* path, const char* first, const char* second,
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
    Instant now = readClock(reading, recorded, platform).at;
    RecordCheck check = reading.ofRecord;
    if (check == recordAllows)
        check = checkSession(found);
    if (check != recordAllows) {
        printCheck(check, recorded, now, out);
        return exitNoTime;
    }
    // Each session steps the clock once; the note stays locked until the set.
    NoteUse use = enterSession(path, first, second, recorded, platform);
    if (use.verdict != sessionEntered) {
        printNoteRefusal(use, out);
        return exitNoTime;
    }
    bool set = step(found.diff, now, platform, out);
    releaseNote(use, platform);
    return set ? exitOk : exitClockNotSet;
}

// Where the node's session may be in another log of the folder: another
// line's log that shows the node at its recorded time leaves the clock
// alone; else the IP log that shows it decides, and where several do, or not
// every one could be read, the clock is left alone.
static ExitStatus decideAcrossLogs(const char* path, const char* first, const char* second,
                                   const ScanOutcome& found, const Recorded& recorded,
                                   Reading& reading, const Program& program,
                                   const Platform& platform, unsigned char* block,
                                   size_t blockSize, FILE* out) {
    FolderLogs logs = readFolderLogs(path, first, second, *program.layout, recorded.window,
                                     platform, block, blockSize);
    ExitStatus status;
    if (!logs.listed) {
        fprintf(out, "* The folder of the log could not be listed: %s\n", errorText(logs.listError));
        status = exitNoTime;
    } else if (logs.unread) {
        // The node's real session may be in the log that could not be read.
        fputs(logs.unread, out);
        fprintf(out, "* Not every IP log of the folder could be read, clock left alone\n");
        status = exitNoTime;
    } else if (logs.otherLines) {
        // The node's session was on another line: no IP log holds it, and
        // what one shows of it may be a caller's forgery.
        fputs(logs.otherLines, out);
        status = exitNoTime;
    } else if (logs.inWindow + (found.inWindow ? 1 : 0) > 1) {
        printCheck(severalConnections, recorded, reading.at, out);
        status = exitNoTime;
    } else if (logs.inWindow == 0) {
        status = decide(found, recorded, reading, path, first, second, platform, out);
    } else {
        fprintf(out, "\n* In %s:\n", shownText(logs.first));
        fwrite(logs.found.lastLines, 1, logs.found.lastLength, out);
        status = decide(logs.found, recorded, reading, path, first, second, platform, out);
    }
    release(logs);
    return status;
}

// What a run does once it has its arguments and the stream of its report.
static ExitStatus scanAndDecide(int argc, char** argv, const Program& program,
                                const Platform& platform, FILE* out) {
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
    const Recorded recorded = recordOfNode(path, first, second, platform);

    // One block at a time, small enough to stay in the processor's cache
    // between reads. Aligned to a cache line, the scan's loads split fewer lines.
    alignas(64) static unsigned char block[logBlockSize];
    Source src = fileSource(log, block, sizeof block);
    ScanOutcome found = scan(src, first, second, *program.layout, recorded.window, out);
    Reading reading = {false, {}, recordAllows};
    ExitStatus status;
    if (src.readError != 0) {
        // The log was not read to its end: its last session is unknown.
        fprintf(out, "\n* Error reading %s: %s\n", shownText(path), strerror(src.readError));
        status = exitLogUnreadable;
    } else if (program.everyIpLog && isIpLogName(path + folderLength(path)) &&
               readClock(reading, recorded, platform).ofRecord == recordAllows) {
        // Read only when the record allows a step at all: the other logs
        // cost as much as the named one each.
        status = decideAcrossLogs(path, first, second, found, recorded, reading, program, platform,
                                  block, sizeof block, out);
    } else {
        status = decide(found, recorded, reading, path, first, second, platform, out);
    }

    printFrame(out, false, utf8);
    fclose(log);
    return status;
}

ExitStatus run(int argc, char** argv, const Program& program, const Platform& platform,
               FILE* out) {
    argv = programArguments(argc, argv);
    FILE* stream = beginReport(out);
    return finish(scanAndDecide(argc, argv, program, platform, stream), stream, out);
}
