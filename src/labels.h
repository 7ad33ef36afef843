// Finds, in the session log, the next of the mailer's own labels that counts.
//
// The remote node's words (its station and sysop names, flags, mailer name,
// the password it presented) reach the log too, so a label counts only where
// the mailer puts it:
// - "Address :", "Time " and "Mailer :" when they are the first field label
//   of their line: nothing before them on the line is a space followed by a
//   colon;
// - a phrase of the mailer's verdict on a session at the start of a line's
//   text, right after the 23 characters of its stamp.
#pragma once

#include <cstdint>

#include "mailer_log.h"
#include "source.h"

enum Label {
    addressLabel,       // "Address :"
    timeLabel,          // "Time ", the first five characters of "Time :"
    mailerLabel,        // "Mailer :"
    authenticatedLabel, // a phrase that says the session's password was checked
    unprotectedLabel,   // a phrase that says the session had no password
    refusedLabel,       // a phrase that says the session was refused
    connectionLabel,    // a line with which the mailer begins a connection
    endOfLog,
};

// The label of a phrase that says `verdict`.
inline Label phraseLabel(Verdict verdict) {
    return verdict == passwordChecked ? authenticatedLabel
           : verdict == noPassword    ? unprotectedLabel
                                      : refusedLabel;
}

// Whether the label is a phrase of the mailer's verdict.
inline bool isPhrase(Label label) {
    return label == authenticatedLabel || label == unprotectedLabel || label == refusedLabel;
}

// What the phrase of a label says.
inline Verdict verdictOf(Label label) {
    return label == authenticatedLabel ? passwordChecked
           : label == unprotectedLabel ? noPassword
                                       : refusal;
}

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

// Reads on to the end of the next label that counts and returns which it is:
// the address or time label, or the end of the log. The mailer label and the
// phrases of the mailer's verdict are not returned: what they say is added to
// `passed`, and the search goes on past them. Where `connections` is set,
// the lines that begin a connection are counted in `passed` too, a character
// at a time: only a log's last minutes are read so.
Label nextLabel(Source& log, Looking looking, const OtherNode& other, Passed& passed,
                bool connections);
