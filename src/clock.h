// Steps the system clock by the difference the scan found.
#pragma once

#include <cstdio>

#include "platform.h"

// diff is remote minus local in seconds: positive means the local clock is
// behind and moves forward. Prints the end-of-run lines. Returns false when
// the system refused to set the clock.
bool adjust(int diff, const Platform& platform, FILE* out);
