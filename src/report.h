// Pieces of the report that more than one part of the program prints.
#pragma once

#include <cstdio>
#include <ctime>

struct DateText {
    char text[32];
};

// t as local time, "Mon Mar 02 09:05:07 1998\n": English names and a
// two-digit day whatever the locale.
DateText dateText(time_t t);

// The frame's top or bottom line: code page 437 bytes, or the same frame in
// UTF-8 for a terminal that wants it.
void printFrame(FILE* out, bool top, bool utf8);
