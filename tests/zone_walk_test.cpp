// The walk over a stamp's days in the tests' own zone; the Windows test runs
// the same cases under Wine.
#include <gtest/gtest.h>

#include "zone_walk.h"

namespace {

TEST(ZoneWalk, ARemoteTimeOfDayReadNearTheStamp) {
    for (const WalkCase& c : walkCases)
        EXPECT_EQ(walkFailure(c), "") << c.why;
}

TEST(ZoneWalk, DaysWithNoChangeWithin12Hours) {
    for (const CalmCase& c : calmCases)
        EXPECT_EQ(calmFailure(c), "") << c.why;
}

} // namespace
