// The time entry in the exact shape that the mailer writes it: its time
// lines in both shapes, read in the node's sessions.
#include <gtest/gtest.h>

#include <string>

#include "mailer_sessions.h"
#include "scan_report.h"

namespace {

// The same time line read in two local zones: Moscow's (+3) and New York's
// in winter (-5), where the same local stamp is eight hours later in UTC.
// EMSI carries no zone, so only BinkP's differences move with it.
struct TimeCase {
    const char* why;
    std::string log;
    std::string inMoscow, inNewYork; // the report's lines
    int diffInMoscow, diffInNewYork;
};

TEST(TimeShapes, WhatTheMailerWrites) {
    const std::string argus = field(':', now, "Mailer", "Argus/3.210/ binkp/1.0");
    const std::string binkd = field(':', now, "Mailer", "binkd/1.1a-115/Linux binkp/1.1");
    const std::string ten = lines("14:31:52", "14:31:42", 10);
    const TimeCase cases[] = {
        {"EMSI", session("2:5020/1", "22-Dec-2026 14:31:52"), ten, ten, 10, 10},
        {"EMSI at the day's last second", session("2:5020/1", "22-Dec-2026 23:59:59"),
         lines("23:59:59", "14:31:42", 34097), lines("23:59:59", "14:31:42", 34097), 34097, 34097},
        {"EMSI with words after it", session("2:5020/1", "22-Dec-2026 14:31:52 (local)"), ten, ten,
         10, 10},
        {"EMSI in a stamp of a day that does not exist",
         session("2:5020/1", "31-Nov-2026 14:31:52", "31-Nov-2026 14:31:42"), ten, ten, 10, 10},
        {"BinkP in the local zone", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"BinkP an hour east", session("2:5020/1", "Tue, 22 Dec 2026 15:31:52 +0400"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"BinkP in a zone of half hours", session("2:5020/1", "Tue, 22 Dec 2026 17:01:52 +0530"),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"BinkP west of UTC", session("2:5020/1", "Tue, 22 Dec 2026 06:31:40 -0500"),
         lines("14:31:40", "14:31:42", -2), lines("6:31:40", "14:31:42", -28802), -2, -28802},
        {"BinkP west of UTC with minutes",
         session("2:5020/1", "Tue, 22 Dec 2026 08:01:52 -0330"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"BinkP at the zone's largest hour", session("2:5020/1", "Wed, 23 Dec 2026 10:31:52 +2300"),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"BinkP at the zone's largest minute",
         session("2:5020/1", "Tue, 22 Dec 2026 12:30:52 +0059"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"binkd's day padded by a space, and the zone's name",
         session("2:5020/1", "Wed,  2 Dec 2026 14:31:52 +0300 (MSK)", "02-Dec-2026 14:31:42"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"two spaces, then a day of two digits",
         session("2:5020/1", "Tue,  22 Dec 2026 14:31:52 +0300"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"a day of one digit", session("2:5020/1", "Wed, 2 Dec 2026 14:31:52 +0300", "02-Dec-2026 14:31:42"),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"a day of two digits with a zero", session("2:5020/1", "Wed, 02 Dec 2026 14:31:52 +0300", "02-Dec-2026 14:31:42"),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"across midnight", session("2:5020/1", "Mon, 21 Dec 2026 23:59:58 +0300", "22-Dec-2026 00:00:03"),
         lines("23:59:58", "0:0:3", -5), lines("15:59:58", "0:0:3", -28805), -5, -28805},
        {"a remote a day ahead whose clock is right",
         session("2:5020/1", "Wed, 23 Dec 2026 14:31:52 +0300"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"a year ahead, less than a day of it counts",
         session("2:5020/1", "Wed, 22 Dec 2027 14:31:52 +0300"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"29 February of 2000, a century that is a leap year",
         session("2:5020/1", "Tue, 29 Feb 2000 14:31:52 +0300"), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        // Exactly twelve hours behind keeps its sign, which only the days
        // between the two dates decide.
        {"the last day of February against the first of March",
         session("2:5020/1", "Sat, 28 Feb 2026 23:00:00 +0000", "01-Mar-2026 14:00:00"),
         lines("2:0:0", "14:0:0", -43200), lines("18:0:0", "14:0:0", 14400), -43200, 14400},
        {"this very mailer: UTC, whatever zone it names",
         session("2:5020/1", "Tue, 22 Dec 2026 11:31:52 +0300", now, argus), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"its name only inside another field: the zone counts",
         session("2:5020/1", "Tue, 22 Dec 2026 11:31:52 +0300", now,
                 field(':', now, "Flags", "XA Mailer : Argus/3.210/")),
         lines("11:31:52", "14:31:42", -10790), lines("3:31:52", "14:31:42", -39590), -10790, -39590},
        {"binkd's mailer line", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300", now, binkd),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"a mailer line of another session does not count",
         field('=', now, "Address", "2:5020/7") + argus +
             session("2:5020/1", "Tue, 22 Dec 2026 11:31:52 +0300"),
         lines("11:31:52", "14:31:42", -10790), lines("3:31:52", "14:31:42", -39590), -10790, -39590},
        {"the verdict on the stamp's own line",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") +
             line(' ', now, "Password-protected session (auth=plain)"),
         ten, lines("6:31:52", "14:31:42", -28790), 10, -28790},
        {"a time line longer than the reader keeps",
         session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300 " + std::string(400, 'x')), ten,
         lines("6:31:52", "14:31:42", -28790), 10, -28790},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        {
            Zone moscow("MSK-3");
            expectScan(c.log, nullptr, c.inMoscow, timed, c.diffInMoscow);
        }
        {
            Zone newYork("EST5EDT,M3.2.0,M11.1.0");
            expectScan(c.log, nullptr, c.inNewYork, timed, c.diffInNewYork);
        }
    }
}

// A zone's offset as the local stamps move through it, session by session:
// each stamp is read with its own offset, whatever the session before had.
// The zone changes its offset at half past two, so one hour of the spring's
// day starts in a gap and ends an hour ahead.
TEST(TimeShapes, EachStampWithItsOwnOffset) {
    struct Stamp {
        const char* local; // the stamp
        const char* utc;   // the same moment in UTC, worked out by hand
        const char* shown; // the local stamp's clock
    };
    const Stamp stamps[] = {
        {"01-Nov-2026 00:31:42", "Sun, 1 Nov 2026 04:31:52", "0:31:42"},   // summer time
        {"01-Nov-2026 03:31:42", "Sun, 1 Nov 2026 08:31:52", "3:31:42"},   // later that day: winter
        {"10-Mar-2027 14:31:42", "Wed, 10 Mar 2027 19:31:52", "14:31:42"}, // winter
        {"10-Mar-2026 14:31:42", "Tue, 10 Mar 2026 18:31:52", "14:31:42"}, // a year before: summer
        {"01-Mar-2026 14:31:42", "Sun, 1 Mar 2026 19:31:52", "14:31:42"},  // days before: winter
        {"01-Jul-2026 14:31:42", "Wed, 1 Jul 2026 18:31:52", "14:31:42"},  // months after: summer
        {"08-Mar-2026 02:10:42", "Sun, 8 Mar 2026 07:10:52", "2:10:42"},   // before the gap
        {"08-Mar-2026 03:45:42", "Sun, 8 Mar 2026 07:45:52", "3:45:42"},   // the hour the gap starts
        // An hour read long after one that kept the winter's offset: its last
        // second may have that offset too, but 01:10 has only the summer's.
        {"01-Mar-2026 14:31:42", "Sun,  1 Mar 2026 19:31:52", "14:31:42"}, // winter
        {"01-Nov-2026 01:10:42", "Sun,  1 Nov 2026 05:10:52", "1:10:42"},  // still summer
    };
    std::string log, report;
    for (const Stamp& s : stamps) {
        log += session("2:5020/1", std::string(s.utc) + " +0000", s.local);
        std::string remote = s.shown;
        remote.replace(remote.size() - 2, 2, "52"); // ten seconds ahead
        report += lines(remote.c_str(), s.shown, 10);
    }
    Zone zone("XST5XDT,M3.2.0/2:30,M11.1.0/2:30");
    expectScan(log, nullptr, report, timed, 10);
}

// A remote's time with no zone is read as a local time on the stamp's day,
// the day before or the day after, nearest the stamp: across a change of the
// zone's offset the difference is the remote's few seconds, not an hour.
// Everywhere else, and where no reading lies within 12 h, it is the
// difference of the two times of day.
TEST(TimeShapes, ARemoteTimeOfDayNearTheStamp) {
    const char* const berlin = "Europe/Berlin";
    const char* const lordHowe = "Australia/Lord_Howe";
    const struct {
        const char* why;
        const char* zone;
        std::string when;   // the stamp of every line
        std::string remote; // the Time line's value
        std::string report;
        int diff;
    } cases[] = {
        {"30 s ahead across the spring's gap (today +3630)", berlin, "29-Mar-2026 01:59:45",
         "29-Mar-2026 03:00:15", lines("3:0:15", "1:59:45", 30), 30},
        {"20 s behind across it (today -3620)", berlin, "29-Mar-2026 03:00:10", "29-Mar-2026 01:59:50",
         lines("1:59:50", "3:0:10", -20), -20},
        {"the stamp in the autumn's repeated hour is its first pass (today -3570)", berlin,
         "25-Oct-2026 02:59:45", "25-Oct-2026 02:00:15", lines("2:0:15", "2:59:45", 30), 30},
        {"so is BinkP's, where no window picks one", berlin, "25-Oct-2026 02:59:45",
         "Sun, 25 Oct 2026 01:00:15 +0000", lines("3:0:15", "2:59:45", 30), 30},
        {"a stamp in the gap is read with the offset before it (today +3610)", berlin,
         "29-Mar-2026 02:30:00", "29-Mar-2026 03:30:10", lines("3:30:10", "2:30:0", 10), 10},
        {"a stamp of a day that does not exist, though it reads as the day of the change: today's",
         berlin, "57-Feb-2026 01:59:45", "57-Feb-2026 03:00:15", lines("3:0:15", "1:59:45", 3630),
         3630},
        {"the day before the change, none within 12 h: today's difference", berlin,
         "28-Mar-2026 01:59:45", "28-Mar-2026 03:00:15", lines("3:0:15", "1:59:45", 3630), 3630},
        {"no reading within 12 h, the day's own in the gap: today's", berlin, "29-Mar-2026 14:00:00",
         "29-Mar-2026 02:15:00", lines("2:15:0", "14:0:0", -42300), -42300},
        {"12 h behind on a day without a change keeps today's sign", berlin, "22-Dec-2026 14:31:42",
         "22-Dec-2026 02:31:42", lines("2:31:42", "14:31:42", -43200), -43200},
        {"12 h ahead", berlin, "22-Dec-2026 02:31:42", "22-Dec-2026 14:31:42",
         lines("14:31:42", "2:31:42", 43200), 43200},
        {"15 s ahead across a gap of half an hour (today +1815)", lordHowe, "04-Oct-2026 01:59:50",
         "04-Oct-2026 02:30:05", lines("2:30:5", "1:59:50", 15), 15},
        {"the stamp in the first pass of a repeated half hour (today -1785)", lordHowe,
         "05-Apr-2026 01:59:50", "05-Apr-2026 01:30:05", lines("1:30:5", "1:59:50", 15), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Zone zone(c.zone);
        std::string log = field('=', c.when, "Address", "2:5020/1") +
                          field('=', c.when, "Time", c.remote) +
                          line(' ', c.when, "Traffic: 0 mail, 0 files") +
                          line(' ', c.when, "Password-protected session (auth=CRAM-MD5)");
        expectScan(log, nullptr, c.report, timed, c.diff);
    }
    // The line layout's local time from a line that is no stamp: the
    // difference of the two times of day.
    Zone zone(berlin);
    const std::string when = "29-Mar-2026 01:59:45";
    std::string log = field('=', when, "Address", "2:5020/1") +
                      field('=', when, "Time", "29-Mar-2026 03:00:15") +
                      "  29 Mar 2026 01:59:45 Traffic: 0 mail, 0 files\r\n" +
                      line(' ', when, "Password-protected session (auth=CRAM-MD5)");
    expectScanIn(&lineLayout, log, nullptr, lines("3:0:15", "1:59:45", 3630), timed, 3630);
}

TEST(TimeShapes, NoTime) {
    Zone moscow("MSK-3");
    const struct {
        const char* why;
        std::string log;
        std::string report;
    } cases[] = {
        {"31 November", session("2:5020/1", "Mon, 31 Nov 2026 14:31:52 +0300"), bad},
        {"29 February of a common year", session("2:5020/1", "Sun, 29 Feb 2027 14:31:52 +0300"), bad},
        {"29 February of 2100, a century that is no leap year",
         session("2:5020/1", "Mon, 29 Feb 2100 14:31:52 +0300"), bad},
        {"hour 24", session("2:5020/1", "Tue, 22 Dec 2026 24:31:52 +0300"), bad},
        {"no zone", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52"), bad},
        {"a zone of 24 hours", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +2400"), bad},
        {"a zone of 60 minutes", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0360"), bad},
        {"a zone without its sign", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 0300"), bad},
        {"no space after the comma", session("2:5020/1", "Tue,22 Dec 2026 14:31:52 +0300"), bad},
        {"three spaces after the comma", session("2:5020/1", "Tue,   2 Dec 2026 14:31:52 +0300"), bad},
        {"no space before the zone", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52+0300"), bad},
        {"a day of three digits", session("2:5020/1", "Tue, 022 Dec 2026 14:31:52 +0300"), bad},
        {"a weekday that is none", session("2:5020/1", "Tux, 22 Dec 2026 14:31:52 +0300"), bad},
        {"a month that is none", session("2:5020/1", "Tue, 22 Dex 2026 14:31:52 +0300"), bad},
        {"1969", session("2:5020/1", "Sun, 22 Dec 1969 14:31:52 +0300"), bad},
        {"3000", session("2:5020/1", "Sun, 22 Dec 3000 14:31:52 +0300"), bad},
        {"a stamp of a day that does not exist",
         session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300", "31-Nov-2026 14:31:42"), bad},
        {"a stamp in 3000", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300", "22-Dec-3000 14:31:42"), bad},
        {"text right after the zone", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300x"), bad},
        {"EMSI's hour 24", session("2:5020/1", "22-Dec-2026 24:31:52"), bad},
        {"EMSI's minute 60", session("2:5020/1", "22-Dec-2026 14:60:52"), bad},
        {"EMSI's leap second", session("2:5020/1", "22-Dec-2026 23:59:60"), bad},
        {"BinkP's leap second", session("2:5020/1", "Tue, 22 Dec 2026 23:59:60 +0300"), bad},
        {"a stamp at hour 24", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300", "22-Dec-2026 24:31:42"), bad},
        {"a stamp with no colon", session("2:5020/1", "Tue, 22 Dec 2026 14:31:52 +0300", "22-Dec-2026 14.31:42"), bad},
        {"a next line that is no stamp",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") + "Traffic: 0 mail\r\n" + checked,
         bad},
        {"a next line too short for a stamp",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") + "= 22-Dec-2026 14:31\r\n" + checked,
         bad},
        {"the log ends before the stamp's time",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") + "  22-Dec-2026 14:31:4",
         ""},
        {"the log ends inside the time line",
         field('=', now, "Address", "2:5020/1") + "=" + " " + now +
             "       Time : Tue, 22 Dec 2026 14:31:52 +0300 (MSK",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectScan(c.log, nullptr, c.report, noTime, 0);
    }
}

TEST(TimeShapes, ALayoutReadsOnlyItsColumns) {
    // Where its columns hold a time, a layout takes it, whatever stands
    // around it; read by shape, the same entry is no time.
    Zone moscow("MSK-3");
    const struct {
        std::string timeLine; // after the stamp
        const LogLayout* reads;
    } cases[] = {
        {"      Time : 22-Dex-2026 14:31:52", &lineLayout},
        {"      Time : 22 Dec 2026 14:31:52", &lineLayout},
        {"      Time : 22-Dec-2026?14:31:52", &lineLayout},
        // No space after the colon: the time one column to the left.
        {"      Time :22-Dec-2026 14:31:52", &ipLayout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLine);
        std::string log = field('=', now, "Address", "2:5020/1") + line('=', now, c.timeLine) +
                          line(' ', now, "Traffic: 0 mail, 0 files") + checked;
        for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
            if (layout == c.reads)
                expectScanIn(layout, log, nullptr, lines("14:31:52", "14:31:42", 10), timed, 10);
            else
                expectScanIn(layout, log, nullptr, bad, noTime, 0);
        }
    }
}

TEST(TimeShapes, ReadingGoesOnWhereTheBlocksEndAfterABadEntry) {
    // The time line fits BinkP's shape, but the next line is no stamp. The
    // layout's blocks end inside that line, and the reader has read past
    // them to look for the stamp's time: an address label there, right
    // after the blocks, still starts the node's next session.
    Zone moscow("MSK-3");
    std::string log = field('=', now, "Address", "2:5020/1") +
                      field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") +
                      "xxxxxxxxxxxxxAddress : 2:5020/1\r\n" +
                      field('=', now, "Time", "22-Dec-2026 14:31:52") + line(' ', now, "x") + checked;
    expectScan(log, nullptr, bad + lines("14:31:52", "14:31:42", 10), timed, 10);
    // The label stands after another field's, inside the blocks: it does not count.
    log = field('=', now, "Address", "2:5020/1") +
          field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300") +
          "x :xxxxxxxxxxAddress : 2:5020/1\r\n" +
          field('=', now, "Time", "22-Dec-2026 14:31:52") + line(' ', now, "x") + checked;
    expectScan(log, nullptr, bad, noTime, 0);
    // The reader read on past the blocks on the time line itself, whose own
    // label stands after a space and a colon: a label on the rest of the
    // line does not count, whatever stood before the time label.
    log = field('=', now, "Address", "2:5020/1") +
          line('=', now, "xTime : Tue, 22 Dec 2026 14:31:52 +0300 xxxxxxxxxxxxxxxxxxxx Address : 2:5020/1") +
          "no stamp here\r\n" + field('=', now, "Time", "22-Dec-2026 14:31:52") +
          line(' ', now, "x") + checked;
    expectScan(log, nullptr, bad, noTime, 0);
    // Past a time line too long to keep, reading goes on at its end.
    log = field('=', now, "Address", "2:5020/1") +
          field('=', now, "Time", "Tue, 22 Dec 2026 14:31:52 +0300 " + std::string(400, 'x')) +
          "Address : 2:5020/1\r\n" + field('=', now, "Time", "22-Dec-2026 14:31:52") +
          line(' ', now, "x") + checked;
    expectScan(log, nullptr, bad + lines("14:31:52", "14:31:42", 10), timed, 10);
}

} // namespace
