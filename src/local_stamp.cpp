#include "local_stamp.h"

#include <cstring>
#include <ctime>

#include "platform.h"
#include "time_text.h"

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
    return daysSince1970(m.year, m.month, m.day) * 86400 + secondsOfDay(m.hh, m.mm, m.ss);
}

void readStampDate(const LineStamp& stamp, StampDays& last) {
    const unsigned char* date = stamp.text + stampDateAt;
    last.known = true;
    memcpy(last.date, date, sizeof last.date);
    last.shaped = dateAt(date, last.year, last.month, last.day);
    last.exists = last.shaped && dateExists(last.year, last.month, last.day);
    if (last.exists)
        last.days = daysSince1970(last.year, last.month, last.day);
}

// Asked at every session of the node: the separators and the time first,
// then the date, read again only where it differs from the last one.
bool readStamp(const LineStamp& stamp, StampDays& last, Moment& local, long long& wall) {
    if (!stamp.there)
        return false;
    const unsigned char* s = stamp.text;
    if (s[0] == '\n' || s[stampDateAt - 1] != stampSeparator ||
        s[stampTimeAt - 1] != stampSeparator ||
        !clockAt(s + stampTimeAt, local.hh, local.mm, local.ss))
        return false;
    newStampDate(stamp, last);
    if (!last.exists)
        return false;
    local.year = last.year;
    local.month = last.month;
    local.day = last.day;
    wall = last.days * 86400 + secondsOfDay(local.hh, local.mm, local.ss);
    return true;
}

bool readStamp(const LineStamp& stamp, Moment& local) {
    StampDays days = {};
    long long wall;
    return readStamp(stamp, days, local, wall);
}

// East of UTC, in seconds, at the instant t; false when the zone cannot
// tell.
static bool offsetAt(long long t, ZoneClock zone, long long& offset) {
    struct tm tm;
    if (!zone(static_cast<time_t>(t), tm))
        return false;
    Moment shown = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    offset = readAsUtc(shown) - t;
    return true;
}

// The readings of the local time whose reading as UTC is `wall`, the
// earlier first, and in `before` the offset that the zone kept a day
// before, which a time it skips is read with.
static int readingsOf(long long wall, ZoneClock zone, long long readings[2], long long& before,
                      bool& beforeKnown) {
    // A zone keeps each of its offsets for longer than a day: the offsets of
    // the day before and the day after are every offset the time may have.
    int count = 0;
    beforeKnown = false;
    const long long probes[] = {wall - 86400, wall + 86400};
    for (long long probe : probes) {
        long long offset, check;
        if (!offsetAt(probe, zone, offset))
            continue;
        if (probe < wall) {
            before = offset;
            beforeKnown = true;
        }
        long long t = wall - offset;
        if (!offsetAt(t, zone, check) || check != offset)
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

// The earliest of the readings that lies in the window.
static bool inWindow(const long long* readings, int count, const Window& window, long long& instant) {
    for (int i = 0; i < count; i++) {
        if (holds(window, readings[i])) {
            instant = readings[i];
            return true;
        }
    }
    return false;
}

int localReadings(const Moment& local, long long readings[2], ZoneClock zone) {
    long long before;
    bool beforeKnown;
    return readingsOf(readAsUtc(local), zone, readings, before, beforeKnown);
}

bool readingInWindow(const Moment& local, const Window& window, long long& instant) {
    return readingInWindow(local, readAsUtc(local), window, instant);
}

// Whether a local time, read as UTC, is a couple of days or more away from
// the window, or there is none: no reading of it can lie in the window.
static bool farFrom(long long wall, const Window& window) {
    const long long farApart = 2 * 86400;
    return !window.present || wall < window.from - farApart || wall > window.to + farApart;
}

bool readingInWindow(const Moment&, long long wall, const Window& window, long long& instant,
                     ZoneClock zone) {
    if (farFrom(wall, window))
        return false;
    long long readings[2], before;
    bool beforeKnown;
    return inWindow(readings, readingsOf(wall, zone, readings, before, beforeKnown), window,
                    instant);
}

// Whether the zone gives every local time of the hour that starts at
// `start`, read as UTC, one reading, at one offset, and which.
static bool steadyHour(long long start, ZoneClock zone, long long& offset) {
    long long first[2], last[2], before;
    bool beforeKnown;
    const long long lastSecond = start + 3599;
    if (readingsOf(start, zone, first, before, beforeKnown) != 1 ||
        readingsOf(lastSecond, zone, last, before, beforeKnown) != 1)
        return false;
    offset = start - first[0];
    return lastSecond - last[0] == offset;
}

bool readingInWindow(long long wall, const Window& window, LocalHour& hour, long long& instant,
                     ZoneClock zone) {
    if (farFrom(wall, window))
        return false;
    // Stamps exist from 1970 on: wall is not negative.
    long long of = wall / 3600;
    if (!hour.known || hour.hour != of) {
        hour.known = true;
        hour.hour = of;
        hour.steady = steadyHour(of * 3600, zone, hour.offset);
    }
    if (!hour.steady)
        return readingInWindow(Moment{}, wall, window, instant, zone);
    instant = wall - hour.offset;
    return holds(window, instant);
}

bool stampInstant(long long wall, const Window& window, long long& instant, ZoneClock zone) {
    long long readings[2], before;
    bool beforeKnown;
    int count = readingsOf(wall, zone, readings, before, beforeKnown);
    if (inWindow(readings, count, window, instant))
        return true;
    if (count > 0)
        instant = readings[0];
    else if (beforeKnown)
        instant = wall - before;
    return count > 0 || beforeKnown;
}

bool calmDay(long long days, long long& offset, ZoneClock zone) {
    const long long hour = 3600;
    long long midnight = days * 86400;
    if (!offsetAt(midnight, zone, offset))
        return false;
    // From 12 h before the day's first instant to 12 h after its last, an
    // hour more on each side. A zone keeps each of its offsets for longer
    // than a day, so none comes and goes between probes 17 h apart.
    long long from = midnight - offset - 13 * hour, to = midnight - offset + 37 * hour;
    for (long long t = from;; t += 17 * hour) {
        long long probed;
        if (t > to)
            t = to;
        if (!offsetAt(t, zone, probed) || probed != offset)
            return false;
        if (t == to)
            return true;
    }
}

bool nearestTimeOfDay(long long days, int seconds, long long from, int side, long long& instant,
                      ZoneClock zone) {
    const long long halfDay = 43200;
    bool found = false;
    long long nearest = 0;
    for (long long day = days - 1; day <= days + 1; day++) {
        long long readings[2], before;
        bool beforeKnown;
        int count = readingsOf(day * 86400 + seconds, zone, readings, before, beforeKnown);
        for (int i = 0; i < count; i++) {
            long long apart = readings[i] - from;
            long long distance = apart < 0 ? -apart : apart;
            if (distance > halfDay)
                continue;
            long long best = nearest - from < 0 ? from - nearest : nearest - from;
            bool onSide = side < 0 ? apart < 0 : apart > 0;
            if (!found || distance < best || (distance == best && onSide)) {
                nearest = readings[i];
                found = true;
            }
        }
    }
    if (found)
        instant = nearest;
    return found;
}
