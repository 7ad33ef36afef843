// Sessions in the exact shape that the mailer writes them: its time lines in
// both shapes, and the verdicts that decide whether a session counts.
#include <gtest/gtest.h>

#include <string>

#include "scan_report.h"
#include "scan_text.h"
#include "vector_width.h"

namespace {


// A line as the mailer writes it: a tag, the date and time, then the text.
std::string line(char tag, const std::string& when, const std::string& text) {
    return tag + std::string(" ") + when + " " + text + "\r\n";
}

// A data line: the label right-aligned in ten columns, then its value.
std::string field(char tag, const std::string& when, const std::string& name,
                  const std::string& value) {
    return line(tag, when, std::string(10 - name.size(), ' ') + name + " : " + value);
}

const std::string now = "22-Dec-2026 14:31:42";
const std::string checked = line(' ', now, "Password-protected session (auth=CRAM-MD5)");

// A session of `address` whose Time line holds `time` and whose next line's
// stamp is `stamp`; `middle` stands between the address and the time.
std::string session(const std::string& address, const std::string& time,
                    const std::string& stamp = now, const std::string& middle = "",
                    const std::string& verdicts = checked) {
    return field('=', now, "Station", "Moscow Hub") + field('=', now, "Address", address) +
           field(':', now, "SysOp", "Olga from Moscow") + middle + field('=', now, "Time", time) +
           line(' ', stamp, "Traffic: 0 mail, 0 files") + verdicts;
}

void expectScanIn(const LogLayout* layout, const std::string& log, const char* second,
                  const std::string& report, LastSession last, int diff) {
    {
        SCOPED_TRACE(layout == &lineLayout ? "line layout" : "ip layout");
        for (size_t block : {0, 1, 7, 64}) {
            ScanResult got = scanText(log, "2:5020/1", second, *layout, block);
            EXPECT_EQ(got.report, report) << "block " << block;
            EXPECT_EQ(got.last, last) << "block " << block;
            EXPECT_EQ(got.diff, diff) << "block " << block;
        }
        ScanResult reference = referenceScan(log, "2:5020/1", second, *layout);
        EXPECT_EQ(reference.report, report);
        EXPECT_EQ(reference.last, last);
        EXPECT_EQ(reference.diff, diff);
    }
}

void expectScan(const std::string& log, const char* second, const std::string& report,
                LastSession last, int diff) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout})
        expectScanIn(layout, log, second, report, last, diff);
}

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

// Scans the log that `logWith` makes with a line of each length below
// `fills` before what is tested, in both widths of vector.
template <class Log>
void expectAtEveryOffset(size_t fills, const std::string& report, LastSession last, Log logWith) {
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        for (size_t fill = 0; fill < fills; fill++) {
            SCOPED_TRACE(fill);
            ScanResult got = scanText(logWith(fill), "2:5020/1", nullptr, lineLayout);
            EXPECT_EQ(got.report, report);
            EXPECT_EQ(got.last, last);
        }
    }
    allowWideVectors(true);
}

