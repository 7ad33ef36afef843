// A clock that reads a fixed time and records the sets it is asked for, and
// the log to hand out in place of opening one.
#pragma once

#include <vector>

#include "platform.h"

struct FakeClock {
    time_t now = 0;
    long nanoseconds = 0; // the fraction of the second that `now` reads with
    int refusal = 0; // errno that every set fails with; 0 accepts them
    int reads = 0;
    std::vector<Instant> sets;
    FILE* log = nullptr; // the log to hand out in place of opening one
};

inline Platform fakePlatform(FakeClock& clock) {
    Platform p;
    p.now = [](void* c) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        fake->reads++;
        return Instant{fake->now, fake->nanoseconds};
    };
    p.setClock = [](void* c, Instant t) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        if (fake->refusal == 0) {
            fake->sets.push_back(t);
            fake->now = t.seconds;
            fake->nanoseconds = t.nanoseconds;
        }
        return fake->refusal;
    };
    p.openLog = [](void* c, const char* path) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        return fake->log ? fake->log : realPlatform.openLog(realPlatform.context, path);
    };
    p.openReadOnly = [](void*, const char* path, int& error) {
        return realPlatform.openReadOnly(realPlatform.context, path, error);
    };
    p.context = &clock;
    return p;
}

#include <cstdlib>

// Date texts in tests are compared in UTC.
inline void useUtc() {
    setenv("TZ", "UTC0", 1);
    tzset();
}
