// Test-only, for Windows: the Windows side of the platform seam, where it
// needs no system state, the date text in 32 and 64 bits, the scanner in
// each width of vector the Windows programs are built with, and the walk over
// a stamp's days in a zone of the tests' own, run under Wine.
// Ends with "N passed, N failed".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform_windows.h"
#include "random_log.h"
#include "report.h"
#include "scan_text.h"
#include "vector_width.h"
#include "zone_walk.h"

static int passed = 0, failed = 0;

static void check(bool good, const char* what) {
    if (good) {
        passed++;
    } else {
        failed++;
        printf("FAILED: %s\n", what);
    }
}

static SYSTEMTIME systemTimeOf(Instant t) {
    FILETIME ft = fileTimeOf(t);
    SYSTEMTIME st = {};
    FileTimeToSystemTime(&ft, &st);
    return st;
}

static bool sameSystemTime(const SYSTEMTIME& st, int year, int month, int day, int hour, int minute,
                           int second, int milliseconds) {
    return st.wYear == year && st.wMonth == month && st.wDay == day && st.wHour == hour &&
           st.wMinute == minute && st.wSecond == second && st.wMilliseconds == milliseconds;
}

static bool privilegeEnabled() {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    LUID systemTime;
    char buffer[4096];
    DWORD size;
    bool enabled = false;
    if (LookupPrivilegeValueA(nullptr, SE_SYSTEMTIME_NAME, &systemTime) &&
        GetTokenInformation(token, TokenPrivileges, buffer, sizeof buffer, &size)) {
        TOKEN_PRIVILEGES* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer);
        for (DWORD i = 0; i < privileges->PrivilegeCount; i++) {
            const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
            if (p.Luid.LowPart == systemTime.LowPart && p.Luid.HighPart == systemTime.HighPart)
                enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    CloseHandle(token);
    return enabled;
}

static bool agrees(const ScanResult& got, const ScanResult& want) {
    return got.report == want.report && got.last == want.last && got.diff == want.diff;
}

// How many of the logs that `make` makes from seeds 0 to count - 1 the
// scanner reads otherwise than the reference, in either width of vector, in
// place and in blocks through a file.
static int disagreementsOn(RandomLog (*make)(unsigned), unsigned count) {
    const size_t blocks[] = {0, 1, 7, 64, 4096};
    int disagreements = 0;
    for (unsigned seed = 0; seed < count; seed++) {
        allowWideVectors(seed % 2 == 0);
        RandomLog log = make(seed);
        ScanResult want = referenceScan(log.text, log.first, log.second, *log.layout);
        size_t block = blocks[seed % (sizeof blocks / sizeof blocks[0])];
        disagreements += !agrees(scanText(log.text, log.first, log.second, *log.layout, block), want);
    }
    return disagreements;
}

// The scanner agrees with the plain reference in each width of vector: on
// random logs, and on a label, whole or stretched by carriage returns, after
// near misses, wherever it falls in a stride, with text after it.
static void checkScannerWidths() {
    check(disagreementsOn(randomLog, 1000) == 0, "the scanner agrees with the reference on random logs");
    check(disagreementsOn(sessionLog, 2000) == 0,
          "the scanner agrees with the reference inside the node's sessions");

    const std::string entry = " 2:5020/1\nTime : 22 Dec 2026 00:00:04\nLocal  clock: 00:00:00 "
                              "Password-protected session\n\r\n" + std::string(200, 'x');
    int disagreements = 0;
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        for (const char* label :
             {"Address :", "Addr\ress :", "A\rddress :", "Address \r:", "\rAddress :", "Address :\r"}) {
            for (const char* misses : {"AdAd:", "Adx", "Address", "A\r", "x\r"}) {
                std::string before;
                while (before.size() < 160) {
                    std::string log = before + label + entry;
                    disagreements += !agrees(scanText(log, "2:5020/1", nullptr, lineLayout),
                                             referenceScan(log, "2:5020/1", nullptr, lineLayout));
                    before += misses[before.size() % strlen(misses)];
                }
            }
        }
    }
    check(disagreements == 0, "the scanner agrees with the reference on labels after near misses");
    allowWideVectors(false);
    check(!wideVectors(), "the narrow vectors can be chosen");
    allowWideVectors(true);
    check(wideVectors() == processorHasWideVectors(), "the wide vectors are used where the processor has them");
}

// Listing calls that hand out the names in `names`, then fail with
// `endError`; the pattern asked for is kept, and allocated against a page
// that may not be touched, so that a write past it ends the program.
static const wchar_t* const* listedNames;
static DWORD endError;
static wchar_t askedPattern[MAX_PATH];
static size_t handedOut;

static HANDLE WINAPI fakeFindFirst(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
    wcsncpy(askedPattern, pattern, MAX_PATH - 1);
    handedOut = 0;
    wcscpy(found->cFileName, L".");
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(1));
}

static BOOL WINAPI fakeFindNext(HANDLE, LPWIN32_FIND_DATAW found) {
    if (!listedNames[handedOut]) {
        SetLastError(endError);
        return FALSE;
    }
    wcscpy(found->cFileName, listedNames[handedOut++]);
    return TRUE;
}

static BOOL WINAPI fakeFindClose(HANDLE) { return TRUE; }

static void* beforeAGuardPage(size_t size) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    size_t page = system.dwPageSize;
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD was;
    if (!pages || size > page || !VirtualProtect(pages + page, page, PAGE_NOACCESS, &was))
        return nullptr;
    return pages + page - size;
}

static void releasePages(void* block) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(block, &region, sizeof region))
        VirtualFree(region.AllocationBase, 0, MEM_RELEASE);
}

static const FolderCalls fakeFolderCalls = {fakeFindFirst, fakeFindNext, fakeFindClose, beforeAGuardPage,
                                            releasePages};

