/*
 * Turns each scan into one text, so that a single string comparison covers all that is compared
 * and a failure can show both sides whole. The reference scans the log once, and its result serves
 * every pass.
 */
#include "compare_scans.h"

#include "scan_text.h"

std::string outcomeText(const ScanResult& r, bool printing) {
    std::string text = "(" + std::to_string(r.last) + ", " + std::to_string(r.diff) +
                       ", in window " + std::to_string(r.inWindow) + ", one connection " +
                       std::to_string(r.oneConnection);
    // Left out for other outcomes, so that a difference in these two fields there is no mismatch.
    if (r.last == timed)
        text += ", lists recorded " + std::to_string(r.listsRecorded) + ", in window by its stamp " + std::to_string(r.lastInWindow);
    return text + ")\n" + (printing ? r.report : r.lastLines);
}

Comparison compareScans(const std::string& log, const char* first, const char* second,
                        const LogLayout& layout, const Window& window,
                        const std::vector<Pass>& passes) {
    Comparison c = {referenceScan(log, first, second, layout, window), ""};
    for (const Pass& p : passes) {
        std::string got =
            outcomeText(scanText(log, first, second, layout, p.block, window, p.printing), p.printing);
        // Made anew for each pass: a printing pass is held to the reference's report, a silent one
        // to its last lines.
        std::string want = outcomeText(c.want, p.printing);
        if (got != want) {
            c.mismatch = "block " + std::to_string(p.block) + (p.printing ? ", printing" : ", silent") +
                         "\nscanner " + got + "reference " + want;
            return c;
        }
    }
    return c;
}
