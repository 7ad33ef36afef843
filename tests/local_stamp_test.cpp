// The stamp that begins each of the mailer's lines, as an instant: only its
// shape, with a date of the calendar, is read. Then the walk over a stamp's
// days in the tests' own zone, whose cases the Windows test runs under Wine
// too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "local_stamp.h"
#include "zone_walk.h"

namespace {

LineStamp stampOf(const std::string& text) {
    LineStamp stamp = {text.size() == stampCharacters, {}};
    memcpy(stamp.text, text.data(), stamp.there ? text.size() : 0);
    return stamp;
}

TEST(Stamps, ReadInTheMailersShapeWithADateOfTheCalendar) {
    const struct {
        const char* why;
        const char* stamp;
        bool read;
        long long wall; // the local time read as UTC, where it is read
    } cases[] = {
        {"the mailer's stamp", "= 22-Dec-2026 14:31:42", true, 1797949902},
        {"the year before", "  22-Dec-2025 14:31:42", true, 1766413902},
        {"the first second of a day", "= 22-Dec-2026 00:00:00", true, 1797897600},
        {"the last second of a day", ": 22-Dec-2026 23:59:59", true, 1797983999},
        {"a leap day", "= 29-Feb-2028 00:00:00", true, 1835395200},
        {"no leap day in 2026", "= 29-Feb-2026 14:31:42", false, 0},
        {"a day that no month has", "= 31-Feb-2026 14:31:42", false, 0},
        {"day 0", "= 00-Dec-2026 14:31:42", false, 0},
        {"hour 24", "= 22-Dec-2026 24:00:00", false, 0},
        {"minute 60", "= 22-Dec-2026 14:60:42", false, 0},
        {"second 60", "= 22-Dec-2026 14:31:60", false, 0},
        {"no space between the date and the time", "= 22-Dec-2026x14:31:42", false, 0},
        {"no first dash", "= 22xDec-2026 14:31:42", false, 0},
        {"no second dash", "= 22-DecX2026 14:31:42", false, 0},
        {"no colon", "= 22-Dec-2026 14.31:42", false, 0},
        {"no second colon", "= 22-Dec-2026 14:31.42", false, 0},
        {"a newline for a tag", "\n 22-Dec-2026 14:31:42", false, 0},
        {"no space after the tag", "=x22-Dec-2026 14:31:42", false, 0},
        {"a month's name in other letters", "= 22-DEC-2026 14:31:42", false, 0},
        {"a month that is none", "= 22-Dex-2026 14:31:42", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Moment local;
        EXPECT_EQ(readStamp(stampOf(c.stamp), local), c.read);
        // After a stamp of another date, and of the same, read in a run:
        // dates that differ from most of the cases' in their last
        // character, their first, or one in the middle.
        for (const char* before : {"= 22-Dec-2024 14:31:42", "= 12-Dec-2026 14:31:42",
                                   "= 22-Dec-2016 14:31:42", c.stamp}) {
            StampDays days = {};
            long long wall = -1;
            readStamp(stampOf(before), days, local, wall);
            EXPECT_EQ(readStamp(stampOf(c.stamp), days, local, wall), c.read) << before;
            if (c.read)
                EXPECT_EQ(wall, c.wall) << before;
        }
    }
}

TEST(ZoneWalk, ARemoteTimeOfDayReadNearTheStamp) {
    for (const WalkCase& c : walkCases)
        EXPECT_EQ(walkFailure(c), "") << c.why;
}

TEST(ZoneWalk, DaysWithNoChangeWithin12Hours) {
    for (const CalmCase& c : calmCases)
        EXPECT_EQ(calmFailure(c), "") << c.why;
}

} // namespace