static LONG WINAPI untouchablePage(EXCEPTION_POINTERS* e) {
    printf("FAILED: the program stopped with exception %lx\n",
           static_cast<unsigned long>(e->ExceptionRecord->ExceptionCode));
    fflush(stdout);
    ExitProcess(3);
}

// The folder's listing: the pattern it asks for, the names in UTF-8, and a
// listing that fails before its end.
static void checkFolderListing() {
    SetUnhandledExceptionFilter(untouchablePage);
    // "IP_" and a fullwidth digit two: in the ANSI code page, IP_2.LOG.
    const wchar_t* const names[] = {L"IP_2.LOG", L"..", L"IP_\xff12.LOG", L"\x0436.log", nullptr};
    const struct {
        const char* path;
        const wchar_t* pattern;
    } patterns[] = {
        {"C:\\ARGUS\\LOG\\IP_1.LOG", L"C:\\ARGUS\\LOG\\*"},
        {"IP_1.LOG", L"*"},
        {"C:IP_1.LOG", L"C:*"},
        {"logs/IP_1.LOG", L"logs/*"},
    };
    listedNames = names;
    for (const auto& p : patterns) {
        for (DWORD end : {static_cast<DWORD>(ERROR_NO_MORE_FILES), static_cast<DWORD>(ERROR_NETNAME_DELETED)}) {
            endError = end;
            FolderEntries entries = {nullptr, 0};
            int error = -1;
            bool listed = listFolderWith(fakeFolderCalls, p.path, entries, error);
            std::string what = std::string(p.path) + (end == ERROR_NO_MORE_FILES ? ", to its end" : ", cut short");
            check(wcscmp(askedPattern, p.pattern) == 0, (what + ": the pattern").c_str());
            if (end == ERROR_NO_MORE_FILES) {
                check(listed && error == 0 && entries.count == 3 && strcmp(entries.names[0], "IP_2.LOG") == 0 &&
                          strcmp(entries.names[1], "IP_\xef\xbc\x92.LOG") == 0 &&
                          strcmp(entries.names[2], "\xd0\xb6.log") == 0,
                      (what + ": every name but . and .., in UTF-8").c_str());
            } else {
                check(!listed && error == ERROR_NETNAME_DELETED, (what + ": not listed, the system's code kept").c_str());
            }
            for (size_t i = 0; i < entries.count; i++)
                free(entries.names[i]);
            free(entries.names);
        }
    }
}

int main() {
    check(sizeof(time_t) == 8, "time_t has 64 bits");

    // Worked out by hand: 1797949800 is 20810 days and 52200 seconds after
    // 1970-01-01, which is 2026-12-22 14:30:00.
    check(sameSystemTime(systemTimeOf({0, 0}), 1970, 1, 1, 0, 0, 0, 0), "0 is 1970-01-01 00:00:00.000");
    check(sameSystemTime(systemTimeOf({1797949800, 0}), 2026, 12, 22, 14, 30, 0, 0),
          "1797949800 is 2026-12-22 14:30:00");
    check(sameSystemTime(systemTimeOf({1797949800, 250000000}), 2026, 12, 22, 14, 30, 0, 250),
          "a quarter of a second is 250 ms");
    // 4102444800 is 2100-01-01, past the end of a 32-bit count.
    check(sameSystemTime(systemTimeOf({4102444800, 999999999}), 2100, 1, 1, 0, 0, 0, 999),
          "2100-01-01, the milliseconds kept");

    FILETIME ft = fileTimeOf({1797949800, 123456700});
    Instant back = instantOf(ft);
    check(back.seconds == 1797949800 && back.nanoseconds == 123456700, "FILETIME and back, to the tick");
    // 1601-01-01 plus 11644473600 seconds is 1970-01-01.
    FILETIME epoch = {0, 0};
    check(instantOf(epoch).seconds == -11644473600LL, "FILETIME 0 is 11644473600 s before 1970");

    _putenv("TZ=UTC0");
    _tzset();
    check(strcmp(dateText(4102444800).text, "Fri Jan 01 00:00:00 2100\n") == 0, "a date after 2038");
    check(strcmp(dateText(1797949800).text, "Tue Dec 22 14:30:00 2026\n") == 0, "a date in 2026");
    // A time the C runtime cannot convert gives no names looked up with -1.
    check(strcmp(dateText(-100000000000LL).text, "??? ??? ?? ??:??:?? ????\n") == 0,
          "an unknown date");

    // Wine's administrator token holds the right to set the clock, disabled.
    check(!privilegeEnabled(), "the right to set the clock is disabled at first");
    enableSystemTimePrivilege();
    check(privilegeEnabled(), "the right to set the clock is enabled");

    wchar_t* wide = wideText("\xd0\x96");
    check(wide && wide[0] == 0x416 && wide[1] == 0, "UTF-8 to UTF-16");
    char* oem = narrowText(L"\x2500\x250c", 437);
    check(oem && strcmp(oem, "\xc4\xda") == 0, "UTF-16 to code page 437");

    // Each kind of error in its own words: 24 is EMFILE to the C runtime,
    // and ERROR_BAD_LENGTH to Windows; 2 is a file not found, in Wine's words
    // or Windows'.
    check(strcmp(errorText(runtimeError(24)), "Too many open files") == 0, "the C runtime's errno in its words");
    check(strcmp(errorText(2), "File not found.") == 0 ||
              strcmp(errorText(2), "The system cannot find the file specified.") == 0,
          "a Win32 code in Windows' words");

    checkScannerWidths();
    checkFolderListing();

    for (const WalkCase& c : walkCases)
        check(walkFailure(c).empty(), c.why);
    for (const CalmCase& c : calmCases)
        check(calmFailure(c).empty(), c.why);

    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
