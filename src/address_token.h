// What an address label is followed by: the token that names the session's
// node, and with a window every word of the line, each compared with the
// node's addresses and the recorded one. Read in place where the block holds
// them, byte by byte across blocks otherwise; both end in the same
// comparison.
#pragma once

#include <cstddef>

#include "labels.h"
#include "local_stamp.h"
#include "source.h"

// An address a token is compared with, as the token is read: `alive` while
// the token so far still spells it.
struct Candidate {
    const char* address;
    size_t length;
    bool alive;
};

// The addresses a scan looks for: the node's, and where there is a window,
// the recorded one. With a window, every word of an address line is read.
struct Addresses {
    Candidate one, two, recorded;
    bool laterWords;
};

// The node named by `first`, or by `second`, which may be null, and the
// window's recorded address.
Addresses addressesOf(const char* first, const char* second, const Window& window);

// What tells the label search, at a glance or by asking, that an address
// label names another node: `addresses` must outlive it.
OtherNode otherNodeOf(const Addresses& addresses);

// What the words of an address line that counts name: the first word and
// the later ones, each split off by a space up to the line's end.
struct Listed {
    bool node;     // the first word is one of the node's addresses
    bool later;    // a later word is
    bool recorded; // a word is the recorded address
};

// Reads, from right after an address label, the separator and the token, or
// with a window every word of the line through its newline. The token is the
// text up to the first space or newline, or the end of the log. A label that
// ends its line has no words: its first word is read from the next line, and
// only that one, so that the rest of that line is searched as before.
Listed readAddresses(Source& log, const Addresses& addresses);

// What readAddresses reads where the block does not hold it on the label's
// line: byte by byte across blocks. Apart from readAddresses so that the
// reading in place, which is most of them, keeps a lean call.
Listed addressesAcrossBlocks(Source& log, const Addresses& addresses);
