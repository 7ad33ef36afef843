// What the mailer's session record beside the log allows: it decides whether
// the node's last session may step the clock.
#pragma once

#include <cstdio>

#include "local_stamp.h"
#include "platform.h"
#include "scanner.h"
#include "session_record.h"

// What the record says of the node's last session.
struct Recorded {
    RecordSearch search; // recordUnreadable too where the file cannot be opened
    SessionRecord record;
};

// The record beside the log at `logPath`, searched for either address.
Recorded recordOfNode(const char* logPath, const char* first, const char* second,
                      const Platform& platform);

// The instants the recorded session may have logged its lines at; none
// without a record of the node.
Window windowOf(const Recorded& recorded);

// The checks, in their order; the first that fails leaves the clock alone.
enum RecordCheck {
    recordAllows,
    noRecordFile,
    nodeNotRecorded,
    notAuthenticated,
    notJustEnded,
    notTheLogsSession,
    severalConnections,
};

// The first check that fails for a step by the scan's last session at `now`;
// with `found` null, only the checks of the record itself and its age.
RecordCheck firstFailingCheck(const Recorded& recorded, const ScanOutcome* found, Instant now);

// The line of a check that failed.
void printCheck(RecordCheck check, const Recorded& recorded, Instant now, FILE* out);
