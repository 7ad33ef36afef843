// Finds, in the session log, the next of the mailer's own labels that counts.
//
// The remote node's words (its station and sysop names, flags, mailer name,
// the password it presented) reach the log too, so a label counts only where
// the mailer puts it:
// - "Address :" and "Time " when they are the first field label of their
//   line: nothing before them on the line is a space followed by a colon;
// - a verdict of acceptance, "Password-protected session", "Encrypted (" or
//   "Non-password session", at the start of a line's text, right after the
//   23 characters of its stamp.
#pragma once

#include "source.h"

enum Label {
    addressLabel, // "Address :"
    timeLabel,    // "Time ", the first five characters of "Time :"
    verdictLabel, // the mailer accepted the session
    endOfLog,
};

// Which labels are looked for besides the address label, which always is.
enum Looking {
    addressesOnly,
    alsoTime,    // an entry of the node waits for its time entry
    alsoVerdict, // an entry of the node waits for the mailer's verdict
};

// While only addresses are looked for, an address label followed by another
// node's address changes nothing, whether or not it counts: asked of the text
// that follows an address label in the block, `names` tells so, and the label
// is passed over without asking more.
struct OtherNode {
    bool (*names)(const unsigned char* text, const unsigned char* end, const void* context);
    const void* context;
};

// Reads on to the end of the next label that counts and returns which it is.
Label nextLabel(Source& log, Looking looking, const OtherNode& other);

// The column of a line at which the text after its stamp begins.
inline constexpr long verdictColumn = 23;
