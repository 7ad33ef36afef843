// What the mailer's session record beside the log allows: it decides whether
// the node's last session may step the clock.
#pragma once

#include <cstdio>

#include "platform.h"
#include "scanner.h"
#include "session_record.h"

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

// The checks of the record itself and of its age at `now`: whether the
// mailer has just recorded an authenticated session of the node.
RecordCheck checkRecord(const Recorded& recorded, Instant now);

// The checks of the log's last session of the node against the record, as
// the scan with the record's window found it: it is the recorded session,
// over the one connection.
RecordCheck checkSession(const ScanOutcome& found);

// The line of a check that failed at `now`.
void printCheck(RecordCheck check, const Recorded& recorded, Instant now, FILE* out);
