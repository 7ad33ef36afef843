#include "session_note.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "paths.h"

// The bytes of an entry that name its address.
static const size_t addressBytes = 8;

// The wait for another run's lock is counted in tries, not timed: the
// clocks of the tests stand still, and the pauses between the tries add up
// to less than 2 s.
static const int lockPause = 50;               // ms between tries
static const int lockTries = 2000 / lockPause; // so 39 pauses, 1950 ms

bool amongEntries(const unsigned char* note, size_t length, const unsigned char* entry) {
    if (length % recordSize != 0)
        return false;
    for (size_t at = 0; at < length; at += recordSize)
        if (memcmp(note + at, entry, recordSize) == 0)
            return true;
    return false;
}

size_t withEntry(const unsigned char* note, size_t length, const unsigned char* entry,
                 unsigned char* updated) {
    size_t kept = 0;
    if (length % recordSize == 0) {
        for (size_t at = 0; at < length; at += recordSize) {
            if (memcmp(note + at, entry, addressBytes) == 0)
                continue;
            memcpy(updated + kept, note + at, recordSize);
            kept += recordSize;
        }
    }
    memcpy(updated + kept, entry, recordSize);
    return kept + recordSize;
}

static NoteOpen openWaiting(const char* path, const Platform& platform, NoteFile*& note,
                            int& error) {
    for (int tried = 1;; tried++) {
        NoteOpen opened = platform.openNote(platform.context, path, note, error);
        if (opened != noteBusy || tried == lockTries)
            return opened;
        platform.pause(platform.context, lockPause);
    }
}

// Whether binary_log still ends the node's sessions with `entry`: a run that
// took long must not put an older session over a newer one. One that cannot
// be read now cannot tell.
static bool stillLastRecord(const char* logPath, const char* first, const char* second,
                            const unsigned char* entry, const Platform& platform) {
    Recorded again = recordOfNode(logPath, first, second, platform);
    if (again.search != recordFound)
        return false;
    unsigned char bytes[recordSize];
    encodeRecord(again.record, bytes);
    return memcmp(bytes, entry, recordSize) == 0;
}

static NoteUse failed(const char* reason) { return {noteFailed, reason, nullptr}; }

// What the note's bytes say of the session, and the note written with it
// where they allow the step.
static NoteUse enterInto(NoteFile* note, const unsigned char* entry, const char* logPath,
                         const char* first, const char* second, const Platform& platform) {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    int error = platform.readNote(platform.context, note, bytes, length);
    if (error != 0)
        return failed(errorText(error));
    NoteUse use = {sessionEntered, nullptr, note};
    unsigned char* updated = nullptr;
    if (amongEntries(bytes, length, entry))
        use.verdict = alreadyUsed;
    else if (!stillLastRecord(logPath, first, second, entry, platform))
        use.verdict = newerRecord;
    else if (!(updated = static_cast<unsigned char*>(malloc(length + recordSize))))
        use = failed(strerror(ENOMEM));
    else if ((error = platform.writeNote(platform.context, note, updated,
                                         withEntry(bytes, length, entry, updated))) != 0)
        use = failed(errorText(error));
    free(updated);
    free(bytes);
    return use;
}

NoteUse enterSession(const char* logPath, const char* first, const char* second,
                     const Recorded& recorded, const Platform& platform) {
    char* path = pathBeside(logPath, noteFileName);
    if (!path)
        return failed(strerror(ENOMEM));
    NoteFile* note = nullptr;
    int error = 0;
    NoteOpen opened = openWaiting(path, platform, note, error);
    free(path);
    if (opened == noteIrregular)
        return failed("not a regular file");
    if (opened != noteOpened)
        return failed(errorText(error));
    unsigned char entry[recordSize];
    encodeRecord(recorded.record, entry);
    NoteUse use = enterInto(note, entry, logPath, first, second, platform);
    if (use.verdict != sessionEntered)
        platform.closeNote(platform.context, note);
    return use;
}

void printNoteRefusal(const NoteUse& use, FILE* out) {
    switch (use.verdict) {
    case sessionEntered:
        break;
    case noteFailed: {
        // Windows ends its texts with a period; the line goes on after it.
        size_t length = strlen(use.reason);
        if (length > 0 && use.reason[length - 1] == '.')
            length--;
        fprintf(out, "* korvan.last could not be written: %.*s, clock left alone\n",
                static_cast<int>(length), use.reason);
        break;
    }
    case alreadyUsed:
        fprintf(out, "* The clock was already set from this session, clock left alone\n");
        break;
    case newerRecord:
        fprintf(out, "* The mailer recorded another session of the node meanwhile, clock left alone\n");
        break;
    }
}

void releaseNote(const NoteUse& use, const Platform& platform) {
    if (use.held)
        platform.closeNote(platform.context, use.held);
}
