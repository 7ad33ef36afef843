// Finds a node's entries in a mailer's session log and works out the clock
// difference from them.
#pragma once

#include <cstdio>

#include "mailer_log.h"
#include "source.h"

// What the node's last session gave.
enum LastSession {
    noSession,    // no address entry that counts names the node
    noTime,       // its last session gave no difference: no time entry, a bad
                  // or cut-off one, or the mailer did not authenticate it
    laterSession, // its last session gave a difference, but a session of
                  // another node began after it
    timed,        // its last session was authenticated, is the log's last,
                  // and gave `diff`
};

struct ScanOutcome {
    LastSession last;
    int diff; // remote minus local in seconds, when `last` is timed; else 0
};

// Reads the log to its end and prints, for every session of the node named by
// `first` (or by `second`, which may be null), its remote time, local time and
// difference, and a line for a session that the mailer did not authenticate.
// Only the node's last session counts, and only when it is the log's last;
// its difference, remote minus local (positive: the local clock is behind),
// is folded into -43200..43200.
ScanOutcome scan(Source& log, const char* first, const char* second, const LogLayout& layout,
                 FILE* out);
