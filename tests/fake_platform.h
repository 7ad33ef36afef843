// A clock that reads a fixed time and records the sets it is asked for, the
// log to hand out in place of opening one, and the failures of the system
// that no file can cause.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "paths.h"
#include "platform.h"
#include "session_record.h"

struct FakeClock {
    time_t now = 0;
    long nanoseconds = 0; // the fraction of the second that `now` reads with
    int refusal = 0; // errno that every set fails with; 0 accepts them
    int reads = 0;
    std::vector<Instant> sets;
    FILE* log = nullptr; // the log to hand out in place of opening one
    // The note beside the log is the real one, but for these.
    NoteOpen noteOpen = noteOpened; // what every open of it gives instead, with `noteError`
    int noteError = 0;
    int noteReadError = 0;  // what every read of it fails with
    int noteWriteError = 0; // what every write of it fails with
    int noteOpens = 0;
    int paused = 0;                    // ms, in all
    std::string appendedUnderLock;     // added to binary_log as the note is locked
    long long noteWriteTakes = 0;      // seconds that each write of the note takes on the clock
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
    p.openNote = [](void* c, const char* path, NoteFile*& note, int& error) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        fake->noteOpens++;
        if (fake->noteOpen != noteOpened) {
            error = fake->noteError;
            return fake->noteOpen;
        }
        NoteOpen opened = realPlatform.openNote(realPlatform.context, path, note, error);
        if (opened == noteOpened && !fake->appendedUnderLock.empty()) {
            char* records = pathBeside(path, recordFileName);
            FILE* f = fopen(records, "ab");
            fwrite(fake->appendedUnderLock.data(), 1, fake->appendedUnderLock.size(), f);
            fclose(f);
            free(records);
        }
        return opened;
    };
    p.readNote = [](void* c, NoteFile* note, unsigned char*& bytes, size_t& length) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        if (fake->noteReadError)
            return fake->noteReadError;
        return realPlatform.readNote(realPlatform.context, note, bytes, length);
    };
    p.writeNote = [](void* c, NoteFile* note, const unsigned char* bytes, size_t length) {
        FakeClock* fake = static_cast<FakeClock*>(c);
        fake->now += fake->noteWriteTakes;
        if (fake->noteWriteError)
            return fake->noteWriteError;
        return realPlatform.writeNote(realPlatform.context, note, bytes, length);
    };
    p.closeNote = [](void*, NoteFile* note) { realPlatform.closeNote(realPlatform.context, note); };
    p.pause = [](void* c, int milliseconds) { static_cast<FakeClock*>(c)->paused += milliseconds; };
    p.context = &clock;
    return p;
}

#include <cstdlib>

// Date texts in tests are compared in UTC.
inline void useUtc() {
    setenv("TZ", "UTC0", 1);
    tzset();
}
