// One run of a program: arguments, log, report, clock.
#pragma once

#include <cstdio>

#include "platform.h"
#include "scanner.h"

enum ExitStatus {
    exitOk = 0,      // the report was printed; the clock was set or needed no change
    exitFailure = 1, // the log could not be opened or read, it held no time from the node's last
                     // session, the clock was not set, or the report was not written
    exitUsage = 2,   // an argument is missing: the banner was printed
};

// What tells the two programs apart.
struct Program {
    const LogLayout* layout; // where its log keeps the times
    const char* logName;     // the example log of its usage line
};

ExitStatus run(int argc, char** argv, const Program& program, const Platform& platform,
               FILE* out);
