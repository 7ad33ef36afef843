// Test-only, for Windows: does what a sysop's log rotation does while the
// program reads the log: renames it away and back (MoveFileEx), again and
// again, until told to stop.
//
//   renamer.exe LOG READY STOP RESULT
// Writes the file READY after its first try, stops when the file STOP
// appears (or after a minute), and writes to RESULT how many renames it tried
// and how many were refused.
#include <cstdio>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 5)
        return 2;
    std::string away = std::string(argv[1]) + ".old";
    long tried = 0, refused = 0;
    DWORD start = GetTickCount();
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000) {
        tried++;
        if (!MoveFileExA(argv[1], away.c_str(), 0) || !MoveFileExA(away.c_str(), argv[1], 0))
            refused++;
        if (tried == 1)
            CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    FILE* result = fopen(argv[4], "w");
    if (!result)
        return 1;
    fprintf(result, "%ld %ld\n", tried, refused);
    return fclose(result) == 0 ? 0 : 1;
}
