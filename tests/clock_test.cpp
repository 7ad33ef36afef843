/*
 * Checks the two outcomes of a computed time difference: zero, which is reported and needs no
 * step, and nonzero, which moves the clock by that many seconds. Each test sets up a fake clock,
 * captures the printed lines, then compares both the text and the recorded sets. The instant
 * handed to the step and the fake clock's own reading are separate inputs, equal in some tests and
 * 3 s apart in one.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "capture.h"
#include "clock.h"
#include "fake_platform.h"

namespace {

const time_t mar2 = 888829507; // Mon Mar 02 09:05:07 1998 UTC

TEST(Clock, SameTimeLeavesTheClockAlone) {
    useUtc();
    FakeClock clock;
    clock.now = mar2;
    Capture out;
    EXPECT_TRUE(sameTime(0, out.file));
    // Both calls write to one capture, so the single line expected below also proves that a
    // nonzero difference prints nothing.
    EXPECT_FALSE(sameTime(-1, out.file));
    EXPECT_EQ(out.text(), "* Time is the same! :-)\n");
    EXPECT_EQ(clock.reads, 0);
    EXPECT_TRUE(clock.sets.empty());
}

TEST(Clock, StepsByTheDifference) {
    useUtc();
    struct {
        const char* why;
        time_t now;
        int diff;
        const char* report;
    } cases[] = {
        {"positive: the local clock is behind and moves forward", mar2, 296,
         "\n* Current date is Mon Mar 02 09:05:07 1998\n* New date is Mon Mar 02 09:10:03 1998\n"},
        {"negative moves it back", mar2, -5,
         "\n* Current date is Mon Mar 02 09:05:07 1998\n* New date is Mon Mar 02 09:05:02 1998\n"},
        {"forward past midnight", 888883190, 20,
         "\n* Current date is Mon Mar 02 23:59:50 1998\n* New date is Tue Mar 03 00:00:10 1998\n"},
        {"back past midnight and the year", 946684800 + 5, -10,
         "\n* Current date is Sat Jan 01 00:00:05 2000\n* New date is Fri Dec 31 23:59:55 1999\n"},
        {"past the end of a 32-bit count", 2147483647, 1,
         "\n* Current date is Tue Jan 19 03:14:07 2038\n* New date is Tue Jan 19 03:14:08 2038\n"},
    };
    // The midnight case starts at 888883190, 10 s before the day ends at 888883200, so adding 20
    // lands 10 s into the next day. The last case needs a time_t wider than 32 bits to hold
    // 2147483648.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeClock clock;
        clock.now = c.now;
        // The largest fraction below a whole second: rounding it up would show as one second too
        // many.
        clock.nanoseconds = 999999999;
        Capture out;
        EXPECT_TRUE(step(c.diff, Instant{c.now, 999999999}, fakePlatform(clock), out.file));
        EXPECT_EQ(out.text(), c.report);
        // Stops the test here when nothing was set, since the next lines index the first set.
        ASSERT_EQ(clock.sets.size(), 1u);
        EXPECT_EQ(clock.sets[0].seconds, c.now + c.diff);
        // The date lines show whole seconds, but the step keeps the fraction.
        EXPECT_EQ(clock.sets[0].nanoseconds, 999999999);
    }
}

TEST(Clock, StepsFromTheReadingAfterTheLines) {
    // The run's checks read the clock at 09:05:07; 3 s later, the note
    // written, it reads 09:05:10. The lines show the first reading, and the
    // clock goes 5 s back from the second.
    useUtc();
    FakeClock clock;
    clock.now = mar2 + 3;
    // Differs from the zero fraction of the first reading, so the set's fraction also tells which
    // reading was used.
    clock.nanoseconds = 250000000;
    Capture out;
    EXPECT_TRUE(step(-5, Instant{mar2, 0}, fakePlatform(clock), out.file));
    EXPECT_EQ(out.text(), "\n* Current date is Mon Mar 02 09:05:07 1998\n"
                          "* New date is Mon Mar 02 09:05:02 1998\n");
    ASSERT_EQ(clock.sets.size(), 1u);
    // 888829507 + 3 - 5; a step from the first reading would give 888829502.
    EXPECT_EQ(clock.sets[0].seconds, 888829505); // 09:05:05
    EXPECT_EQ(clock.sets[0].nanoseconds, 250000000);
}

TEST(Clock, RefusedSetIsReported) {
    useUtc();
    FakeClock clock;
    clock.now = mar2;
    clock.refusal = EPERM;
    Capture out;
    EXPECT_FALSE(step(-5, Instant{mar2, 0}, fakePlatform(clock), out.file));
    // The date lines are expected even though the set fails, with the reason for EPERM after them.
    EXPECT_EQ(out.text(), "\n* Current date is Mon Mar 02 09:05:07 1998\n"
                          "* New date is Mon Mar 02 09:05:02 1998\n"
                          "* Clock not set: Operation not permitted\n");
}

} // namespace
