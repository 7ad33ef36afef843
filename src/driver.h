// One run of a program: arguments, log, report, clock.
#pragma once

#include <cstdio>

#include "platform.h"
#include "scanner.h"

// What a run's exit status tells whoever started it, the mailer most often,
// which logs only this.
enum ExitStatus {
    exitOk = 0,              // the clock was stepped or needed no step; or only help was asked for
    exitClockNotSet = 1,     // the system refused to set the clock
    exitUsage = 2,           // an argument is missing: the banner was printed
    exitLogUnreadable = 3,   // the log could not be opened or read to its end
    exitNoSession = 4,       // no session of the node in the log: a wrong address, log or program
    exitNoTime = 5,          // the node's last session gave no time that may be used, the
                             // mailer's record of it does not allow a step, the IP logs of
                             // the folder leave its session in doubt, or the note beside the
                             // log shows it used or could not be written
    exitReportUnwritten = 6, // the report could not be written; the clock may have been stepped
};

// What tells the two programs apart.
struct Program {
    const LogLayout* layout; // where its log keeps the times
    const char* logName;     // the example log of its usage line
    bool everyIpLog;         // the node's session may be in another log of the folder
};

ExitStatus run(int argc, char** argv, const Program& program, const Platform& platform,
               FILE* out);
