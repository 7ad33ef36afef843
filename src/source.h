// The session log as a stream of DOS text: carriage returns are dropped and a
// Ctrl-Z ends the log as the end of the file does. Read in large blocks so
// that the scanner can skip ahead with memchr.
#pragma once

#include <cstddef>
#include <cstdio>

struct Source {
    const unsigned char* next; // first unread byte of the current block
    const unsigned char* end;  // one past the last byte of the current block
    FILE* file;                // where further blocks come from; null when none do
    unsigned char* buffer;     // the file's blocks are read into this
    size_t capacity;           // size of buffer
};

// A log held in memory (tests, fuzzing).
Source memorySource(const void* data, size_t size);

// A log read from an open file into the caller's buffer.
Source fileSource(FILE* file, unsigned char* buffer, size_t capacity);

// Loads the next block; false at the end of the log.
bool refill(Source& src);

// The next character of the text, or -1 at the end of the log.
inline int nextChar(Source& src) {
    for (;;) {
        if (src.next == src.end && !refill(src))
            return -1;
        int c = *src.next++;
        if (c != '\r')
            return c;
    }
}
