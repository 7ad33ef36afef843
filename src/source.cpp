#include "source.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

static const unsigned char ctrlZ = 26;

// Where the run of Ctrl-Z bytes and carriage returns that ends [from, to)
// begins, and how many Ctrl-Z bytes it holds.
static const unsigned char* paddingStart(const unsigned char* from, const unsigned char* to,
                                         size_t& ctrlZs) {
    ctrlZs = 0;
    while (to > from && (to[-1] == ctrlZ || to[-1] == '\r')) {
        to--;
        ctrlZs += *to == ctrlZ;
    }
    return to;
}

static void startBlock(Source& src, const unsigned char* from, const unsigned char* to) {
    src.start = src.next = src.lineAt = from;
    src.end = to;
}

Source memorySource(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Source src = {};
    size_t ctrlZs;
    const unsigned char* padding = paddingStart(bytes, bytes + size, ctrlZs);
    startBlock(src, bytes, ctrlZs ? padding : bytes + size);
    return src;
}

Source fileSource(FILE* file, unsigned char* buffer, size_t capacity) {
    Source src = {};
    src.file = file;
    src.buffer = buffer;
    src.capacity = capacity;
    startBlock(src, buffer, buffer);
    return src;
}

const unsigned char* firstField(bool spaceBefore, const unsigned char* from, const unsigned char* to) {
    for (const unsigned char* c = from; c < to; c++) {
        c = static_cast<const unsigned char*>(memchr(c, fieldColon, static_cast<size_t>(to - c)));
        if (!c)
            return nullptr;
        if (c == from ? spaceBefore : c[-1] == fieldSpace)
            return c;
    }
    return nullptr;
}

LineState followedBy(LineState line, const unsigned char* from, const unsigned char* to) {
    // Only the text after the last newline belongs to the line.
    for (const unsigned char* p = to; p > from; p--) {
        if (p[-1] == '\n') {
            from = p;
            line = {false, false, 0};
            break;
        }
    }
    // The runs between carriage returns, which are dropped, one at a time:
    // most often the whole text is one.
    while (from < to) {
        const unsigned char* cr =
            static_cast<const unsigned char*>(memchr(from, '\r', static_cast<size_t>(to - from)));
        const unsigned char* stop = cr ? cr : to;
        if (stop > from) {
            line.field = line.field || firstField(line.space, from, stop) != nullptr;
            line.space = stop[-1] == fieldSpace;
            line.column += stop - from;
        }
        from = cr ? cr + 1 : to;
    }
    return line;
}

bool lineInPlace(const Source& src, const LineState& before, LineInPlace& rest) {
    const unsigned char* p = src.next;
    const unsigned char* newline =
        static_cast<const unsigned char*>(memchr(p, '\n', static_cast<size_t>(src.end - p)));
    if (!newline)
        return false;
    const unsigned char* end = newline > p && newline[-1] == '\r' ? newline - 1 : newline;
    if (memchr(p, '\r', static_cast<size_t>(end - p)))
        return false;
    const unsigned char* colon = before.field ? nullptr : firstField(before.space, p, end);
    rest = {end, newline, colon ? colon : end};
    return true;
}

// Brings src.line from src.lineAt forward to `to`.
static void followLine(Source& src, const unsigned char* to) {
    src.line = followedBy(src.line, src.lineAt, to);
    src.lineAt = to;
}

const LineState& lineBefore(Source& src, const unsigned char* at) {
    followLine(src, at);
    return src.line;
}

// The line's first characters from `from` on, carriage returns dropped,
// after the `kept` already in `head`; how many it holds then.
static int headFrom(unsigned char* head, int kept, const unsigned char* from, const unsigned char* to) {
    size_t wanted = static_cast<size_t>(stampCharacters - kept);
    if (static_cast<size_t>(to - from) >= wanted && !memchr(from, '\r', wanted)) {
        memcpy(head + kept, from, wanted);
        return stampCharacters;
    }
    for (const unsigned char* p = from; p < to && kept < stampCharacters; p++)
        if (*p != '\r')
            head[kept++] = *p;
    return kept;
}

// The start of the line that holds `at` within [from, at), or null where it
// began before `from`: eight bytes at a time, since it is asked at every
// address label of the node's sessions.
static const unsigned char* lineStartIn(const unsigned char* from, const unsigned char* at) {
    const uint64_t ones = 0x0101010101010101u;
    const unsigned char* p = at;
    while (p - from >= 8) {
        uint64_t word;
        memcpy(&word, p - 8, sizeof word);
        uint64_t x = word ^ (ones * '\n');
        // Some byte of these eight is a newline: the bytes tell which.
        if (((x - ones) & ~x & (ones * 0x80)) != 0)
            break;
        p -= 8;
    }
    for (; p > from; p--)
        if (p[-1] == '\n')
            return p;
    return nullptr;
}

