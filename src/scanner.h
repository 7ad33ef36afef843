// Finds a node's entries in a mailer's session log and works out the clock
// difference from them.
#pragma once

#include <cstdio>

#include "source.h"

// Where the fields of a time entry lie. Columns count from the T of the time
// label; a newline counts as one column, a carriage return as none.
struct LogLayout {
    int timeSkip;          // characters skipped after the time label
    int firstBlockLength;  // characters read as the first block
    int remoteHourAt;      // tens digit of the remote hour in the first block
    int remoteMinuteAt;    // tens digit of the remote minute in the first block
    int remoteSecondAt;    // tens digit of the remote second in the first block
    int secondBlockLength; // characters read as the second block, right after the first
    int localHourAt;       // tens digit of the local hour in the second block
    int localMinuteAt;     // tens digit of the local minute in the second block
    int localSecondAt;     // tens digit of the local second in the second block
};

// The modem line's log: "Time : " then 12 characters, hh:mm:ss, a newline,
// 14 characters and hh:mm:ss.
inline constexpr LogLayout lineLayout = {2, 21, 12, 15, 18, 22, 14, 17, 20};

// The IP line's log: the same entry one column further left.
inline constexpr LogLayout ipLayout = {1, 20, 12, 15, 18, 23, 15, 18, 21};

// The label of an address entry; the header line shows it too.
inline constexpr char str1[] = "Address :";

// What the node's last session gave.
enum LastSession {
    noSession, // no address entry that counts names the node
    noTime,    // its last session gave no difference: no time entry, a bad or
               // cut-off one, or the mailer did not accept the session
    timed,     // its last session was accepted and gave `diff`
};

struct ScanOutcome {
    LastSession last;
    int diff; // remote minus local in seconds, when `last` is timed; else 0
};

// Reads the log to its end and prints, for every session of the node named by
// `first` (or by `second`, which may be null), its remote time, local time and
// difference, and a line for a session that the mailer did not accept. Only
// the node's last session counts; its difference, remote minus local
// (positive: the local clock is behind), is folded into -43200..43200.
ScanOutcome scan(Source& log, const char* first, const char* second, const LogLayout& layout,
                 FILE* out);
