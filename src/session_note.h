// Which sessions have set the clock from a folder: the file korvan.last
// beside the log and binary_log, the whole record of the mailer's session
// that last set it for each address. Nothing in the log or in binary_log
// tells a rerun of the post-processor, which a caller can start at will,
// from the first run after the session; the note does.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform.h"
#include "record_checks.h"
#include "session_record.h"

inline constexpr char noteFileName[] = "korvan.last";

// Whether `entry`, a record's recordSize bytes, is among the note's: equal
// to one of them in every byte. A note whose length is not a whole number of
// records holds none.
bool amongEntries(const unsigned char* note, size_t length, const unsigned char* entry);

// The note with `entry` in place of every entry of its address (bytes 0-7),
// at its end, written to `updated`, which has room for length + recordSize
// bytes; returns the updated note's length.
size_t withEntry(const unsigned char* note, size_t length, const unsigned char* entry,
                 unsigned char* updated);

enum NoteVerdict {
    sessionEntered, // the note holds the session, on the disk, and stays locked for the set
    noteFailed,     // it could not be opened, locked, read or written
    alreadyUsed,    // the session set the clock before, or tried to
    newerRecord,    // binary_log, read again under the lock, ends with another session of the node
};

struct NoteUse {
    NoteVerdict verdict;
    const char* reason; // for noteFailed: why, in the system's words where it has them
    NoteFile* held;     // for sessionEntered: the locked note, until releaseNote
};

// Enters the node's last record, that the checks allowed a step by, in the
// note beside the log at `logPath`, unless the note holds it already or
// the record is no longer the node's last in binary_log. Waits 2 s at most
// for another run that holds the note.
NoteUse enterSession(const char* logPath, const char* first, const char* second,
                     const Recorded& recorded, const Platform& platform);

// The line of a note that leaves the clock alone.
void printNoteRefusal(const NoteUse& use, FILE* out);

// Lets another run have the note, once the clock was set.
void releaseNote(const NoteUse& use, const Platform& platform);
