/*
 * Judges in two stages whether the node's last session may step the clock: checkRecord from the
 * mailer's record and its age, checkSession from what the scan of the log found. Both return the
 * first check that fails, or recordAllows, and printCheck turns that result into a line of the
 * report.
 */
#include "record_checks.h"

// Seconds from the recorded session's end to `now`.
static long long secondsSinceEnd(const Recorded& recorded, Instant now) {
    return static_cast<long long>(now.seconds) - endOf(recorded.record);
}

RecordCheck checkRecord(const Recorded& recorded, Instant now) {
    if (recorded.search == recordUnreadable)
        return noRecordFile;
    if (recorded.search == noRecordOfNode)
        return nodeNotRecorded;
    const SessionRecord& r = recorded.record;
    if (!(r.type & completedSession) || !(r.type & passwordSession))
        return notAuthenticated;
    // The mailer starts its post-processors right after it writes the record.
    long long ago = secondsSinceEnd(recorded, now);
    // Both bounds pass: an end 120 s ago or 2 s ahead of now is allowed, 121 s ago or 3 s ahead is
    // not.
    if (ago > 120 || ago < -2)
        return notJustEnded;
    return recordAllows;
}

RecordCheck checkSession(const ScanOutcome& found) {
    // The scan leaves both flags false unless the last session is timed, so a log without such a
    // session stops here.
    if (!found.lastInWindow || !found.listsRecorded)
        return notTheLogsSession;
    if (!found.oneConnection)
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
        // The count is negative where the recorded end lies after now.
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
