// A remote's time of day read as a local time near a stamp, in a zone of the
// tests' own handed to the walk in place of the system's: the same cases run
// in the unit tests and, under Wine, in the Windows test, where the C
// runtime cannot express such a zone.
#pragma once

#include <ctime>
#include <string>

#include "local_stamp.h"

// East of UTC: +1 h, then in 2026 a gap of an hour, a half hour repeated, a
// gap of a half hour and an hour repeated.
inline long long testZoneOffset(long long t) {
    const struct {
        long long from; // the instant the offset begins, worked out by hand
        long long offset;
    } changes[] = {
        {1774746000, 7200}, // 29 Mar 2026 01:00 UTC: 02:00 becomes 03:00
        {1782604800, 5400}, // 28 Jun 2026 00:00 UTC: 02:00 becomes 01:30
        {1785025800, 7200}, // 26 Jul 2026 00:30 UTC: 02:00 becomes 02:30
        {1792890000, 3600}, // 25 Oct 2026 01:00 UTC: 03:00 becomes 02:00
    };
    long long offset = 3600;
    for (const auto& c : changes)
        if (t >= c.from)
            offset = c.offset;
    return offset;
}

// The seam's local-time conversion in that zone.
inline bool testZoneTime(time_t t, struct tm& tm) {
    long long local = static_cast<long long>(t) + testZoneOffset(t);
    long long days = (local >= 0 ? local : local - 86399) / 86400, seconds = local - days * 86400;
    // The civil date of a count of days, counted in eras of 400 years from 1 March.
    long long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long shifted = (5 * dayOfYear + 2) / 153;
    tm = {};
    tm.tm_mday = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    tm.tm_mon = static_cast<int>(shifted < 10 ? shifted + 2 : shifted - 10);
    tm.tm_year = static_cast<int>(yearOfEra + era * 400 + (tm.tm_mon < 2) - 1900);
    tm.tm_hour = static_cast<int>(seconds / 3600);
    tm.tm_min = static_cast<int>(seconds / 60 % 60);
    tm.tm_sec = static_cast<int>(seconds % 60);
    return true;
}

struct WalkCase {
    const char* why;
    Moment stamp;
    int remote;     // the remote's time of day, in seconds
    int today;      // the remote's time of day minus the stamp's, folded into a day
    Window window;
    bool found;     // whether a reading lies within 12 h
    long long diff; // when found: the remote's reading minus the stamp's
};

inline int clockSeconds(int hh, int mm, int ss) { return hh * 3600 + mm * 60 + ss; }

// 25 Oct 2026 02:59:45 at +1 h, the second pass: 01:59:45 UTC.
inline const long long secondPass = 1792893585;

inline const WalkCase walkCases[] = {
    {"the remote 30 s ahead, across the hour's gap", {2026, 3, 29, 1, 59, 45},
     clockSeconds(3, 0, 15), 3630, noWindow, true, 30},
    {"20 s behind, across it", {2026, 3, 29, 3, 0, 10}, clockSeconds(1, 59, 50), -3620, noWindow,
     true, -20},
    {"a stamp in the repeated hour: its first pass", {2026, 10, 25, 2, 59, 45},
     clockSeconds(2, 0, 15), -3570, noWindow, true, 30},
    {"the window picks its second pass", {2026, 10, 25, 2, 59, 45}, clockSeconds(2, 0, 15), -3570,
     {true, secondPass - 60, secondPass + 30, {}}, true, -3570},
    {"a window that holds neither pass", {2026, 10, 25, 2, 59, 45}, clockSeconds(2, 0, 15), -3570,
     {true, secondPass + 60, secondPass + 90, {}}, true, 30},
    {"across the half hour repeated", {2026, 6, 28, 1, 59, 50}, clockSeconds(1, 30, 5), -1785,
     noWindow, true, 15},
    {"across the half hour's gap", {2026, 7, 26, 1, 59, 50}, clockSeconds(2, 30, 5), 1815, noWindow,
     true, 15},
    {"a stamp in the gap is read with the offset before it", {2026, 3, 29, 2, 30, 0},
     clockSeconds(3, 30, 10), 3610, noWindow, true, 10},
    {"12 h 15 min after the stamp across the short day, the day's own in its gap",
     {2026, 3, 29, 14, 0, 0}, clockSeconds(2, 15, 0), -42300, noWindow, false, 0},
    {"exactly 12 h behind on a day without a change: the side of today's", {2026, 12, 22, 14, 31, 42},
     clockSeconds(2, 31, 42), -43200, noWindow, true, -43200},
    {"exactly 12 h ahead", {2026, 12, 22, 2, 31, 42}, clockSeconds(14, 31, 42), 43200, noWindow, true,
     43200},
    {"the day before the gap, no change within 12 h: today's difference", {2026, 3, 28, 1, 59, 45},
     clockSeconds(3, 0, 15), 3630, noWindow, true, 3630},
    {"across midnight, ahead: the day after", {2026, 12, 22, 23, 59, 58}, clockSeconds(0, 0, 3), 5,
     noWindow, true, 5},
    {"behind: the day before", {2026, 12, 22, 0, 0, 3}, clockSeconds(23, 59, 58), -5, noWindow, true,
     -5},
};

// What the walk makes of a case; empty when it is what the case says.
inline std::string walkFailure(const WalkCase& c) {
    long long days = daysSince1970(c.stamp.year, c.stamp.month, c.stamp.day);
    long long localAt, remoteAt;
    if (!stampInstant(readAsUtc(c.stamp), c.window, localAt, testZoneTime))
        return "the stamp has no instant";
    bool found = nearestTimeOfDay(days, c.remote, localAt, c.today, remoteAt, testZoneTime);
    if (found != c.found)
        return found ? "a reading within 12 h: " + std::to_string(remoteAt - localAt) : "no reading";
    if (found && remoteAt - localAt != c.diff)
        return "difference " + std::to_string(remoteAt - localAt);
    return "";
}

// Days on which the zone keeps one offset from 12 h before to 12 h after.
struct CalmCase {
    const char* why;
    int year, month, day;
    bool calm;
    long long offset; // when calm
};

inline const CalmCase calmCases[] = {
    {"two days before the gap", 2026, 3, 27, true, 3600},
    {"the day before it, whose evening is within 12 h", 2026, 3, 28, false, 0},
    {"its day", 2026, 3, 29, false, 0},
    {"the day after, its midnight 21 h after the gap", 2026, 3, 30, true, 7200},
    {"the day before the half hour repeated", 2026, 6, 27, false, 0},
    {"a day far from any change", 2026, 12, 22, true, 3600},
};

inline std::string calmFailure(const CalmCase& c) {
    long long offset = 0;
    bool calm = calmDay(daysSince1970(c.year, c.month, c.day), offset, testZoneTime);
    if (calm != c.calm)
        return calm ? "calm" : "not calm";
    if (calm && offset != c.offset)
        return "offset " + std::to_string(offset);
    return "";
}
