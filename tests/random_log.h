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
    // The mailer's record's window, in the zone of the call to make the log:
    // around the node's last session most often, around another or
    // elsewhere, holding every stamp, or none.
    Window window;
};

RandomLog randomLog(unsigned seed);

// A log that is mostly the inside of the node's sessions: lines of every
// length, labels and phrases at and near the columns that count, carriage
// returns here and there.
RandomLog sessionLog(unsigned seed);

// An instant whose local time, read as UTC, is `wall`, in the zone of the
// call: of two, the later where `later`; of a time that the zone skips, the
// one an hour before it stands for, an hour on.
long long instantOf(long long wall, bool later);
