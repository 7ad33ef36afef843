#include "source.h"

#include <cstring>

static const unsigned char ctrlZ = 26;

// Cuts the current block at a Ctrl-Z; nothing after it belongs to the log.
static void stopAtCtrlZ(Source& src) {
    if (src.next == src.end)
        return;
    const void* stop = memchr(src.next, ctrlZ, src.end - src.next);
    if (stop) {
        src.end = static_cast<const unsigned char*>(stop);
        src.file = nullptr;
    }
}

Source memorySource(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Source src = {bytes, bytes + size, nullptr, nullptr, 0};
    stopAtCtrlZ(src);
    return src;
}

Source fileSource(FILE* file, unsigned char* buffer, size_t capacity) {
    Source src = {buffer, buffer, file, buffer, capacity};
    return src;
}

bool refill(Source& src) {
    while (src.file) {
        size_t got = fread(src.buffer, 1, src.capacity, src.file);
        if (got == 0) {
            src.file = nullptr;
            break;
        }
        src.next = src.buffer;
        src.end = src.buffer + got;
        stopAtCtrlZ(src);
        if (src.next != src.end)
            return true;
    }
    src.next = src.end;
    return false;
}