// Before the block is left: the first characters of the line that goes on
// after it.
static void carryHead(Source& src) {
    const unsigned char* line = lineStartIn(src.start, src.end);
    if (line) {
        src.headLength = 0;
    } else {
        line = src.start;
    }
    src.headLength = headFrom(src.head, src.headLength, line, src.end);
}

int lineHeadBefore(const Source& src, const unsigned char* at,
                   unsigned char head[stampCharacters]) {
    const unsigned char* line = lineStartIn(src.start, at);
    int kept = 0;
    if (!line) {
        memcpy(head, src.head, static_cast<size_t>(src.headLength));
        kept = src.headLength;
        line = src.start;
    }
    return headFrom(head, kept, line, at);
}

bool lineHead(const Source& src, const unsigned char* at, unsigned char head[stampCharacters]) {
    return lineHeadBefore(src, at, head) == stampCharacters;
}

// The next character of the text, left unread, or -1 at the end of the log.
static int peekChar(Source& src) {
    for (;;) {
        if (src.next == src.end && !refill(src))
            return -1;
        if (*src.next != '\r')
            return *src.next;
        src.next++;
    }
}

const unsigned char* textRun(Source& src) {
    if (peekChar(src) < 0)
        return nullptr;
    const unsigned char* cr = static_cast<const unsigned char*>(
        memchr(src.next, '\r', static_cast<size_t>(src.end - src.next)));
    return cr ? cr : src.end;
}

bool readIfNext(Source& src, const char* text) {
    for (; *text; text++) {
        if (peekChar(src) != static_cast<unsigned char>(*text))
            return false;
        src.next++;
    }
    return true;
}

// Hands out up to a block of held Ctrl-Z bytes, which text was found to follow.
static void handOutCtrlZ(Source& src) {
    static unsigned char ctrlZs[4096];
    size_t n = src.heldCtrlZ < sizeof ctrlZs ? src.heldCtrlZ : sizeof ctrlZs;
    memset(ctrlZs, ctrlZ, n);
    src.heldCtrlZ -= n;
    startBlock(src, ctrlZs, ctrlZs + n);
}

void readAgain(Source& src, const unsigned char* text, size_t length, LineState before,
               const unsigned char* head, int headLength) {
    static unsigned char again[2 * maxReadAgain];
    unsigned char joined[sizeof again];
    memcpy(joined, text, length);
    if (src.resumeEnd) {
        // Already reading text again: the rest of it follows. (The scanner
        // never reads text again from inside text it reads again; the bound
        // only keeps the buffer whole.)
        size_t rest = src.end - src.next;
        if (rest > sizeof joined - length)
            rest = sizeof joined - length;
        memcpy(joined + length, src.next, rest);
        length += rest;
    } else {
        src.resumeNext = src.next;
        src.resumeEnd = src.end;
    }
    memcpy(again, joined, length);
    startBlock(src, again, again + length);
    src.line = before;
    // The text starts inside a line whose first characters were read before.
    src.headLength = headLength;
    if (headLength > 0)
        memcpy(src.head, head, static_cast<size_t>(headLength));
}

bool refill(Source& src) {
    for (;;) {
        // A line that goes on in the next block takes what it held along.
        followLine(src, src.end);
        carryHead(src);
        if (src.resumeEnd) {
            const unsigned char* next = src.resumeNext;
            const unsigned char* end = src.resumeEnd;
            src.resumeEnd = nullptr;
            if (next < end) {
                startBlock(src, next, end);
                return true;
            }
        }
        if (src.parkedEnd) {
            if (src.heldCtrlZ > 0) {
                handOutCtrlZ(src);
                return true;
            }
            startBlock(src, src.buffer, src.parkedEnd);
            src.parkedEnd = nullptr;
            src.heldCtrlZ = src.heldAfterParked;
            return true;
        }
        if (!src.file)
            break; // Ctrl-Z bytes still held are the file's padding
        size_t got = fread(src.buffer, 1, src.capacity, src.file);
        if (got < src.capacity && ferror(src.file)) {
            src.readError = errno != 0 ? errno : EIO;
            src.file = nullptr;
        } else if (got == 0) {
            src.file = nullptr;
        }
        const unsigned char* read = src.buffer + got;
        size_t ctrlZs;
        const unsigned char* padding = paddingStart(src.buffer, read, ctrlZs);
        if (padding == src.buffer) {
            // Nothing but padding so far: text may still follow it.
            src.heldCtrlZ += ctrlZs;
            startBlock(src, src.buffer, src.buffer);
            continue;
        }
        const unsigned char* text = ctrlZs ? padding : read;
        if (src.heldCtrlZ > 0) {
            // Text follows the held Ctrl-Z bytes: they come first.
            src.parkedEnd = text;
            src.heldAfterParked = ctrlZs;
            handOutCtrlZ(src);
            return true;
        }
        startBlock(src, src.buffer, text);
        src.heldCtrlZ = ctrlZs;
        return true;
    }
    startBlock(src, src.end, src.end);
    return false;
}
