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

// A log that is mostly the inside of the node's sessions: lines of every
// length, labels and phrases at and near the columns that count, carriage
// returns here and there.
RandomLog sessionLog(unsigned seed);
