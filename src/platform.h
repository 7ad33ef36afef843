// What the programs need from the operating system's clock. The programs use
// realPlatform; tests hand in a fake.
#pragma once

#include <ctime>

struct Platform {
    time_t (*now)(void* context);            // current calendar time, whole seconds
    int (*setClock)(void* context, time_t t); // 0, or the errno of a refused set
    void* context;                            // handed to both
};

extern const Platform realPlatform;
