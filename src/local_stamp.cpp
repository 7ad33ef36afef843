#include "local_stamp.h"

#include <cstring>
#include <ctime>

#include "platform.h"

long long daysSince1970(int year, int month, int day) {
    // Counted from 1 March, so that a leap day ends its year.
    long long y = month <= 2 ? year - 1 : year;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool dateExists(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return year >= 1970 && year <= 2999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days[month - 1] + (month == 2 && leapYear(year));
}

long long readAsUtc(const Moment& m) {
    return daysSince1970(m.year, m.month, m.day) * 86400 + m.hh * 3600 + m.mm * 60 + m.ss;
}

// The number that `count` digits at p spell; -1 where one is no digit.
static int digits(const unsigned char* p, int count) {
    int value = 0;
    for (int i = 0; i < count; i++) {
        unsigned digit = p[i] - static_cast<unsigned>('0');
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

// Asked at every session of the node: the separators and the time first,
// then the date, read again only where it differs from the last one.
bool readStamp(const LineStamp& stamp, StampDays& last, Moment& local, long long& wall) {
    if (!stamp.there)
        return false;
    const unsigned char* s = stamp.text;
    const unsigned char* date = s + stampDateAt;
    const unsigned char* time = s + stampTimeAt;
    if (s[0] == '\n' || s[1] != ' ' || date[11] != ' ' || time[2] != ':' || time[5] != ':')
        return false;
    local.hh = digits(time, 2);
    local.mm = digits(time + 3, 2);
    local.ss = digits(time + 6, 2);
    if (local.hh < 0 || local.hh > 23 || local.mm < 0 || local.mm > 59 || local.ss < 0 ||
        local.ss > 59)
        return false;
    if (!last.known || memcmp(last.date, date, sizeof last.date) != 0) {
        last.known = true;
        memcpy(last.date, date, sizeof last.date);
        unsigned name = date[3] | date[4] << 8 | date[5] << 16;
        last.month = 0;
        for (int i = 0; i < 12; i++) {
            const unsigned char* m = reinterpret_cast<const unsigned char*>(monthNames[i]);
            if (name == static_cast<unsigned>(m[0] | m[1] << 8 | m[2] << 16))
                last.month = i + 1;
        }
        last.day = digits(date, 2);
        last.year = digits(date + 7, 4);
        last.exists = date[2] == '-' && date[6] == '-' && last.month != 0 && last.day >= 0 &&
                      last.year >= 0 && dateExists(last.year, last.month, last.day);
        if (last.exists)
            last.days = daysSince1970(last.year, last.month, last.day);
    }
    if (!last.exists)
        return false;
    local.year = last.year;
    local.month = last.month;
    local.day = last.day;
    wall = last.days * 86400 + local.hh * 3600 + local.mm * 60 + local.ss;
    return true;
}

bool readStamp(const LineStamp& stamp, Moment& local) {
    StampDays days = {};
    long long wall;
    return readStamp(stamp, days, local, wall);
}

// East of UTC, in seconds, at the instant t; false when the system cannot
// tell.
static bool offsetAt(long long t, long long& offset) {
    struct tm tm;
    if (!localTime(static_cast<time_t>(t), tm))
        return false;
    Moment shown = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    offset = readAsUtc(shown) - t;
    return true;
}

int localReadings(const Moment& local, long long readings[2]) {
    // A zone keeps each of its offsets for longer than a day: the offsets of
    // the day before and the day after are every offset the time may have.
    long long wall = readAsUtc(local);
    int count = 0;
    const long long probes[] = {wall - 86400, wall + 86400};
    for (long long probe : probes) {
        long long offset, check;
        if (!offsetAt(probe, offset))
            continue;
        long long t = wall - offset;
        if (!offsetAt(t, check) || check != offset)
            continue; // that offset does not hold at that instant
        if (count == 1 && readings[0] == t)
            continue;
        readings[count++] = t;
    }
    if (count == 2 && readings[1] < readings[0]) {
        long long earlier = readings[1];
        readings[1] = readings[0];
        readings[0] = earlier;
    }
    return count;
}

bool readingInWindow(const Moment& local, const Window& window, long long& instant) {
    return readingInWindow(local, readAsUtc(local), window, instant);
}

bool readingInWindow(const Moment& local, long long wall, const Window& window, long long& instant) {
    const long long farApart = 2 * 86400;
    if (!window.present || wall < window.from - farApart || wall > window.to + farApart)
        return false;
    long long readings[2];
    int count = localReadings(local, readings);
    for (int i = 0; i < count; i++) {
        if (holds(window, readings[i])) {
            instant = readings[i];
            return true;
        }
    }
    return false;
}
