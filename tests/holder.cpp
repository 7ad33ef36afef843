// Test-only, for Windows: holds a log open the way the mailer does while it
// runs, for writing and letting others only read it, until told to let go.
//
//   holder.exe LOG READY RELEASE [delete|exclusive]
// Writes the file READY once the log is held, and closes the log when the
// file RELEASE appears, or after a minute. With "delete" it holds the right
// to delete the log too, as a program that moves it away does; with
// "exclusive" it lets no one else open it.
#include <cstring>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    DWORD access = GENERIC_READ | GENERIC_WRITE, share = FILE_SHARE_READ;
    if (argc > 4 && strcmp(argv[4], "delete") == 0)
        access |= DELETE;
    else if (argc > 4 && strcmp(argv[4], "exclusive") == 0)
        share = 0;
    HANDLE log = CreateFileA(argv[1], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
