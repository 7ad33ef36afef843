// The only code that reads or sets the system clock.
#include "platform.h"

#include <cerrno>

static time_t realNow(void*) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

static int realSetClock(void*, time_t t) {
    struct timespec ts = {t, 0};
    return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 0 : errno;
}

const Platform realPlatform = {realNow, realSetClock, nullptr};
