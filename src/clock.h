// Steps the system clock by the difference the scan found.
#pragma once

#include <cstdio>

#include "platform.h"

// Where diff is 0, prints that the time is the same and returns true: the
// clock is neither read nor set.
bool sameTime(int diff, FILE* out);

// diff is remote minus local in seconds: positive means the local clock is
// behind and moves forward. Prints the end-of-run lines from `now`, the
// reading of the clock that the run's checks used, and steps the clock by
// diff from a reading taken after them. Returns false when the system
// refused to set the clock.
bool step(int diff, Instant now, const Platform& platform, FILE* out);
