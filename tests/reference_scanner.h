// A plain scanner, one character at a time, written to be read rather than to
// be fast. The real scanner must agree with it on every log.
#pragma once

#include <string>
#include <vector>

#include "scanner.h"

struct ScanResult {
    std::string report;
    LastSession last;
    int diff;
    bool listsRecorded; // as ScanOutcome's
    bool inWindow;
    bool oneConnection;
    bool lastInWindow;     // as ScanOutcome's: the timed session's stamp read in the window
    std::string lastLines; // of a scan that printed nothing, as ScanOutcome's
};

// A stamp that the zone repeats is read as its earliest reading in the
// window, or else as its earlier reading, by the system's own conversion.
ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout, const Window& window = noWindow);

// The instants whose local time, read as UTC, is `wall`, by the system's own
// conversion in the zone of the call: none for a time the zone skips, two
// for one it repeats, the earlier first.
std::vector<long long> referenceReadings(long long wall);

// The local time of the stamp that begins `line`, "= 22-Dec-2026 14:31:42",
// read as UTC; false where it begins with none.
bool referenceStampWall(const std::string& line, long long& wall);