TEST(Sessions, LabelsInsideTheNodesSessionAtEveryOffset) {
    // The lines after the node's time entry are searched in place, a stride
    // at a time. An address label held by a carriage return, a verdict, or
    // a verdict held by one, wherever they fall in a stride after a line of
    // any length, still count.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    const std::string ten = lines("14:31:52", "14:31:42", 10);
    const struct {
        const char* why;
        std::string before, after; // the line of any length stands between
        std::string report;
        LastSession last;
    } cases[] = {
        {"a verdict", "", checked, ten, timed},
        {"a verdict held by a carriage return", "",
         "  " + now + " Password-prot\rected session (auth=plain)\r\n", ten, timed},
        {"another node's address label held by one", checked, "A\rddress : 2:5020/7\r\n", ten,
         laterSession},
        {"the same, the return later in the label", checked, "Addre\rss : 2:5020/7\r\n", ten,
         laterSession},
        // An address label after another field's ends right before column 23.
        {"a verdict right after a label that does not count", "",
         "ab :xxxxxxxxxxAddress :Password-protected session\r\n", ten, timed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Text after them, so that the strides around them are tested whole.
        expectAtEveryOffset(200, c.report, c.last, [&](size_t fill) {
            return head + c.before + line(' ', now, std::string(fill, 'x')) + c.after +
                   line(' ', now, std::string(300, 'y'));
        });
    }
}

TEST(Sessions, TheMailerLineAtEveryOffset) {
    // Before the time entry the node's session is searched in place too: the
    // mailer line that names this very mailer, wherever it falls in a
    // stride, makes its BinkP time UTC, carriage returns inside it or not.
    Zone moscow("MSK-3");
    const std::string own = lines("14:31:52", "14:31:42", 10);
    const std::string zoned = lines("11:31:52", "14:31:42", -10790);
    const struct {
        const char* why;
        std::string mailer; // the mailer line's value, after the label
        std::string report;
    } cases[] = {
        {"this very mailer", " Argus/3.210/ binkp/1.0", own},
        {"a carriage return before its name", " \rArgus/3.210/ binkp/1.0", own},
        {"a carriage return inside its name", " Argu\rs/3.210/ binkp/1.0", own},
        {"no space before the name", "Argus/3.210/ binkp/1.0", zoned},
        {"a letter where the space stands", "xArgus/3.210/ binkp/1.0", zoned},
        {"another name", " Argux/3.210/ binkp/1.0", zoned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectAtEveryOffset(100, c.report, timed, [&](size_t fill) {
            return field('=', now, "Address", "2:5020/1") + line(':', now, std::string(fill, 'x')) +
                   ": " + now + "     Mailer :" + c.mailer + "\r\n" +
                   field('=', now, "Time", "Tue, 22 Dec 2026 11:31:52 +0300") +
                   line(' ', now, "Traffic: 0 mail, 0 files") + checked +
                   line(' ', now, std::string(300, 'y'));
        });
    }
}

TEST(Sessions, ShortLinesBeforeALineInTheNodesSession) {
    // A line shorter than a stamp, its CRLF within the 24 bytes before the
    // place where the line after it would have a phrase: that place is no
    // column 23, wherever the lines fall in a stride.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    for (size_t fill = 0; fill < 140; fill++) {
        SCOPED_TRACE(fill);
        std::string log = head + line(' ', now, std::string(fill, 'x')) + "x\r\n" +
                          std::string(20, 'y') + "Password-protected session\r\n" +
                          line(' ', now, std::string(300, 'y'));
        ScanResult got = scanText(log, "2:5020/1", nullptr, lineLayout);
        EXPECT_EQ(got.report, lines("14:31:52", "14:31:42", 10) + refused);
        EXPECT_EQ(got.last, noTime);
    }
}

TEST(Sessions, ABreakAnywhereInTheStampBeforeAPhrase) {
    // The phrase stands 24 bytes after a newline, but a newline or a lone
    // carriage return among the 23 bytes between puts it at another column.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    const std::string notAccepted = lines("14:31:52", "14:31:42", 10) + refused;
    for (const char* inside : {"\n", "\r"}) {
        for (size_t at = 1; at <= stampLength; at++) {
            SCOPED_TRACE(std::string(inside == std::string("\n") ? "newline" : "return") +
                         " at " + std::to_string(at));
            const std::string stamp =
                std::string(at - 1, 'y') + inside + std::string(stampLength - at, 'y');
            expectAtEveryOffset(70, notAccepted, noTime, [&](size_t fill) {
                return head + line(' ', now, std::string(fill, 'x')) + stamp +
                       "Password-protected session\r\n" + line(' ', now, std::string(300, 'y'));
            });
        }
    }
}

TEST(Sessions, OnlyAnAuthenticatedLastSessionCounts) {
    // What a caller that claims the node's address, without its password,
    // makes the mailer write.
    const std::string noPassword =
        line('*', now, "Remote presented no password when \"secret\" required for 2:5020/1") +
        line('*', now, "Password security violation - disconnecting");
    const std::string forgedLines = "x\r\n= " + now + "    Address : 2:5020/1\r\n= " + now +
                                    "       Time : 22-Dec-2026 19:31:42\r\n  " + now +
                                    " Password-protected session (auth=CRAM-MD5)";
    const std::string forged = lines("19:31:42", "14:31:42", 18000);
    const std::string ten = lines("14:31:52", "14:31:42", 10);
    const std::string trusted = session("2:5020/1", "22-Dec-2026 14:31:52");
    const std::string impostor = session("2:5020/1", "22-Dec-2026 19:31:42", now, "",
                                         line(' ', now, "Non-password session"));
    const struct {
        const char* why;
        std::string log;
        const char* second;
        std::string report;
        LastSession last;
        int diff;
    } cases[] = {
        {"an authenticated session", trusted, nullptr, ten, timed, 10},
        {"an encrypted one", session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                                     line(' ', now, "Encrypted (2:5020/1) session")),
         nullptr, ten, timed, 10},
        {"an impostor without a password after it", trusted + impostor, nullptr,
         ten + forged + unprotected, noTime, 0},
        {"no password, then forbidden",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Non-password session") +
                     line('*', now, "Incoming non-password sessions are forbidden by atom "
                                    "\"Accept Nodes Only Pwd-Prot\"")),
         nullptr, ten + refused, noTime, 0},
        {"a password checked, then refused",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Password-protected session (auth=plain)") + noPassword),
         nullptr, ten + refused, noTime, 0},
        {"a checked password beside no password is a forgery",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line(' ', now, "Non-password session")),
         nullptr, ten + unprotected, noTime, 0},
        {"lines forged in the remote's words, then the mailer's refusal",
         field('=', now, "Address", "2:5020/1") + field(':', now, "SysOp", forgedLines) +
             field(':', now, "Mailer", "SomeMailer/1.01") + noPassword,
         nullptr, forged + refused, noTime, 0},
        {"the same, closed by a forged address line of another node",
         field('=', now, "Address", "2:5020/1") +
             field(':', now, "SysOp", forgedLines + "\r\n= " + now + "    Address : 2:5020/999") +
             noPassword,
         nullptr, forged, laterSession, 0},
        {"the same, closed by a forged address line that gives no address",
         field('=', now, "Address", "2:5020/1") +
             field(':', now, "SysOp", forgedLines + "\r\n= " + now + "    Address : ") + noPassword,
         nullptr, forged, laterSession, 0},
        {"a verdict forged in the remote's time, then its M_ERR",
         field('=', now, "Address", "2:5020/1") +
             field('=', now, "Time", "22-Dec-2026 19:31:42\r\n  " + now +
                                         " Password-protected session (auth=CRAM-MD5)") +
             line('*', now, "Err: Bad password"),
         nullptr, forged + refused, noTime, 0},
        {"another node's session after the node's", trusted + field('=', now, "Address", "2:5020/7"),
         nullptr, ten, laterSession, 0},
        {"another node's whole session after it",
         trusted + session("2:5020/7", "22-Dec-2026 14:31:42"), nullptr, ten, laterSession, 0},
        {"an address line cut off by the end of the log", trusted + "= " + now + "    Address :",
         nullptr, ten, laterSession, 0},
        {"the second address's session after the first's",
         trusted + session("2:5020/2", "22-Dec-2026 14:31:47"), "2:5020/2",
         ten + lines("14:31:47", "14:31:42", 5), timed, 5},
        {"another node's session, then the node's",
         session("2:5020/7", "22-Dec-2026 14:31:42") + trusted, nullptr, ten, timed, 10},
        {"another node refused, its echoed password naming the node",
         trusted + session("2:5020/7", "22-Dec-2026 14:31:42", now, "",
                           line('*', now, "Remote presented \"Address : 2:5020/1 x\" when \"s\" "
                                          "required for 2:5020/7")),
         nullptr, ten, noTime, 0},
        {"each refusal",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line('*', now, "Remote presented reserved word \"x\"")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Remote reported password failure")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Incoming sessions with unlisted nodes are forbidden by "
                                              "atom \"Accept Nodes Only Listed\"")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     checked + line('*', now, "Password failure?")),
         nullptr, ten + refused + ten + refused + ten + refused + ten + refused, noTime, 0},
        {"each phrase with its last character wrong",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Password-protected sessioN (auth=plain)") +
                     line(' ', now, "Encrypted [2:5020/1] session")) +
             session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                     line(' ', now, "Non-password sessioN") +
                         line('*', now, "Remote presented\"x\" when \"s\" required") +
                         line('*', now, "Remote reported password failurE") +
                         line('*', now, "Incoming non-password sessions are forbiddeN") +
                         line('*', now, "Incoming sessions with unlisted nodes are forbiddeN") +
                         line('*', now, "Password security violatioN") +
                         line('*', now, "Password failure!") + line('*', now, "Err:x") + checked),
         nullptr, ten + refused + ten, timed, 10},
        {"a refusal outranks no password",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 line(' ', now, "Non-password session") + line('*', now, "Err: Bad password")),
         nullptr, ten + refused, noTime, 0},
        {"a refusal a column late counts for nothing",
         session("2:5020/1", "22-Dec-2026 14:31:52", now, "",
                 checked + line('*', now, " Remote presented no password")),
         nullptr, ten, timed, 10},
        {"a refusal before the time entry counts for nothing",
         field('=', now, "Address", "2:5020/1") + line('*', now, "Err: x") +
             field('=', now, "Time", "22-Dec-2026 14:31:52") + line(' ', now, "x") + checked,
         nullptr, ten, timed, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectScan(c.log, c.second, c.report, c.last, c.diff);
    }
}

