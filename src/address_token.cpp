#include "address_token.h"

#include <cstring>

#include "vectors.h"

// An empty address is present but names no node: it matches nothing, not
// even an address entry that gives no address.
static Candidate candidate(const char* address) {
    bool named = address != nullptr && address[0] != '\0';
    return {address, named ? strlen(address) : 0, named};
}

// What ends a token, carriage returns dropped.
static bool endsToken(int c) { return c == ' ' || c == '\n'; }

// Compares `count` more bytes of a token, from its `at`-th on, with the
// address.
static void follow(Candidate& can, size_t at, const unsigned char* bytes, size_t count) {
    can.alive = can.alive && at + count <= can.length && memcmp(can.address + at, bytes, count) == 0;
}

// Whether a token is the address, its first `at` bytes followed in `can`
// already and `last` its last `count`: the one comparison of a token with an
// address, whether it was read in place (`at` 0) or byte by byte.
static bool spells(const Candidate& can, size_t at, const unsigned char* last, size_t count) {
    return can.alive && at + count == can.length && memcmp(can.address + at, last, count) == 0;
}

// Whether the token is one of the node's addresses: the same for a token
// read in place and one read byte by byte.
static bool namesNode(const Candidate& one, const Candidate& two, size_t at,
                      const unsigned char* last, size_t count) {
    return spells(one, at, last, count) || spells(two, at, last, count);
}

// The first space, newline or carriage return at or after p, or end.
static const unsigned char* tokenEnd(const unsigned char* p, const unsigned char* end) {
    // An address fits in sixteen bytes; test them at once.
    if (end - p >= 16) {
        bytes16 here = load<bytes16>(p);
        int hit = firstHit((bytes16)((here == ' ') | (here == '\n') | (here == '\r')));
        if (hit < 16)
            return p + hit;
        p += 16;
    }
    while (p < end && !endsToken(*p) && *p != '\r')
        p++;
    return p;
}

enum TokenInPlace { otherToken, nodeToken, unread };

// The separator after the address label at p, then the address token: the
// text up to the first space or newline, or the end of the log. Most often
// they and the token's end lie in the block, on the label's line, with no
// carriage return among them: they are then compared in place, and `next` is
// where they end. Otherwise it is unread.
static TokenInPlace tokenAt(const unsigned char* p, const unsigned char* end, const Addresses& a,
                            const unsigned char*& next) {
    if (p == end || *p == '\r' || *p == '\n')
        return unread;
    const unsigned char* token = p + 1;
    const unsigned char* stop = tokenEnd(token, end);
    const unsigned char* terminator = stop;
    if (terminator < end && *terminator == '\r') // a CRLF line end
        terminator++;
    if (terminator == end || !endsToken(*terminator))
        return unread;
    next = terminator + 1;
    return namesNode(a.one, a.two, 0, token, stop - token) ? nodeToken : otherToken;
}

static void noteWord(Listed& listed, bool first, bool node, bool recorded) {
    if (first)
        listed.node = node;
    else
        listed.later = listed.later || node;
    listed.recorded = listed.recorded || recorded;
}

// The words of a line read in place, and where the reading ends: null
// where nothing is read.
struct WordsRead {
    Listed listed;
    const unsigned char* next;
};

// The separator after the address label at p, then the line's words, in
// place: where the line lies in the block up to its newline, with no
// carriage return but the one before it. `next` is then past the newline.
static WordsRead wordsAt(const unsigned char* p, const unsigned char* end, const Addresses& a) {
    WordsRead read = {{false, false, false}, nullptr};
    if (p == end || *p == '\r' || *p == '\n')
        return read;
    const unsigned char* newline =
        static_cast<const unsigned char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!newline)
        return read;
    // After the separator, which is neither a newline nor a carriage return.
    const unsigned char* lineEnd = newline[-1] == '\r' ? newline - 1 : newline;
    if (memchr(p, '\r', static_cast<size_t>(lineEnd - p)))
        return read;
    bool first = true;
    for (const unsigned char* word = p + 1;; first = false) {
        const unsigned char* space = static_cast<const unsigned char*>(
            memchr(word, ' ', static_cast<size_t>(lineEnd - word)));
        const unsigned char* stop = space ? space : lineEnd;
        size_t length = stop - word;
        noteWord(read.listed, first, namesNode(a.one, a.two, 0, word, length),
                 spells(a.recorded, 0, word, length));
        if (!space)
            break;
        word = space + 1;
    }
    read.next = newline + 1;
    return read;
}

