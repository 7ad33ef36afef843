#include "scan_text.h"

#include <vector>

#include "capture.h"

ScanResult scanText(const std::string& log, const char* first, const char* second,
                    const LogLayout& layout, size_t blockSize, const Window& window,
                    bool printing) {
    Capture out;
    FILE* report = printing ? out.file : nullptr;
    ScanOutcome found;
    if (blockSize == 0 || log.empty()) {
        Source src = memorySource(log.data(), log.size());
        found = scan(src, first, second, layout, window, report);
    } else {
        // A block of the programs' size is static and aligned, as theirs is;
        // any other is allocated to its size, so that a read past it is caught.
        alignas(64) static unsigned char programs[128 * 1024];
        std::vector<unsigned char> other(blockSize == sizeof programs ? 0 : blockSize);
        unsigned char* block = other.empty() ? programs : other.data();
        FILE* file = streamOf(log);
        Source src = fileSource(file, block, blockSize);
        found = scan(src, first, second, layout, window, report);
        fclose(file);
    }
    return {out.text(),
            found.last,
            found.diff,
            found.listsRecorded,
            found.inWindow,
            found.oneConnection,
            found.lastInWindow,
            printing ? "" : std::string(found.lastLines, found.lastLength)};
}
