// What the mailer writes in its session log: the labels of a session's data
// lines, the stamp that starts every line, the phrases of its verdict on a
// session, and the shapes of the remote's time. Every reader of the log takes
// these from here; this file includes nothing.
//
// A line as the mailer writes it, each label right-aligned in ten columns:
//
//     = 22-Dec-2026 14:31:42    Address : 2:5020/1 2:5020/1.1
//     : 22-Dec-2026 14:31:42     Mailer : binkd/1.1a-115/Linux binkp/1.1
//     = 22-Dec-2026 14:31:42       Time : Tue, 22 Dec 2026 14:31:52 +0300
//       22-Dec-2026 14:31:42 Password-protected session (auth=CRAM-MD5)
#pragma once

// The characters of a text, its closing zero not counted.
template <int size>
constexpr int lengthOf(const char (&)[size]) {
    return size - 1;
}

// The label of an address entry; the header line shows it too.
inline constexpr char str1[] = "Address :";
inline constexpr int addressLabelLength = lengthOf(str1);

// Only the first five characters of "Time :" are looked for.
inline constexpr char str2[] = "Time ";
inline constexpr int timeLabelLength = lengthOf(str2);

// The label of the remote's mailer, and what follows it where that mailer is
// this very one: the separator, then how it names itself. Its BinkP time is
// UTC, whatever zone it appends.
inline constexpr char mailerLabelText[] = "Mailer :";
inline constexpr int mailerLabelLength = lengthOf(mailerLabelText);
inline constexpr char ownMailer[] = " Argus/";

// A date as the stamp and EMSI's time write it, "22-Dec-2026": the day, the
// month's English name and the year, each field after the first right after
// a dash.
inline constexpr int dateDayAt = 0;
inline constexpr int dateMonthAt = 3;
inline constexpr int dateYearAt = 7;
inline constexpr int dateLength = 11;
inline constexpr char dateSeparator = '-';

// A time of day as the stamp and both shapes of the remote's time write it,
// "14:31:42", each field after the first right after a colon: the hour 0 to
// 23, the minute and the second 0 to 59; no leap second.
inline constexpr int clockHourAt = 0;
inline constexpr int clockMinuteAt = 3;
inline constexpr int clockSecondAt = 6;
inline constexpr int clockLength = 8;
inline constexpr char clockSeparator = ':';
inline constexpr int lastHour = 23;
inline constexpr int lastMinute = 59;
inline constexpr int lastSecond = 59;

// The stamp that starts every line, "= 22-Dec-2026 14:31:42 ": a tag, the
// local date at column 2 and the local time at column 14, each right after a
// space. The line's own text starts at column 23, after a space too.
inline constexpr int stampDateAt = 2;
inline constexpr int stampTimeAt = stampDateAt + dateLength + 1;
inline constexpr char stampSeparator = ' ';
// The stamp's characters up to the end of its time.
inline constexpr int stampCharacters = stampTimeAt + clockLength;
inline constexpr int stampLength = stampCharacters + 1;

// What a phrase at the start of a line's text says of the session.
enum Verdict {
    passwordChecked, // the session's password was checked
    noPassword,      // the mailer took the session without a password
    refusal,         // the mailer refused the session, or the remote gave up on it
    verdictCount,    // how many there are
};

struct Phrase {
    const char* text; // the phrase's start; no phrase's start is another's
    int length;       // of the text
    Verdict verdict;
};

template <int size>
constexpr Phrase phrase(const char (&text)[size], Verdict verdict) {
    return {text, lengthOf(text), verdict};
}

inline constexpr Phrase phrases[] = {
    phrase("Password-protected session", passwordChecked),
    phrase("Encrypted (", passwordChecked),
    phrase("Non-password session", noPassword),
    phrase("Remote presented ", refusal),
    phrase("Remote reported password failure", refusal),
    phrase("Incoming non-password sessions are forbidden", refusal),
    phrase("Incoming sessions with unlisted nodes are forbidden", refusal),
    phrase("Password security violation", refusal),
    phrase("Password failure?", refusal),
    phrase("Unauthorized AKA", refusal),
    phrase("Session aborted", refusal), // ends every session that did not complete
    phrase("Err: ", refusal),           // the remote's own word that it gave up
};
inline constexpr int phraseCount = sizeof phrases / sizeof phrases[0];

// The mailer's own lines that begin a call or a TCP connection, at the start
// of a line's text, before any byte of the remote's.
inline constexpr const char* connectionStarts[] = {"CONNECT ", "Using log file "};

// English names, as both time shapes and the stamp write them, and the
// report's dates.
inline constexpr char monthNames[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr char weekdayNames[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Where the fields of a time entry lie, for the layouts that read the
// remote's time at fixed columns. Columns count from the T of the time label;
// a newline counts as one column, a carriage return as none.
struct LogLayout {
    int timeSkip;          // characters skipped after the time label
    int firstBlockLength;  // characters read as the first block
    int remoteHourAt;      // tens digit of the remote hour in the first block
    int remoteMinuteAt;    // tens digit of the remote minute in the first block
    int remoteSecondAt;    // tens digit of the remote second in the first block
    int secondBlockLength; // characters read as the second block, right after the first
    int localHourAt;       // tens digit of the local hour in the second block
    int localMinuteAt;     // tens digit of the local minute in the second block
    int localSecondAt;     // tens digit of the local second in the second block
};

// The modem line's log: "Time : " then 12 characters, hh:mm:ss, a newline,
// 14 characters and hh:mm:ss.
inline constexpr LogLayout lineLayout = {2, 21, 12, 15, 18, 22, 14, 17, 20};

// The IP line's log: the same entry one column further left.
inline constexpr LogLayout ipLayout = {1, 20, 12, 15, 18, 23, 15, 18, 21};
