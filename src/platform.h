// What the programs need from the operating system. Each system has its own
// file; nothing else in the programs differs between them. The programs use
// realPlatform; tests hand in a fake.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>

// A calendar time to the fraction of a second.
struct Instant {
    time_t seconds;   // since 1970-01-01 00:00:00 UTC
    long nanoseconds; // 0 to 999999999, past `seconds`
};

// The names of a folder's entries: the names and their list allocated, for
// the caller to free.
struct FolderEntries {
    char** names;
    size_t count;
};

struct Platform {
    Instant (*now)(void* context);                     // current calendar time
    int (*setClock)(void* context, Instant t);         // 0, or the system's code for a refusal
    FILE* (*openLog)(void* context, const char* path); // the log opened for reading, or null
    // Another file of the mailer's that the programs only read, opened for
    // reading without waiting: null for one that cannot be opened so or is
    // not a regular file, with the system's code in `error`.
    FILE* (*openReadOnly)(void* context, const char* path, int& error);
    // The entries of the folder that holds the file at `path` (the current
    // folder where `path` names none), without "." and "..". False where the
    // folder cannot be listed, or not to its end, with the system's code in
    // `error`.
    bool (*listFolderOf)(void* context, const char* path, FolderEntries& entries, int& error);
    void* context; // handed to each
};

extern const Platform realPlatform;

// How much of `path` names its folder: its text up to and including its
// last separator, as the system counts separators; 0 for none. No link is
// followed.
size_t folderLength(const char* path);

// Adds `name`, allocated, to the entries, which have room for `room`; false
// when memory runs out.
inline bool addEntry(FolderEntries& entries, size_t& room, char* name) {
    if (!name)
        return false;
    if (entries.count == room) {
        size_t more = room ? 2 * room : 64;
        char** grown = static_cast<char**>(realloc(entries.names, more * sizeof(char*)));
        if (!grown)
            return false;
        entries.names = grown;
        room = more;
    }
    entries.names[entries.count++] = name;
    return true;
}

// Whether two names of one folder's entries name the same entry, as the
// system compares names: byte for byte on POSIX, ignoring ASCII case on
// Windows.
bool sameEntryName(const char* a, const char* b);

// The system's own words for a code that setClock, openReadOnly or
// listFolderOf gave.
const char* errorText(int code);

// t as local time in `tm`; false when the system cannot tell it.
bool localTime(time_t t, struct tm& tm);

// The program's arguments as the rest of the program takes them: the text
// the system gave, in UTF-8 where the system has arguments of its own in
// UTF-16 (Windows).
char** programArguments(int argc, char** argv);

// Starts the report that goes to `out` and returns the stream to print it
// to; endReport ends it, and is false when any of it could not be written.
FILE* beginReport(FILE* out);
bool endReport(FILE* report, FILE* out);

// True when the report's stream wants UTF-8 text: a terminal that wants it,
// or a Windows console. Pipes and files get code page 437 whatever the locale.
bool isUtf8Terminal(FILE* report);

// An argument's text as the report shows it.
const char* shownText(const char* argument);
