// Linux: the system's side of the platform seam.
// Offsets of 64 bits wherever off_t would have 32: the mailer's files may
// grow past 2 GiB.
#define _FILE_OFFSET_BITS 64

#include "platform.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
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

// The file at `path`, links followed, looked up without opening it, and
// what it is: a device is never opened, since opening one acts (a serial
// line raises DTR, a watchdog arms), and a pipe that no one writes is never
// waited on. -1 with errno where it cannot be looked up.
static int lookUp(const char* path, struct stat& st) {
    int found = open(path, O_PATH | O_CLOEXEC);
    if (found >= 0 && fstat(found, &st) != 0) {
        int error = errno;
        close(found);
        errno = error;
        return -1;
    }
    return found;
}

// Whether the file that `found` looked up is one of the kernel's own, in
// /proc, /sys or their kin: such a file may look regular, yet a read of it
// can act (/proc/kmsg hands out, and so takes away, the kernel's messages),
// and no file of the mailer's lies there.
static bool kernelsOwn(int found) {
    struct statfs fs;
    if (fstatfs(found, &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Never one of the standard descriptors: with standard output closed, a
// file of the mailer's would take its number and the report would be written
// into it. Closes `fd` where it moves it or fails, with the code in errno.
static int aboveStandardDescriptors(int fd) {
    if (fd > 2)
        return fd;
    int above = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int error = errno;
    close(fd);
    errno = error;
    return above;
}

// The file that `found` looked up, opened with `flags` through its name in
// /proc, which is that file even where its path has been given to another
// meanwhile; `found` is closed. Without /proc, nothing opens. -1 with errno
// where it cannot be opened.
static int reopen(int found, const struct stat& st, int flags) {
    char name[40];
    snprintf(name, sizeof name, "/proc/self/fd/%d", found);
    int fd = open(name, flags | O_CLOEXEC | O_NOCTTY);
    int error = errno;
    struct stat opened;
    if (fd >= 0 && (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)) {
        close(fd);
        fd = -1;
        error = ENOENT;
    }
    if (fd >= 0) {
        fd = aboveStandardDescriptors(fd);
        error = errno;
    }
    close(found);
    errno = error;
    return fd;
}

static FILE* streamOf(int fd, const char* mode) {
    if (fd < 0)
        return nullptr;
    FILE* stream = fdopen(fd, mode);
    if (!stream) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

// A pipe is opened only for reading: opened for update, it would have this
// program for a writer and never end; opened, it waits for its writer, as a
// pipe does. A regular log is opened for update, though it is never
// written, so that a log that cannot be written is refused.
static FILE* realOpenLog(void*, const char* path) {
    struct stat st;
    int found = lookUp(path, st);
    if (found < 0)
        return nullptr;
    bool pipe = S_ISFIFO(st.st_mode);
    if ((!pipe && !S_ISREG(st.st_mode)) || kernelsOwn(found)) {
        close(found);
        return nullptr;
    }
    return streamOf(reopen(found, st, pipe ? O_RDONLY : O_RDWR), pipe ? "rb" : "r+b");
}

// The mailer's files are regular files, and anything else there is not one
// of them.
static FILE* realOpenReadOnly(void*, const char* path, int& error) {
    struct stat st;
    int found = lookUp(path, st);
    if (found < 0) {
        error = errno;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode) || kernelsOwn(found)) {
        close(found);
        error = 0;
        return nullptr;
    }
    FILE* file = streamOf(reopen(found, st, O_RDONLY | O_NONBLOCK), "rb");
    if (!file)
        error = errno;
    return file;
}

struct NoteFile {
    int fd;
};

// The note's name is looked up without following a link, and only a regular
// file of one name is opened: a link, a pipe or a device there is never
// touched. A missing note is created so that a dangling link's target never
// is; one that appears meanwhile is looked up as it is.
static NoteOpen openNoteDescriptor(const char* path, int& fd, int& error) {
    for (int tries = 0; tries < 2; tries++) {
        int found = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (found < 0 && errno == ENOENT) {
            fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd >= 0)
                fd = aboveStandardDescriptors(fd);
        } else {
            struct stat st;
            if (found >= 0 && fstat(found, &st) != 0) {
                error = errno;
                close(found);
                return noteOpenFailed;
            }
            if (found >= 0 && (!S_ISREG(st.st_mode) || st.st_nlink != 1)) {
                close(found);
                return noteIrregular;
            }
            fd = found >= 0 ? reopen(found, st, O_RDWR) : -1;
        }
        if (fd >= 0)
            return noteOpened;
        error = errno;
        return noteOpenFailed;
    }
    error = EEXIST;
    return noteOpenFailed;
}

static NoteOpen realOpenNote(void*, const char* path, NoteFile*& note, int& error) {
    int fd;
    NoteOpen opened = openNoteDescriptor(path, fd, error);
    if (opened != noteOpened)
        return opened;
    // Checked again on what was opened: the name may have been given to
    // another file, or the file another name, meanwhile.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = errno;
        close(fd);
        return noteOpenFailed;
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        close(fd);
        return noteIrregular;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        close(fd);
        return error == EWOULDBLOCK ? noteBusy : noteOpenFailed;
    }
    note = static_cast<NoteFile*>(malloc(sizeof(NoteFile)));
    if (!note) {
        close(fd);
        error = ENOMEM;
        return noteOpenFailed;
    }
    note->fd = fd;
    return noteOpened;
}

static int realReadNote(void*, NoteFile* note, unsigned char*& bytes, size_t& length) {
    struct stat st;
    if (fstat(note->fd, &st) != 0)
        return errno;
    size_t size = static_cast<size_t>(st.st_size);
    bytes = static_cast<unsigned char*>(malloc(size ? size : 1));
    if (!bytes)
        return ENOMEM;
    length = 0;
    while (length < size) {
        ssize_t got = pread(note->fd, bytes + length, size - length, static_cast<off_t>(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int error = errno;
            free(bytes);
            bytes = nullptr;
            return error;
        }
        if (got == 0)
            break;
        length += static_cast<size_t>(got);
    }
    return 0;
}

// Never cut first: a run that stops halfway leaves the old entries whole.
static int realWriteNote(void*, NoteFile* note, const unsigned char* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t put = pwrite(note->fd, bytes + done, length - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        done += static_cast<size_t>(put);
    }
    if (ftruncate(note->fd, static_cast<off_t>(length)) != 0 || fsync(note->fd) != 0)
        return errno;
    return 0;
}

static void realCloseNote(void*, NoteFile* note) {
    close(note->fd);
    free(note);
}

static void realPause(void*, int milliseconds) {
    struct timespec span = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

static bool realListFolderOf(void*, const char* path, FolderEntries& entries, int& error);

const Platform realPlatform = {realNow,        realSetClock,  realOpenLog,
                               realOpenReadOnly, realListFolderOf, realOpenNote,
                               realReadNote,   realWriteNote, realCloseNote,
                               realPause,      nullptr};

bool fileSize(FILE* file, long long& size) {
    off_t end = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    size = end;
    return end >= 0;
}

bool readAt(FILE* file, long long offset, unsigned char* bytes, size_t length) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && fread(bytes, 1, length, file) == length;
}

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
