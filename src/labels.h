// Finds, in the session log, the next of the mailer's own labels that counts.
//
// The remote node's words (its station and sysop names, flags, mailer name,
// the password it presented) reach the log too, so a label counts only where
// the mailer puts it:
// - "Address :", "Time " and "Mailer :" when they are the first field label
//   of their line: nothing before them on the line is a space followed by a
//   colon (source.h, firstField);
// - a phrase of the mailer's verdict at the start of a line's text, right
//   after the 23 characters of its stamp.
#pragma once

#include "search_terms.h"
#include "source.h"

// Reads on to the end of the next label that counts and returns which it is:
// the address or time label, or the end of the log. The mailer label and the
// phrases of the mailer's verdict are not returned: what they say is added to
// `passed`, and the search goes on past them. Where `connections` is set,
// the lines that begin a connection are counted in `passed` too, a character
// at a time: only a log's last minutes are read so.
Label nextLabel(Source& log, Looking looking, const OtherNode& other, Passed& passed,
                bool connections);
