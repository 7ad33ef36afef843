// Windows: the only code that reads or sets the clock.
#include "platform.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows counts 100-nanosecond ticks from 1601-01-01.
static const int64_t ticksPerSecond = 10000000;
static const int64_t secondsTo1970 = 11644473600;

static Instant realNow(void*) {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    time_t seconds = static_cast<time_t>(static_cast<int64_t>(ticks.QuadPart / ticksPerSecond) - secondsTo1970);
    return {seconds, static_cast<long>(ticks.QuadPart % ticksPerSecond) * 100};
}

// An administrator's token holds the right to set the clock, but disabled.
static void enableSystemTimePrivilege() {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValue(nullptr, SE_SYSTEMTIME_NAME, &wanted.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &wanted, sizeof wanted, nullptr, nullptr);
    CloseHandle(token);
}

// The clock is set in UTC, so that a change of daylight saving time cannot
// shift it.
static int realSetClock(void*, Instant t) {
    enableSystemTimePrivilege();
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>((static_cast<int64_t>(t.seconds) + secondsTo1970) * ticksPerSecond +
                                            t.nanoseconds / 100);
    FILETIME ft = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME utc;
    if (!FileTimeToSystemTime(&ft, &utc) || !SetSystemTime(&utc))
        return static_cast<int>(GetLastError());
    return 0;
}

static FILE* realOpenLog(void*, const char* path) {
    // The mailer opens its log for every line it writes, asking to write and
    // letting others only read: the log is opened only for reading, and lets
    // others read, write and delete, so that none of the mailer's lines is
    // refused while the log is read.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    FILE* log = _fdopen(fd, "rb");
    if (!log)
        _close(fd);
    return log;
}

const Platform realPlatform = {realNow, realSetClock, realOpenLog, nullptr};

const char* errorText(int code) {
    static char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    if (length == 0) {
        snprintf(text, sizeof text, "error %d", code);
        return text;
    }
    // The system's text ends in a line break of its own.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        text[--length] = '\0';
    return text;
}

struct tm localTime(time_t t) {
    struct tm tm = {};
    localtime_s(&tm, &t);
    return tm;
}

bool isUtf8Terminal(FILE* out) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) &&
           GetConsoleOutputCP() == CP_UTF8;
}
