// A clock that reads a fixed time and records the sets it is asked for, the
// log to hand out in place of opening one, and the failures of the system
// that no file can cause.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"

struct FakeClock {
    time_t now = 0;
    long nanoseconds = 0; // the fraction of the second that `now` reads with
    int refusal = 0; // errno that every set fails with; 0 accepts them
    int reads = 0;
    std::vector<Instant> sets;
    FILE* log = nullptr; // the log to hand out in place of opening one
    int listError = 0;      // the system's code that every listing of a folder fails with; 0 for none
    std::string unreadable; // a file's name: beside the log, it opens, but its reads fail with EIO
};

// A stream whose every read fails with EIO.
inline FILE* unreadableStream() {
    cookie_io_functions_t io = {};
    io.read = [](void*, char*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    return fopencookie(nullptr, "r", io);
}

inline bool namedIn(const char* path, const std::string& name) {
    size_t length = strlen(path);
    return !name.empty() && length > name.size() && path[length - name.size() - 1] == '/' &&
           name == path + length - name.size();
}

inline Platform fakePlatform(FakeClock& clock) {
    Platform p;
    p.now = [](void* c) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        fake->reads++;
        return Instant{fake->now, fake->nanoseconds};
    };
    p.setClock = [](void* c, Instant t) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        if (fake->refusal == 0) {
            fake->sets.push_back(t);
            fake->now = t.seconds;
            fake->nanoseconds = t.nanoseconds;
        }
        return fake->refusal;
    };
    p.openLog = [](void* c, const char* path) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        return fake->log ? fake->log : realPlatform.openLog(realPlatform.context, path);
    };
    p.openReadOnly = [](void* c, const char* path, int& error) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        FILE* file = realPlatform.openReadOnly(realPlatform.context, path, error);
        if (file && namedIn(path, fake->unreadable)) {
            fclose(file);
            file = unreadableStream();
        }
        return file;
    };
    p.listFolderOf = [](void* c, const char* path, FolderEntries& entries, int& error) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        if (fake->listError != 0) {
            error = fake->listError;
            return false;
        }
        return realPlatform.listFolderOf(realPlatform.context, path, entries, error);
    };
    p.context = &clock;
    return p;
}

#include <cstdlib>

// Date texts in tests are compared in UTC.
inline void useUtc() {
    setenv("TZ", "UTC0", 1);
    tzset();
}
