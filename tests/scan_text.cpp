#include "scan_text.h"

#include <vector>

#include "capture.h"

ScanResult scanText(const std::string& log, const char* first, const char* second,
                    const LogLayout& layout, size_t blockSize) {
    Capture out;
    ScanOutcome found;
    if (blockSize == 0 || log.empty()) {
        Source src = memorySource(log.data(), log.size());
        found = scan(src, first, second, layout, out.file);
    } else {
        FILE* file = streamOf(log);
        std::vector<unsigned char> block(blockSize);
        Source src = fileSource(file, block.data(), block.size());
        found = scan(src, first, second, layout, out.file);
        fclose(file);
    }
    return {out.text(), found.last, found.diff};
}
