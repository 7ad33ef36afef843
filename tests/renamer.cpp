// Test-only, for Windows: does what a sysop's log rotation does while the
// program reads the log: renames it away and back (MoveFileEx).
//
//   renamer.exe LOG READY STOP RESULT       (see helper_loop.h)
#include <string>

#include "helper_loop.h"

static bool renameAwayAndBack(const char* log) {
    std::string away = std::string(log) + ".old";
    return MoveFileExA(log, away.c_str(), 0) && MoveFileExA(away.c_str(), log, 0);
}

int main(int argc, char** argv) { return runUntilStopped(argc, argv, renameAwayAndBack); }
