// Linux and other POSIX systems: the only code that reads or sets the clock.
#include "platform.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

static Instant realNow(void*) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return {ts.tv_sec, ts.tv_nsec};
}

static int realSetClock(void*, Instant t) {
    struct timespec ts = {t.seconds, t.nanoseconds};
    return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 0 : errno;
}

// A pipe is opened only for reading: opened for update, it would have this
// program for a writer and never end. Any other log is opened for update,
// though it is never written, so that a log that cannot be written is
// refused. What the log is, is asked of the file that was opened first, for
// reading (which waits for a pipe's writer, as a pipe does); a log opened
// again for update must be that same file, which its name may have been
// given away from meanwhile.
static int openLogDescriptor(const char* path, bool& update) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    update = !S_ISFIFO(st.st_mode);
    if (!update)
        return fd;
    int both = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
    struct stat again;
    if (both >= 0 && (fstat(both, &again) != 0 || again.st_dev != st.st_dev || again.st_ino != st.st_ino)) {
        close(both);
        both = -1;
    }
    close(fd);
    return both;
}

static FILE* realOpenLog(void*, const char* path) {
    bool update;
    int fd = openLogDescriptor(path, update);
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
    FILE* log = fdopen(fd, update ? "r+b" : "rb");
    if (!log)
        close(fd);
    return log;
}

// Never waiting: the mailer's files are regular files, and anything else
// there (a pipe that no one writes, a device) is not one of them.
static FILE* realOpenReadOnly(void*, const char* path, int& error) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = errno;
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        error = 0;
        return nullptr;
    }
    if (fd <= 2) {
        int above = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        close(fd);
        if (above < 0) {
            error = errno;
            return nullptr;
        }
        fd = above;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        error = errno;
        close(fd);
    }
    return file;
}

static bool realListFolderOf(void*, const char* path, FolderEntries& entries, int& error);

const Platform realPlatform = {realNow, realSetClock, realOpenLog, realOpenReadOnly, realListFolderOf,
                               nullptr};

size_t folderLength(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

static bool realListFolderOf(void*, const char* path, FolderEntries& entries, int& error) {
    size_t length = folderLength(path);
    char* folder = static_cast<char*>(malloc(length + 2));
    if (!folder) {
        error = ENOMEM;
        return false;
    }
    memcpy(folder, path, length);
    strcpy(folder + length, length ? "" : ".");
    DIR* dir = opendir(folder);
    free(folder);
    if (!dir) {
        error = errno;
        return false;
    }
    entries = {nullptr, 0};
    size_t room = 0;
    for (;;) {
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (!entry)
            break;
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        if (!addEntry(entries, room, strdup(entry->d_name))) {
            errno = ENOMEM;
            break;
        }
    }
    error = errno;
    closedir(dir);
    return error == 0;
}

bool sameEntryName(const char* a, const char* b) { return strcmp(a, b) == 0; }

const char* errorText(int code) { return strerror(code); }

bool localTime(time_t t, struct tm& tm) { return localtime_r(&t, &tm) != nullptr; }

char** programArguments(int, char** argv) { return argv; }

FILE* beginReport(FILE* out) { return out; }

bool endReport(FILE*, FILE* out) { return fflush(out) == 0 && !ferror(out); }

const char* shownText(const char* argument) { return argument; }

bool isUtf8Terminal(FILE* out) {
    if (!isatty(fileno(out)))
        return false;
    // Asked once, then put back: nothing else in the program depends on the locale.
    setlocale(LC_CTYPE, "");
    bool utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setlocale(LC_CTYPE, "C");
    return utf8;
}
