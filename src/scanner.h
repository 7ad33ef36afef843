// Finds a node's entries in a mailer's session log and works out the clock
// difference from them.
#pragma once

#include <cstdio>

#include "local_stamp.h"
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
    // When `last` is timed: whether the stamp of the line after its time
    // label lies in the window, by a reading of it.
    bool lastInWindow;
    // When `last` is timed: whether a word of its address line is the
    // window's recorded address.
    bool listsRecorded;
    // Whether every session of the node with a stamp in the window came over
    // the connection of its last one; always where there is no window. Here,
    // and for `inWindow`, a session of the node is also one whose address
    // line lists the node as a later word, by that line's stamp.
    bool oneConnection;
    // Whether the log shows a session of the node with a stamp in the
    // window, whatever its time entry and verdict.
    bool inWindow;
    // Of a scan that prints nothing: the lines that the node's last session
    // would have printed.
    char lastLines[256];
    size_t lastLength;
};

// Reads the log to its end and prints, for every session of the node named by
// `first` (or by `second`, which may be null), its remote time, local time and
// difference, and a line for a session that the mailer did not authenticate.
// Only the node's last session counts, and only when it is the log's last;
// its difference, remote minus local (positive: the local clock is behind),
// is folded into -43200..43200. `window` is where the mailer's record of the
// node's last session puts it: it picks the reading of a local time that the
// zone repeats, and the sessions whose connections are compared. With `out`
// null nothing is printed, and the outcome keeps the lines of the node's
// last session.
ScanOutcome scan(Source& log, const char* first, const char* second, const LogLayout& layout,
                 const Window& window, FILE* out);
