// Logs made of random mixes of sessions, noise and damage, for comparing the
// scanner with the reference.
#pragma once

#include <string>

#include "scanner.h"

struct RandomLog {
    std::string text;
    const char* first;
    const char* second; // null for one address
    const LogLayout* layout;
};

RandomLog randomLog(unsigned seed);
