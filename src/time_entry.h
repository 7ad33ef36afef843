// Reads the time entry that follows a session's time label: the remote's
// time, and the local time of the moment from the next line's stamp.
#pragma once

#include "local_stamp.h"
#include "mailer_log.h"
#include "source.h"

enum TimeEntry {
    cutOff,   // the log ended inside the entry
    badTime,  // the entry gives no time
    goodTime, // the entry gives `times`
};

struct EntryTimes {
    int hh1, mm1, ss1; // the remote time as the report shows it
    int hh2, mm2, ss2; // the local time
    int diff;          // remote minus local in seconds, folded into -43200..43200
    LineStamp next;    // the stamp of the line after the time label's, where read
};

// The zone's offset through one hour of local time, as a scan last found it:
// the stamps of a log keep to one hour for many sessions, and most hours keep
// one offset.
struct LocalHour {
    bool read;         // the hour below has been looked at
    int year, month, day, hour;
    bool steady;       // the zone keeps one offset all that hour
    long long offset;  // local time read as UTC, minus the instant, when steady
};

// Reads the entry from right after the time label: by the layout's columns
// first, and where they give no valid time, by the shapes that the mailer
// writes, EMSI's date and time or BinkP's RFC-822 date with its zone.
// `fromOwnMailer` says that the remote is this very mailer, whose BinkP time
// is UTC whatever zone it names; `hour` is the scan's, which the local time
// of a BinkP entry is found through, unless a reading of it lies in
// `window`. A bad entry leaves the log where the layout's blocks end.
TimeEntry readTimeEntry(Source& log, const LogLayout& layout, bool fromOwnMailer, LocalHour& hour,
                        const Window& window, EntryTimes& times);

// The difference of two clocks that show hours, minutes and seconds: a few
// seconds across midnight are a few seconds, not almost a day.
int foldIntoDay(int diff);
