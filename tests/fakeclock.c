/* Test-only preload library: stands between the programs and the system
 * clock, so that no test can move it.
 *
 *   KORVAN_TEST_NOW=SECONDS[.FRACTION]  the current time reads as that
 *   KORVAN_TEST_SETS=PATH    each set is appended to PATH as
 *                            "SECONDS.NANOSECONDS\n" (nine digits) and succeeds
 *   KORVAN_TEST_REAL_SET=1   sets go to the real clock_settime (run it only
 *                            where the kernel refuses them: unprivileged, in
 *                            unshare -U -r)
 * With neither of the last two, every set fails with EPERM, or with errno
 * N given as KORVAN_TEST_REFUSE=N.
 *
 *   KORVAN_TEST_SWAP=PATH    the file at PATH is renamed over the first file
 *                            that the program looks up by its path alone
 *                            (O_PATH), right after the lookup: as if the log's
 *                            name had been given to another file between its
 *                            lookup and its open
 *   KORVAN_TEST_OPENED=PATH  each open of a file that is neither a regular
 *                            file nor a folder, other than a lookup by path
 *                            alone, is appended to PATH as its path and a
 *                            newline; an open of a device then fails with
 *                            ENXIO, so that no test opens one
 *   KORVAN_TEST_READDIR_ERROR=N  every read of a folder's entries fails with
 *                            errno N, as on a disk or a share that fails
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

static int fakeNow(struct timespec* now) {
    const char* text = getenv("KORVAN_TEST_NOW");
    if (!text)
        return 0;
    char* end;
    now->tv_sec = (time_t)strtoll(text, &end, 10);
    now->tv_nsec = 0;
    if (*end == '.') {
        long scale = 100000000;
        for (const char* p = end + 1; *p >= '0' && *p <= '9' && scale > 0; p++, scale /= 10)
            now->tv_nsec += (*p - '0') * scale;
    }
    return 1;
}

static int recordSet(time_t t, long nanoseconds) {
    const char* path = getenv("KORVAN_TEST_SETS");
    if (path) {
        FILE* sets = fopen(path, "a");
        if (!sets)
            return -1;
        fprintf(sets, "%lld.%09ld\n", (long long)t, nanoseconds);
        fclose(sets);
        return 0;
    }
    const char* refusal = getenv("KORVAN_TEST_REFUSE");
    errno = refusal ? atoi(refusal) : EPERM;
    return -1;
}

// True where the program may open `path` so: a device never.
static int mayOpen(const char* path, int flags) {
    const char* opened = getenv("KORVAN_TEST_OPENED");
    struct stat st;
    if (!opened || (flags & O_PATH) || stat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return 1;
    FILE* list = fopen(opened, "a");
    if (list) {
        fprintf(list, "%s\n", path);
        fclose(list);
    }
    return !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode);
}

static int swapped = 0;

static int watchedOpen(const char* name, const char* path, int flags, va_list rest) {
    mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(rest, int) : 0;
    if (!mayOpen(path, flags)) {
        errno = ENXIO;
        return -1;
    }
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
    int fd = real(path, flags, mode);
    const char* other = getenv("KORVAN_TEST_SWAP");
    if (other && (flags & O_PATH) && !swapped) {
        swapped = 1;
        int error = errno;
        rename(other, path);
        errno = error;
    }
    return fd;
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    int fd = watchedOpen("open", path, flags, rest);
    va_end(rest);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    int fd = watchedOpen("open64", path, flags, rest);
    va_end(rest);
    return fd;
}

static int failedFolderRead(void) {
    const char* error = getenv("KORVAN_TEST_READDIR_ERROR");
    if (!error)
        return 0;
    errno = atoi(error);
    return 1;
}

struct dirent* readdir(DIR* dir) {
    if (failedFolderRead())
        return NULL;
    struct dirent* (*real)(DIR*) = (struct dirent * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir");
    return real(dir);
}

struct dirent64* readdir64(DIR* dir) {
    if (failedFolderRead())
        return NULL;
    struct dirent64* (*real)(DIR*) = (struct dirent64 * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir64");
    return real(dir);
}

static int realSetAllowed(void) {
    const char* real = getenv("KORVAN_TEST_REAL_SET");
    return real && real[0] == '1' && !getenv("KORVAN_TEST_SETS");
}

int clock_gettime(clockid_t id, struct timespec* ts) {
    if (id == CLOCK_REALTIME && fakeNow(ts))
        return 0;
    int (*real)(clockid_t, struct timespec*) =
        (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return real(id, ts);
}

time_t time(time_t* out) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (out)
        *out = ts.tv_sec;
    return ts.tv_sec;
}

int gettimeofday(struct timeval* tv, void* tz) {
    struct timespec ts;
    (void)tz;
    clock_gettime(CLOCK_REALTIME, &ts);
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = (suseconds_t)(ts.tv_nsec / 1000);
    return 0;
}

int clock_settime(clockid_t id, const struct timespec* ts) {
    if (realSetAllowed()) {
        int (*real)(clockid_t, const struct timespec*) =
            (int (*)(clockid_t, const struct timespec*))dlsym(RTLD_NEXT, "clock_settime");
        return real(id, ts);
    }
    return recordSet(ts->tv_sec, ts->tv_nsec);
}

int settimeofday(const struct timeval* tv, const struct timezone* tz) {
    (void)tz;
    return recordSet(tv->tv_sec, tv->tv_usec * 1000L);
}

int stime(const time_t* t) {
    return recordSet(*t, 0);
}
