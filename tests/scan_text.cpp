#include "scan_text.h"

#include <vector>

#include "capture.h"

ScanResult scanText(const std::string& log, const char* first, const char* second,
                    const LogLayout& layout, size_t blockSize, const Window& window,
                    ScanOutcome* outcome) {
    Capture out;
    ScanOutcome found;
    if (blockSize == 0 || log.empty()) {
        Source src = memorySource(log.data(), log.size());
        found = scan(src, first, second, layout, window, out.file);
    } else {
        FILE* file = streamOf(log);
        std::vector<unsigned char> block(blockSize);
        Source src = fileSource(file, block.data(), block.size());
        found = scan(src, first, second, layout, window, out.file);
        fclose(file);
    }
    if (outcome)
        *outcome = found;
    return {out.text(), found.last, found.diff, found.listsRecorded, found.inWindow,
            found.oneConnection};
}
