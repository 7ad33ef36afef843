// The session log as a stream of DOS text: carriage returns are dropped, and
// Ctrl-Z bytes with nothing but more of them (and carriage returns) after them
// to the end of the file are DOS end-of-file padding, not text. A Ctrl-Z
// anywhere else is an ordinary character. Read in large blocks so that the
// scanner can skip ahead in place.
#pragma once

#include <cstddef>
#include <cstdio>

#include "mailer_log.h"

// What the text of a line holds before some point of it, carriage returns
// dropped.
struct LineState {
    bool field;  // a field label ended before: a space followed directly by a colon
    bool space;  // the last character was a space
    long column; // characters since the line began
};

// The characters that end a field label, the space and the colon right after
// it. Where one ends is told by firstField, and by the searches in place in
// vectors of these same characters.
inline constexpr unsigned char fieldSpace = ' ';
inline constexpr unsigned char fieldColon = ':';

struct Source {
    const unsigned char* start; // first byte of the current block
    const unsigned char* next;  // first unread byte of the current block
    const unsigned char* end;  // one past the last byte of the current block
    FILE* file;                // where further blocks come from; null when none do
    unsigned char* buffer;     // the file's blocks are read into this
    size_t capacity;           // size of buffer
    int readError;             // errno of a read that failed; 0 while none has
    // Ctrl-Z bytes held back from the end of what was read, until it is known
    // whether text follows them.
    size_t heldCtrlZ;
    // A block read after held Ctrl-Z bytes waits here until they are handed out.
    const unsigned char* parkedEnd; // null when no block waits
    size_t heldAfterParked;         // Ctrl-Z bytes held back from the parked block's end
    // The line as it stands before `lineAt`, a point of the current block that
    // only moves forward, so that each byte is looked at once however often
    // the scanner asks. A search that works out the line before a later
    // point of the block sets both.
    const unsigned char* lineAt;
    LineState line;
    // The rest of a block that waits while text already read is read again.
    const unsigned char* resumeNext;
    const unsigned char* resumeEnd; // null when no block waits so
    // The first characters of the line that goes on from the blocks before
    // into this one, carriage returns dropped: for reading its stamp.
    unsigned char head[stampCharacters];
    int headLength;
};

// The first characters of the line that `at`, a point of the current block,
// lies in, carriage returns dropped, up to `stampCharacters` of them as far as
// they come before `at`: how many.
int lineHeadBefore(const Source& src, const unsigned char* at, unsigned char head[stampCharacters]);

// The same where all `stampCharacters` of them come before `at`; false where
// fewer do.
bool lineHead(const Source& src, const unsigned char* at, unsigned char head[stampCharacters]);

// A log held in memory (tests, fuzzing).
Source memorySource(const void* data, size_t size);

// A log read from an open file into the caller's buffer.
Source fileSource(FILE* file, unsigned char* buffer, size_t capacity);

// Loads the next block; false at the end of the log or when a read fails.
bool refill(Source& src);

// The line as it stands before `at`, a point of the current block at or
// after any point asked for before in it.
const LineState& lineBefore(Source& src, const unsigned char* at);

// The colon of the first space followed by a colon in [from, to), which
// holds no carriage return; a colon at `from` counts where `spaceBefore`
// says a space stood before it. Null where there is none.
const unsigned char* firstField(bool spaceBefore, const unsigned char* from, const unsigned char* to);

// The line `line` after the text [from, to), carriage returns dropped.
LineState followedBy(LineState line, const unsigned char* from, const unsigned char* to);

// The rest of the line at a point of the block, where the block holds it
// whole through its newline with no carriage return but one right before it.
struct LineInPlace {
    const unsigned char* end;     // of its text, before that carriage return
    const unsigned char* newline;
    // The colon of the first field label that ends on it where none ended
    // before it; `end` where there is none.
    const unsigned char* field;
};

// The rest of the line at src.next, `before` being the line before it; false
// where the block does not hold it so.
bool lineInPlace(const Source& src, const LineState& before, LineInPlace& rest);

// Hands out `length` characters of text already read once more, before the
// rest of the log; `before` is the line as it stood before them, and `head`
// the first `headLength` characters of that line before them, up to
// stampCharacters. At most maxReadAgain characters, and none of them a
// carriage return.
inline constexpr size_t maxReadAgain = 256;
void readAgain(Source& src, const unsigned char* text, size_t length, LineState before,
               const unsigned char* head, int headLength);

// The end of the run of text at src.next that holds no carriage return and
// lies in the current block, after loading the next block where it is read
// through: null at the end of the log.
const unsigned char* textRun(Source& src);

// Reads `text` when the log goes on with it; otherwise reads at most the part
// of it that the log goes on with, and none of what differs.
bool readIfNext(Source& src, const char* text);
