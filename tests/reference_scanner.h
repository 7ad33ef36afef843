// A plain scanner, one character at a time, written to be read rather than to
// be fast. The real scanner must agree with it on every log.
#pragma once

#include <string>

#include "scanner.h"

struct ScanResult {
    std::string report;
    LastSession last;
    int diff;
    bool listsRecorded; // as ScanOutcome's
    bool inWindow;
    bool oneConnection;
};

// With a window, a stamp is read in it by the system's own conversion of
// local time, once: the zones that the tests use repeat no hour.
ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout, const Window& window = noWindow);
