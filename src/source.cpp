#include "source.h"

#include <cerrno>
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
    Source src = {bytes, bytes + size, nullptr, nullptr, 0, 0, bytes, {false, false}};
    stopAtCtrlZ(src);
    return src;
}

Source fileSource(FILE* file, unsigned char* buffer, size_t capacity) {
    Source src = {buffer, buffer, file, buffer, capacity, 0, buffer, {false, false}};
    return src;
}

// Brings src.line from src.lineAt forward to `to`.
static void followLine(Source& src, const unsigned char* to) {
    const unsigned char* from = src.lineAt;
    // Only the text after the last newline belongs to the line.
    for (const unsigned char* p = to; p > from; p--) {
        if (p[-1] == '\n') {
            from = p;
            src.line = {false, false};
            break;
        }
    }
    for (const unsigned char* p = from; p < to && !src.line.field; p++) {
        if (*p == '\r')
            continue;
        src.line.field = *p == ':' && src.line.space;
        src.line.space = *p == ' ';
    }
    src.lineAt = to;
}

bool fieldBefore(Source& src, const unsigned char* at) {
    followLine(src, at);
    return src.line.field;
}

bool refill(Source& src) {
    while (src.file) {
        // A line that goes on in the next block takes what it held along.
        followLine(src, src.end);
        size_t got = fread(src.buffer, 1, src.capacity, src.file);
        if (got < src.capacity && ferror(src.file)) {
            src.readError = errno != 0 ? errno : EIO;
            src.file = nullptr;
        } else if (got == 0) {
            src.file = nullptr;
        }
        src.next = src.lineAt = src.buffer;
        src.end = src.buffer + got;
        stopAtCtrlZ(src);
        if (src.next != src.end)
            return true;
    }
    src.next = src.end;
    return false;
}
