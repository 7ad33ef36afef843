// Test-only, for Windows: does what the mailer does with its log while it
// runs, line after line: opens it to write, letting others only read, adds a
// line and closes it, until told to stop.
//
//   appender.exe LOG READY STOP RESULT
// Writes the file READY after its first line, stops when the file STOP
// appears (or after a minute), and writes to RESULT how many opens it tried
// and how many were refused.
#include <cstdio>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 5)
        return 2;
    const char line[] = "  22-Dec-2026 14:40:00 Busy\r\n";
    long tried = 0, refused = 0;
    DWORD start = GetTickCount();
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000) {
        tried++;
        HANDLE log = CreateFileA(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE) {
            refused++;
        } else {
            DWORD written;
            WriteFile(log, line, sizeof line - 1, &written, nullptr);
            CloseHandle(log);
        }
        if (tried == 1)
            CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    FILE* result = fopen(argv[4], "w");
    if (!result)
        return 1;
    fprintf(result, "%ld %ld\n", tried, refused);
    return fclose(result) == 0 ? 0 : 1;
}
