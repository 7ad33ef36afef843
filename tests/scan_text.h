// Runs the real scanner over a log held in a string.
#pragma once

#include <string>

#include "reference_scanner.h"

// blockSize 0 scans the string in place; otherwise the log is read through a
// stream in blocks of that many bytes, so entries straddle block ends.
// `window` is the scan's. A scan that is not `printing` prints nothing, and
// its result's lastLines are the outcome's.
ScanResult scanText(const std::string& log, const char* first, const char* second,
                    const LogLayout& layout, size_t blockSize = 0,
                    const Window& window = noWindow, bool printing = true);
