// Test-only, for Windows: does what the mailer does with its log while it
// runs, line after line: opens it to write, letting others only read, adds a
// line and closes it.
//
//   appender.exe LOG READY STOP RESULT      (see helper_loop.h)
#include "helper_loop.h"

static bool appendLine(const char* log) {
    const char line[] = "  22-Dec-2026 14:40:00 Busy\r\n";
    HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written;
    WriteFile(file, line, sizeof line - 1, &written, nullptr);
    CloseHandle(file);
    return true;
}

int main(int argc, char** argv) { return runUntilStopped(argc, argv, appendLine); }
