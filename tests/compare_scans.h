// The scanner against the reference scanner on one log, by everything that
// the report, the record's checks and the other logs' reading take from a
// scan, in each way that the scanner may read the log.
#pragma once

#include <string>
#include <vector>

#include "reference_scanner.h"

// What a scan gave, as those take it: the outcome, its stamp and whether it
// lists the recorded address where the last session is timed (they say
// nothing otherwise), and the report, or of a scan that printed nothing, the
// last session's lines.
std::string outcomeText(const ScanResult& r, bool printing);

// A way for the scanner to read the log: in place (block 0) or through a
// stream in blocks of that many bytes, printing its report or nothing.
struct Pass {
    size_t block;
    bool printing;
};

struct Comparison {
    ScanResult want;      // the reference's
    std::string mismatch; // empty where every pass agreed with it; else the first that did not
};

// The reference's scan of `log`, and the scanner's in each of `passes`.
Comparison compareScans(const std::string& log, const char* first, const char* second,
                        const LogLayout& layout, const Window& window,
                        const std::vector<Pass>& passes);
