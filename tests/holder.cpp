// Test-only, for Windows: holds a log open the way the mailer does while it
// runs, for writing and letting others only read it, until told to let go.
//
//   holder.exe LOG READY RELEASE
// Writes the file READY once the log is held, and closes the log when the
// file RELEASE appears, or after a minute.
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    HANDLE log = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE ready = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(ready);
    for (int i = 0; i < 600 && GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES; i++)
        Sleep(100);
    CloseHandle(log);
    return 0;
}
