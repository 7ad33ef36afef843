// The terms of the label search: what it is asked to look for and to pass
// over, what it finds and what it goes on past, and the tests of the text
// that both of its searches in place make. The search (labels.h) is asked in
// these terms, and its searches in place (address_search.h,
// session_search.h) answer in them.
#pragma once

#include <cstdint>

#include "mailer_log.h"
#include "source.h"
#include "vectors.h"

// What the search stops at or goes on past. A phrase of the mailer's verdict
// is labelled by the verdict it says: the labels below verdictCount are the
// verdicts themselves, and no table translates one into the other.
enum Label {
    addressLabel = verdictCount, // "Address :"
    timeLabel,                   // "Time ", the first five characters of "Time :"
    mailerLabel,                 // "Mailer :"
    connectionLabel,             // a line with which the mailer begins a connection
    endOfLog,
};

// Which labels are looked for besides the address label, which always is.
enum Looking {
    addressesOnly,
    alsoTime,     // a session of the node waits for its time entry: the time
                  // label, and the mailer label before it
    alsoVerdicts, // a session of the node has its time: the verdict phrases
};

// The first characters of an address looked for, up to eight, as they lie in
// a word read from memory, for telling another node's address at a glance.
struct AddressStart {
    uint64_t bytes; // the characters, zero after them
    uint64_t mask;  // the bytes of the word they take; none for an address that matches nothing
};

// While only addresses are looked for, an address label followed by another
// node's address changes nothing, whether or not it counts, and is passed
// over without asking more: no session of the node has a time then that a
// later one of another node would void. Most often the address's first
// bytes tell; otherwise `names`, asked of the text that follows the label in
// the block, tells so. Where `laterWords` is set, a later word of the line
// that names the node makes a session of the node too: the first bytes of
// each word tell most often, and `names` is asked otherwise.
struct OtherNode {
    AddressStart one, two;
    bool laterWords;
    bool (*names)(const unsigned char* text, const unsigned char* end, const void* context);
    const void* context;
};

// What the labels that the search went on past said.
struct Passed {
    unsigned verdicts;     // a bit for each verdict that a phrase said
    bool ownMailer;        // a mailer label named this very mailer
    long long connections; // lines that began a connection, where they are watched for
};

// Whether a label stands at a place of a block: unknown where the block ends
// first, or where a carriage return may hide it.
enum InPlace { notThere, there, unknown };

// A place where a label may stand that counts: `label` between `start` and
// `after` when there, and where to read on byte by byte when unknown.
struct SessionHit {
    InPlace found;
    Label label;
    const unsigned char* start;
    const unsigned char* after;
};

// Each file that includes this has its copy of what follows, compiled for
// its instructions (vectors.h tells why).
namespace {

// The label of a phrase that says `verdict`, and the verdict of a phrase's
// label.
inline Label phraseLabel(Verdict verdict) { return static_cast<Label>(verdict); }
inline Verdict verdictOf(Label label) { return static_cast<Verdict>(label); }

// Whether the label is a phrase of the mailer's verdict: one of the labels
// before the address label's.
inline bool isPhrase(Label label) { return label < addressLabel; }

// The longest label that counts only as its line's first field label: a
// search that starts a label's length before a point finds every such label
// that holds it.
inline constexpr int longer(int a, int b) { return a > b ? a : b; }
inline constexpr int longestLabelLength =
    longer(addressLabelLength, longer(timeLabelLength, mailerLabelLength));

// A carriage return hides what follows it, but one right before a newline
// hides nothing: no label holds a newline. Marks the others among the bytes
// at p; `carriageReturn` and `newline` hold theirs in every byte.
template <class Bytes>
inline Bytes loneReturns(const unsigned char* p, Bytes carriageReturn, Bytes newline) {
    Bytes returns = load<Bytes>(p) == carriageReturn;
    Bytes newlines = load<Bytes>(p + 1) == newline;
    return returns & (returns ^ newlines);
}

template <class Bytes>
inline Bytes loneReturns(const unsigned char* p) {
    return loneReturns<Bytes>(p, Bytes{} + '\r', Bytes{} + '\n');
}

// Where a test byte by byte from p must begin to find, too, a label that
// starts before p and holds a carriage return at or after it: its characters
// before p are all the label's but its last. None starts before `first`.
inline const unsigned char* heldFrom(const unsigned char* p, const unsigned char* first) {
    return p - first > longestLabelLength - 1 ? p - (longestLabelLength - 1) : first;
}

} // namespace
