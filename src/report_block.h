// What the scan prints, gathered into blocks: where the node is most of the
// log's sessions, the scan prints three lines for each, and a call to the
// stream for each costs more than the lines do.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "time_entry.h"

// With no stream, the text holds what the scan printed since it last
// emptied it.
struct Printed {
    FILE* out;
    size_t used;
    char text[4096];
};

// Hands the text to the stream, where there is one, and empties it.
void flush(Printed& printed);

// Room for `length` more characters at the end of the text.
inline char* room(Printed& printed, size_t length) {
    if (sizeof printed.text - printed.used < length)
        flush(printed);
    return printed.text + printed.used;
}

template <size_t size>
inline char* putText(char* p, const char (&text)[size]) {
    memcpy(p, text, size - 1);
    return p + size - 1;
}

template <size_t size>
inline void print(Printed& printed, const char (&text)[size]) {
    char* p = room(printed, size - 1);
    printed.used = putText(p, text) - printed.text;
}

// Appends the decimal digits of n, with no leading zeros, its sign if any.
inline char* putNumber(char* p, int n) {
    char digits[12];
    int count = 0;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *p++ = '-';
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// A clock's field, 0 to 59, as %i prints it.
inline char* putField(char* p, int n) {
    static const char tens[] = "000000000011111111112222222222333333333344444444445555555555";
    static const char units[] = "012345678901234567890123456789012345678901234567890123456789";
    if (n >= 10)
        *p++ = tens[n];
    *p++ = units[n];
    return p;
}

inline char* putClock(char* p, int hh, int mm, int ss) {
    p = putField(p, hh);
    *p++ = ':';
    p = putField(p, mm);
    *p++ = ':';
    return putField(p, ss);
}

// An entry's three lines, as printf's %i would print them.
inline void printTimes(const EntryTimes& t, Printed& printed) {
    const size_t longest = 128;
    char* p = putText(room(printed, longest), "\nremote time ");
    p = putClock(p, t.hh1, t.mm1, t.ss1);
    p = putText(p, "\n local time ");
    p = putClock(p, t.hh2, t.mm2, t.ss2);
    p = putText(p, "\n  diff time ");
    p = putNumber(p, t.diff);
    p = putText(p, " sec\n");
    printed.used = p - printed.text;
}
