// Runs the real scanner over a log held in a string.
#pragma once

#include <string>

#include "reference_scanner.h"

// blockSize 0 scans the string in place; otherwise the log is read through a
// stream in blocks of that many bytes, so entries straddle block ends.
// `window` is the scan's; `outcome`, where given, receives all it found.
ScanResult scanText(const std::string& log, const char* first, const char* second,
                    const LogLayout& layout, size_t blockSize = 0,
                    const Window& window = noWindow, ScanOutcome* outcome = nullptr);
