// The mailer's stamps as instants: the calendar arithmetic of its dates, the
// shape of the stamp that begins every line, and which reading of a local
// time counts where the zone repeats it. The BinkP time's reader, the scan
// and the checks against the mailer's session record share these.
#pragma once

#include <cstring>
#include <ctime>

#include "mailer_log.h"
#include "platform.h"

// A date and a time of day, as a log writes them.
struct Moment {
    int year, month, day, hh, mm, ss;
};

// Days from 1970-01-01 to the given date of the Gregorian calendar.
long long daysSince1970(int year, int month, int day);

bool leapYear(int year);

// A date of the calendar, in the years both of the clocks may show.
bool dateExists(int year, int month, int day);

// The seconds from midnight to a time of day.
inline int secondsOfDay(int hh, int mm, int ss) { return hh * 3600 + mm * 60 + ss; }

// The moment read as if it were UTC: seconds since 1970.
long long readAsUtc(const Moment& m);

// The first characters of a line, as far as they were seen: a stamp, "=
// 22-Dec-2026 14:31:42", is a tag, a space, the date, a space and the time.
struct LineStamp {
    bool there; // all stampCharacters of them, none a newline
    unsigned char text[stampCharacters];
};

// The stamp's local date and time, where it has the mailer's shape and a
// date that exists.
bool readStamp(const LineStamp& stamp, Moment& local);

// The last date that a run of stamps gave, for the next stamp of the same
// day: a log's stamps keep to one day for many sessions.
struct StampDays {
    bool known;
    unsigned char date[dateLength]; // as the stamp writes it
    bool shaped;                    // in the date's shape
    bool exists;                    // and a date of the calendar, in the years the stamps may show
    int year, month, day;           // where shaped
    long long days;                 // since 1970, where it exists
};

// Reads the stamp's date into `last`, whatever `last` held.
void readStampDate(const LineStamp& stamp, StampDays& last);

// Reads the stamp's date into `last` where it is not the date that `last`
// holds; true where it read it.
inline bool newStampDate(const LineStamp& stamp, StampDays& last) {
    if (last.known && memcmp(last.date, stamp.text + stampDateAt, dateLength) == 0)
        return false;
    readStampDate(stamp, last);
    return true;
}

// readStamp, with the stamp's local time read as if it were UTC in `wall`.
bool readStamp(const LineStamp& stamp, StampDays& last, Moment& local, long long& wall);

// The span of instants, in seconds since 1970, that a session the mailer
// recorded may have logged its lines in; none when there is no record.
struct Window {
    bool present;
    long long from, to; // both inclusive
    // The recorded address as the log writes it, "zone:net/node" with
    // ".point" when the point is not 0; empty where there is no record.
    char recorded[24];
};

inline constexpr Window noWindow = {false, 0, 0, {}};

inline bool holds(const Window& w, long long t) { return w.present && t >= w.from && t <= w.to; }

// The local time of an instant, as a zone tells it: the system's own
// (`localTime`), or, in tests, a zone of their own. False when it cannot.
using ZoneClock = bool (*)(time_t t, struct tm& tm);

// The instants that a local time may be, as the system's own conversion
// reads the zone: none for a time the zone skips, two for one it repeats,
// the earlier first.
int localReadings(const Moment& local, long long readings[2], ZoneClock zone = localTime);

// The earliest reading of a local time that lies in the window; false when
// none does. Local times a couple of days away from the window are not
// asked of the system.
bool readingInWindow(const Moment& local, const Window& window, long long& instant);

// The same for a local time whose reading as UTC is `wall`.
bool readingInWindow(const Moment& local, long long wall, const Window& window, long long& instant,
                     ZoneClock zone = localTime);

// An hour of local time as a scan last looked at it: on most, the zone
// gives each local time one reading, at one offset, and a stamp of the hour
// needs no conversion. An hour whose first and last second have one reading
// each, at the same offset, is such an hour; a repeated or skipped hour,
// and one with a change of half an hour inside, is not.
struct LocalHour {
    bool known;
    long long hour;   // of local time read as UTC, since 1970
    bool steady;      // one reading at one offset through the hour
    long long offset; // local time read as UTC, minus the instant, when steady
};

// readingInWindow, the hour of `wall` looked at once and kept in `hour`.
bool readingInWindow(long long wall, const Window& window, LocalHour& hour, long long& instant,
                     ZoneClock zone = localTime);

// The instant that a stamp stands for, its local time read as UTC being
// `wall`. Where the zone repeats the time, the reading in the window, or
// else the earlier one, whatever the C library would choose; where the zone
// skips it, the time read with the offset from before the change, as
// glibc's mktime reads it. False when the zone cannot tell.
bool stampInstant(long long wall, const Window& window, long long& instant,
                  ZoneClock zone = localTime);

// Whether the zone keeps one offset from 12 h before the day `days` after
// 1970-01-01 to 12 h after it, and which: the offset of each stamp of such a
// day, and of every time within 12 h of one.
bool calmDay(long long days, long long& offset, ZoneClock zone = localTime);

// Of the instants whose local time is `seconds` past midnight on the day
// `days` after 1970-01-01, the day before or the day after, the one nearest
// `from` and no more than 12 h from it; of two as near, the one on the side
// that `side`'s sign points to. False where none is: a time the zone skips,
// or one 12 to 12.5 h away across a day of 23 or 25 hours.
bool nearestTimeOfDay(long long days, int seconds, long long from, int side, long long& instant,
                      ZoneClock zone = localTime);
