// Test-only, for Windows: the loop of a helper that does something to a log
// again and again while the program reads it.
//
//   HELPER.exe LOG READY STOP RESULT
// Writes the file READY after its first try, stops when the file STOP
// appears (or after a minute), and writes to RESULT how many tries it made
// and how many the system refused.
#pragma once

#include <cstdio>
#include <windows.h>

// `once` makes one try on the log and says whether the system allowed it.
inline int runUntilStopped(int argc, char** argv, bool (*once)(const char* log)) {
    if (argc < 5)
        return 2;
    long tried = 0, refused = 0;
    DWORD start = GetTickCount();
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000) {
        tried++;
        if (!once(argv[1]))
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
