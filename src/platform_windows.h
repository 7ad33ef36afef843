// The parts of the Windows side of the platform seam that its own test
// program checks: conversions with no system state, the privilege, and the
// folder's listing.
#pragma once

#include <windows.h>

#include "platform.h"

// A calendar time as Windows counts it, 100-nanosecond ticks from 1601, and
// back; the fraction of the second is kept to the tick.
FILETIME fileTimeOf(Instant t);
Instant instantOf(FILETIME ft);

// Turns on the right to set the clock, which an administrator's token holds
// but disabled.
void enableSystemTimePrivilege();

// An error of the C runtime's, its errno, as a code for errorText: negated,
// so that no value is both a Win32 code and an errno. Win32 codes, which the
// calls made here give below 16000, are handed on as Windows gives them.
int runtimeError(int errnoValue);

// Text in UTF-8 as UTF-16, and UTF-16 as the bytes of a code page; both
// allocated, never freed, since a run is short.
wchar_t* wideText(const char* utf8);
char* narrowText(const wchar_t* text, UINT codePage);

// The calls that list a folder, and where the listing's search pattern is
// kept while it is built: the system's for the programs; the test program's
// fail as the system's cannot be made to, and keep the pattern against a
// page that may not be touched.
struct FolderCalls {
    HANDLE(WINAPI* findFirst)(LPCWSTR pattern, LPWIN32_FIND_DATAW found);
    BOOL(WINAPI* findNext)(HANDLE find, LPWIN32_FIND_DATAW found);
    BOOL(WINAPI* findClose)(HANDLE find);
    void* (*allocate)(size_t size);
    void (*release)(void* block);
};
extern const FolderCalls systemFolderCalls;

// The listFolderOf of the platform, through `calls`.
bool listFolderWith(const FolderCalls& calls, const char* path, FolderEntries& entries, int& error);
