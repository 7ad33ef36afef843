#include "record_checks.h"

#include <cstdlib>

#include "node_address.h"
#include "paths.h"

Recorded recordOfNode(const char* logPath, const char* first, const char* second,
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

// A modem session logs its data during the handshake, up to a minute before
// the record's start. The record's address is written as the log writes the
// remote's addresses.
Window windowOf(const Recorded& recorded) {
    if (recorded.search != recordFound)
        return noWindow;
    const SessionRecord& r = recorded.record;
    Window window = {true, static_cast<long long>(r.start) - 60, endOf(r) + 2, {}};
    int length = snprintf(window.recorded, sizeof window.recorded, "%u:%u/%u", unsigned{r.zone},
                          unsigned{r.net}, unsigned{r.node});
    if (r.point != 0)
        snprintf(window.recorded + length, sizeof window.recorded - length, ".%u", unsigned{r.point});
    return window;
}

// Seconds from the recorded session's end to `now`.
static long long secondsSinceEnd(const Recorded& recorded, Instant now) {
    return static_cast<long long>(now.seconds) - endOf(recorded.record);
}

RecordCheck firstFailingCheck(const Recorded& recorded, const ScanOutcome* found, Instant now) {
    if (recorded.search == recordUnreadable)
        return noRecordFile;
    if (recorded.search == noRecordOfNode)
        return nodeNotRecorded;
    const SessionRecord& r = recorded.record;
    if (!(r.type & completedSession) || !(r.type & passwordSession))
        return notAuthenticated;
    // The mailer starts its post-processors right after it writes the record.
    long long ago = secondsSinceEnd(recorded, now);
    if (ago > 120 || ago < -2)
        return notJustEnded;
    if (!found)
        return recordAllows;
    Moment local;
    long long instant;
    if (!readStamp(found->stamp, local) || !readingInWindow(local, windowOf(recorded), instant) ||
        !found->listsRecorded)
        return notTheLogsSession;
    if (!found->oneConnection)
        return severalConnections;
    return recordAllows;
}

void printCheck(RecordCheck check, const Recorded& recorded, Instant now, FILE* out) {
    switch (check) {
    case recordAllows:
        break;
    case noRecordFile:
        fprintf(out, "* No session record of the mailer beside the log, clock left alone\n");
        break;
    case nodeNotRecorded:
        fprintf(out, "* The mailer recorded no session of the node, clock left alone\n");
        break;
    case notAuthenticated:
        fprintf(out, "* The mailer did not record the node's last session as authenticated, clock left alone\n");
        break;
    case notJustEnded:
        fprintf(out, "* The mailer's last session of the node ended %lld s before now, clock left alone\n",
                secondsSinceEnd(recorded, now));
        break;
    case notTheLogsSession:
        fprintf(out, "* The log's last session of the node is not the one the mailer recorded, clock left alone\n");
        break;
    case severalConnections:
        fprintf(out, "* More than one connection shows a session of the node at its recorded time, clock left alone\n");
        break;
    }
}
