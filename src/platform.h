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

// The note of the sessions that set the clock, as each system holds it open.
struct NoteFile;

// How an open of the note went.
enum NoteOpen {
    noteOpened,     // a regular file of one name, created where it was missing, held by this run alone
    noteIrregular,  // a link, a file of several names, a folder, a pipe or a device: not opened
    noteBusy,       // another run holds it: worth another try
    noteOpenFailed, // the system's code says why
};

struct Platform {
    Instant (*now)(void* context);                     // current calendar time
    int (*setClock)(void* context, Instant t);         // 0, or the system's code for a refusal
    // The log opened for reading, or null: a regular file, or on POSIX a
    // pipe too, never anything else (on Linux, anything else is not even
    // opened).
    FILE* (*openLog)(void* context, const char* path);
    // Another file of the mailer's that the programs only read, opened for
    // reading without waiting: null for one that cannot be opened so, with
    // the system's code in `error`, or that is not a regular file, with 0
    // there (on Linux, such a file is not even opened).
    FILE* (*openReadOnly)(void* context, const char* path, int& error);
    // The entries of the folder that holds the file at `path` (the current
    // folder where `path` names none), without "." and "..". False where the
    // folder cannot be listed, or not to its end, with the system's code in
    // `error`.
    bool (*listFolderOf)(void* context, const char* path, FolderEntries& entries, int& error);
    // The note at `path`, opened for reading and writing with no link
    // followed, and locked for this run alone; one try, never waiting. The
    // system's code in `error` for noteBusy and noteOpenFailed.
    NoteOpen (*openNote)(void* context, const char* path, NoteFile*& note, int& error);
    // All of the note's bytes, allocated for the caller to free: 0, or the
    // system's code.
    int (*readNote)(void* context, NoteFile* note, unsigned char*& bytes, size_t& length);
    // The note's bytes replaced by `bytes`, written over the old ones from the
    // start, cut to their length, then through to the disk: 0, or the
    // system's code.
    int (*writeNote)(void* context, NoteFile* note, const unsigned char* bytes, size_t length);
    void (*closeNote)(void* context, NoteFile* note); // and lets go of its lock
    void (*pause)(void* context, int milliseconds);   // between tries of a busy note
    void* context; // handed to each
};

extern const Platform realPlatform;

// The size in bytes of a file opened by openReadOnly, however large it is;
// false where it cannot be told.
bool fileSize(FILE* file, long long& size);

// Reads the `length` bytes at `offset` of such a file into `bytes`; false
// where not all of them could be read.
bool readAt(FILE* file, long long offset, unsigned char* bytes, size_t length);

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

// The system's own words for a code that setClock, openReadOnly,
// listFolderOf or one of the note's calls gave. A code is of one kind: an
// errno on POSIX; on Windows a Win32 error, or a C runtime's errno where only
// the runtime failed, each shown in the words of the part that gave it.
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