TEST(Sessions, TheWordsOfTheAddressLineWithAWindow) {
    // The window holds the stamps of `now`, 22 Dec 2026 14:31:42 UTC, and
    // its record's address is `recorded`.
    const std::string connect = line('^', now, "CONNECT From 192.0.2.7 #24554");
    const std::string hub = field('=', now, "Address", "2:50/0 2:5020/1");
    const std::string timed10 = session("2:5020/1", "22-Dec-2026 14:31:52");
    const struct {
        const char* why;
        std::string log;
        const char* recorded;
        LastSession last;
        bool listsRecorded, inWindow, oneConnection;
    } cases[] = {
        {"the node's address", timed10, "2:5020/1", timed, true, true, true},
        {"the recorded point as a later word", session("2:5020/1 2:5020/1.1", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, true, true, true},
        {"not among the words", timed10, "2:5020/1.1", timed, false, true, true},
        {"a word compared byte for byte", session("2:5020/1 2:5020/1.1@fidonet", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, false, true, true},
        {"a longer word", session("2:5020/1 2:5020/1.10", "22-Dec-2026 14:31:52"), "2:5020/1.1",
         timed, false, true, true},
        {"words split by two spaces", session("2:5020/1  2:5020/1.1", "22-Dec-2026 14:31:52"),
         "2:5020/1.1", timed, true, true, true},
        {"a carriage return in a word is dropped",
         session("2:5020/1 2:5020/1.\r1", "22-Dec-2026 14:31:52"), "2:5020/1.1", timed, true, true,
         true},
        {"a session whose verdict did not come lists nothing that counts",
         session("2:5020/1 2:5020/1.1", "22-Dec-2026 14:31:52", now, "", ""), "2:5020/1.1", noTime,
         false, true, true},
        {"a hub's session that lists the node second", hub, "2:5020/1", noSession, false, true, true},
        {"the same, then the node's over its connection", hub + timed10, "2:5020/1", timed, true,
         true, true},
        {"the same over another connection", hub + connect + timed10, "2:5020/1", timed, true, true,
         false},
        {"the node's, then a hub's over another connection", timed10 + connect + hub, "2:5020/1",
         laterSession, false, true, false},
        {"a connection before the hub's session", connect + hub + timed10, "2:5020/1", timed, true,
         true, true},
        {"a carriage return before the later word",
         field('=', now, "Address", "2:5099/100\r 2:5020/1") + connect + timed10, "2:5020/1",
         timed, true, true, false},
        {"the hub's address line stamped the day before",
         field('=', "21-Dec-2026 14:31:42", "Address", "2:50/0 2:5020/1"), "2:5020/1", noSession,
         false, false, true},
        {"the node named in another field's text",
         field(':', now, "SysOp", "x Address : 2:50/0 2:5020/1") + connect + timed10, "2:5020/1",
         timed, true, true, true},
        {"a label that ends its line: the next line's first word alone is read",
         line('=', now, "   Address :") + "2:50/0 2:5020/1\r\n" + connect + timed10,
         "2:5020/1", timed, true, true, true},
    };
    const Window window = {true, 1797949902 - 60, 1797949902 + 20, {}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Window w = window;
        snprintf(w.recorded, sizeof w.recorded, "%s", c.recorded);
        for (const LogLayout* layout : {&lineLayout, &ipLayout}) {
            for (size_t block : {0, 1, 7, 64}) {
                ScanResult got = scanText(c.log, "2:5020/1", nullptr, *layout, block, w);
                EXPECT_EQ(got.last, c.last) << "block " << block;
                EXPECT_EQ(got.listsRecorded, c.listsRecorded) << "block " << block;
                EXPECT_EQ(got.inWindow, c.inWindow) << "block " << block;
                EXPECT_EQ(got.oneConnection, c.oneConnection) << "block " << block;
            }
            ScanResult reference = referenceScan(c.log, "2:5020/1", nullptr, *layout, w);
            EXPECT_EQ(reference.last, c.last);
            EXPECT_EQ(reference.listsRecorded, c.listsRecorded);
            EXPECT_EQ(reference.inWindow, c.inWindow);
            EXPECT_EQ(reference.oneConnection, c.oneConnection);
        }
        // Without a window no word but the first is read.
        ScanResult plain = scanText(c.log, "2:5020/1", nullptr, lineLayout, 0);
        EXPECT_FALSE(plain.listsRecorded);
        EXPECT_FALSE(plain.inWindow);
        EXPECT_TRUE(plain.oneConnection);
    }
}

TEST(Sessions, AStampsHourAroundAChangeOfSummerTime) {
    // A stamp's reading is found once for its hour where the zone keeps one
    // offset through it: not in an hour that it repeats, nor in one with a
    // change inside it. XST is an hour behind UTC and repeats 01:00 to 01:59
    // on 1 November 2026; the other zone goes from +10:30 to +11 at 02:15 on
    // 8 March 2026, and skips 02:15 to 02:44.
    const char* repeats = "XST1XDT,M3.2.0,M11.1.0";
    const char* halfHour = "<+1030>-10:30<+11>-11,M3.2.0/2:15,M11.1.0";
    const long long laterReading = 1793500200;   // 1 Nov 2026 02:30 UTC: 01:30 in XST
    const long long afterTheChange = 1772898600; // 7 Mar 2026 15:50 UTC: 02:50 at +11
    const struct {
        const char* why;
        const char* zone;
        std::string stamp;
        long long at; // the instant the window is around
        bool inWindow;
    } cases[] = {
        {"a repeated hour, the window at its later reading", repeats, "01-Nov-2026 01:30:00",
         laterReading, true},
        {"the same, at its earlier reading", repeats, "01-Nov-2026 01:30:00", laterReading - 3600,
         true},
        {"the same, at neither", repeats, "01-Nov-2026 01:30:00", laterReading + 3600, false},
        {"after a change inside the hour", halfHour, "08-Mar-2026 02:50:00", afterTheChange, true},
        {"the same, at the offset from before the change", halfHour, "08-Mar-2026 02:50:00",
         afterTheChange + 1800, false},
        {"before the change in the same hour", halfHour, "08-Mar-2026 02:10:00",
         afterTheChange - 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Zone zone(c.zone);
        const std::string log = field('=', c.stamp, "Address", "2:5020/1") +
                                field('=', c.stamp, "Time", c.stamp) +
                                line(' ', c.stamp, "Traffic: 0 mail, 0 files") +
                                line(' ', c.stamp, "Password-protected session (auth=CRAM-MD5)");
        const Window window = {true, c.at - 60, c.at + 20, {}};
        EXPECT_EQ(scanText(log, "2:5020/1", nullptr, lineLayout, 0, window).inWindow, c.inWindow);
        EXPECT_EQ(referenceScan(log, "2:5020/1", nullptr, lineLayout, window).inWindow, c.inWindow);
    }
}

TEST(Sessions, AReportThatFillsItsBlockExactly) {
    // The report is gathered into blocks of 4096 bytes. The longest entry
    // takes 66 of them, every field of two digits and a difference of -43200;
    // the fills below leave it 64 or 65 bytes, or leave a bad entry's line
    // one byte less than it takes. Their entries come first, while the block
    // has room for any entry, and bad entries' lines fill the rest. More
    // report follows, so that a line written past the block shows whether
    // or not the build checks memory.
    struct Piece {
        std::string log, report;
    };
    const Piece behind = {session("2:5020/1", "22-Dec-2026 10:11:12", "22-Dec-2026 22:11:12"),
                          lines("10:11:12", "22:11:12", -43200)}; // 66 bytes
    const Piece ahead = {session("2:5020/1", "22-Dec-2026 22:11:12", "22-Dec-2026 10:11:12"),
                         lines("22:11:12", "10:11:12", 43200)}; // 65 bytes
    const Piece badEntry = {session("2:5020/1", "22-Dec-2026 24:11:12"), bad}; // 27 bytes
    const struct {
        const char* why;
        int aheads, behinds, bads; // the fill, in this order
        size_t free;               // what the fill leaves of the block
        const Piece& then;
    } cases[] = {
        {"the longest entry with 64 bytes left", 0, 3, 142, 64, behind},
        {"the longest entry with 65 bytes left", 1, 2, 142, 65, behind},
        {"a bad entry's line with 26 bytes left", 1, 3, 141, 26, badEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string log, report;
        for (int i = 0; i < c.aheads + c.behinds + c.bads; i++) {
            const Piece& fill = i < c.aheads ? ahead : i < c.aheads + c.behinds ? behind : badEntry;
            log += fill.log;
            report += fill.report;
        }
        ASSERT_EQ(report.size(), 4096 - c.free);
        log += c.then.log;
        report += c.then.report;
        for (int i = 0; i < 100; i++) {
            log += behind.log;
            report += behind.report;
        }
        expectScan(log, nullptr, report, timed, -43200);
    }
}

} // namespace