// Whether the address label at `text` is passed over: its first word names
// another node, and with a window, no later word names the node.
static bool namesOtherNode(const unsigned char* text, const unsigned char* end, const void* context) {
    const Addresses* addresses = static_cast<const Addresses*>(context);
    const unsigned char* next;
    if (!addresses->laterWords)
        return tokenAt(text, end, *addresses, next) == otherToken;
    WordsRead words = wordsAt(text, end, *addresses);
    return words.next && !words.listed.node && !words.listed.later;
}

// The first characters of the address `can` looks for.
static AddressStart startOf(const Candidate& can) {
    AddressStart start = {0, 0};
    if (!can.alive)
        return start;
    size_t length = can.length < sizeof start.bytes ? can.length : sizeof start.bytes;
    unsigned char taken[sizeof start.mask] = {};
    memset(taken, 0xFF, length);
    memcpy(&start.bytes, can.address, length);
    memcpy(&start.mask, taken, sizeof start.mask);
    return start;
}

// A token read byte by byte, across blocks, compared with the addresses a
// run at a time as it is read, so that a long token costs no memory.
struct TokenRead {
    Candidate one, two, recorded;
    unsigned char run[16];
    size_t at, count; // bytes compared already, and bytes in `run`
};

static TokenRead tokenOf(const Addresses& a) { return {a.one, a.two, a.recorded, {}, 0, 0}; }

static void takeByte(TokenRead& token, unsigned char c) {
    if (token.count == sizeof token.run) {
        follow(token.one, token.at, token.run, token.count);
        follow(token.two, token.at, token.run, token.count);
        follow(token.recorded, token.at, token.run, token.count);
        token.at += token.count;
        token.count = 0;
    }
    token.run[token.count++] = c;
}

static void noteToken(Listed& listed, bool first, const TokenRead& token) {
    noteWord(listed, first,
             namesNode(token.one, token.two, token.at, token.run, token.count),
             spells(token.recorded, token.at, token.run, token.count));
}

Addresses addressesOf(const char* first, const char* second, const Window& window) {
    return {candidate(first), candidate(second),
            candidate(window.present ? window.recorded : nullptr), window.present};
}

OtherNode otherNodeOf(const Addresses& addresses) {
    return {startOf(addresses.one), startOf(addresses.two), addresses.laterWords, namesOtherNode,
            &addresses};
}

// A run of the text at a time.
Listed addressesAcrossBlocks(Source& log, const Addresses& addresses) {
    Listed listed = {false, false, false};
    int separator = -1; // until it is read
    bool first = true;
    TokenRead token = tokenOf(addresses);
    for (const unsigned char* end = log.next;;) {
        while (log.next < end) {
            int c = *log.next++;
            if (separator < 0) {
                separator = c;
                continue;
            }
            if (!endsToken(c)) {
                takeByte(token, static_cast<unsigned char>(c));
                continue;
            }
            // Every word up to the newline; after a label that ends its
            // line, the next line's first word alone; without a window, the
            // token alone.
            noteToken(listed, first, token);
            if (c == '\n' || separator == '\n' || !addresses.laterWords)
                return listed;
            first = false;
            token = tokenOf(addresses);
        }
        end = textRun(log);
        if (!end) {
            if (separator >= 0)
                noteToken(listed, first, token);
            return listed;
        }
    }
}

Listed readAddresses(Source& log, const Addresses& addresses) {
    // In place where the block holds what is read on the label's line, with
    // no carriage return but one right before its newline.
    if (addresses.laterWords) {
        WordsRead words = wordsAt(log.next, log.end, addresses);
        if (words.next) {
            log.next = words.next;
            return words.listed;
        }
    } else {
        TokenInPlace token = tokenAt(log.next, log.end, addresses, log.next);
        if (token != unread)
            return {token == nodeToken, false, false};
    }
    return addressesAcrossBlocks(log, addresses);
}
