// Dates and times of day read from the log's text, in the shapes that
// mailer_log.h gives them: the stamp's reader and the time entry's read
// every field through these, so that a field's digits, its range and its
// separators are tested the same way wherever it stands. None reads past
// its shape's length, and the caller has every character of it at hand.
#pragma once

#include <cstring>

#include "mailer_log.h"

// The number that `count` digits at p spell; -1 where one is no digit.
inline int digitsAt(const unsigned char* p, int count) {
    int value = 0;
    for (int i = 0; i < count; i++) {
        unsigned digit = p[i] - static_cast<unsigned>('0');
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

// Two digits at p, where the number they spell is at most `last`.
inline bool pairAt(const unsigned char* p, int last, int& value) {
    value = digitsAt(p, 2);
    return value >= 0 && value <= last;
}

// The hour, minute and second of a clock whose fields stand at the given
// columns of `text`, each in its range; what stands between them is not
// compared.
inline bool clockFieldsAt(const unsigned char* text, int hourAt, int minuteAt, int secondAt,
                          int& hh, int& mm, int& ss) {
    return pairAt(text + hourAt, lastHour, hh) && pairAt(text + minuteAt, lastMinute, mm) &&
           pairAt(text + secondAt, lastSecond, ss);
}

// A clock, "hh:mm:ss", at p.
inline bool clockAt(const unsigned char* p, int& hh, int& mm, int& ss) {
    return p[clockMinuteAt - 1] == clockSeparator && p[clockSecondAt - 1] == clockSeparator &&
           clockFieldsAt(p, clockHourAt, clockMinuteAt, clockSecondAt, hh, mm, ss);
}

// The length of a month's or a weekday's name.
inline constexpr int nameLength = sizeof monthNames[0] - 1;
static_assert(sizeof weekdayNames[0] - 1 == nameLength, "every name has one length");

// Which of the `count` names stands at p; -1 where none does.
inline int nameAt(const unsigned char* p, const char (*names)[nameLength + 1], int count) {
    for (int i = 0; i < count; i++)
        if (memcmp(p, names[i], nameLength) == 0)
            return i;
    return -1;
}

// The month whose name stands at p, 1 to 12; 0 where none does.
inline int monthAt(const unsigned char* p) {
    return nameAt(p, monthNames, sizeof monthNames / sizeof monthNames[0]) + 1;
}

// The weekday whose name stands at p, 0 for Sunday to 6; -1 where none does.
inline int weekdayAt(const unsigned char* p) {
    return nameAt(p, weekdayNames, sizeof weekdayNames / sizeof weekdayNames[0]);
}

// A date in its shape, "dd-Mmm-yyyy", at p; whether the calendar has it is
// not asked.
inline bool dateAt(const unsigned char* p, int& year, int& month, int& day) {
    if (p[dateMonthAt - 1] != dateSeparator || p[dateYearAt - 1] != dateSeparator)
        return false;
    day = digitsAt(p + dateDayAt, 2);
    month = monthAt(p + dateMonthAt);
    year = digitsAt(p + dateYearAt, 4);
    return day >= 0 && month != 0 && year >= 0;
}
