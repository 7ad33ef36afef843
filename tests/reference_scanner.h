// A plain scanner, one character at a time, written to be read rather than to
// be fast. The real scanner must agree with it on every log.
#pragma once

#include <string>

#include "scanner.h"

struct ScanResult {
    std::string report;
    LastSession last;
    int diff;
};

ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout);
