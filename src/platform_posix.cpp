// Linux and other POSIX systems: the only code that reads or sets the clock.
#include "platform.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

static time_t realNow(void*) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

static int realSetClock(void*, time_t t) {
    struct timespec ts = {t, 0};
    return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 0 : errno;
}

static FILE* realOpenLog(void*, const char* path) {
    // Opened for update, a pipe would have this program for a writer and never
    // end; it is only read. Any other log is opened for update, though it is
    // never written, so that a log that cannot be written is refused.
    struct stat st;
    bool pipe = stat(path, &st) == 0 && S_ISFIFO(st.st_mode);
    int fd = open(path, (pipe ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    // Never one of the standard descriptors: with standard output closed, the
    // log would take its number and the report would be written into it.
    if (fd <= 2) {
        int above = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        close(fd);
        if (above < 0)
            return nullptr;
        fd = above;
    }
    FILE* log = fdopen(fd, pipe ? "rb" : "r+b");
    if (!log)
        close(fd);
    return log;
}

const Platform realPlatform = {realNow, realSetClock, realOpenLog, nullptr};

const char* errorText(int code) { return strerror(code); }

struct tm localTime(time_t t) {
    struct tm tm = {};
    localtime_r(&t, &tm);
    return tm;
}

bool isUtf8Terminal(FILE* out) {
    if (!isatty(fileno(out)))
        return false;
    // Asked once, then put back: nothing else in the program depends on the locale.
    setlocale(LC_CTYPE, "");
    bool utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setlocale(LC_CTYPE, "C");
    return utf8;
}
