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

// The zone's offset through one day of stamps, as a scan last found it: the
// stamps of a log keep to one day for many sessions, and on most days the
// zone keeps one offset from 12 h before the day to 12 h after it. On such a
// day each stamp has one reading, and a remote's time of day, read as a
// local time, is as far from it as the two times of day are.
struct LocalDay {
    StampDays date;   // the last stamp's, and whether it exists
    bool calm;        // the zone keeps one offset from 12 h before the day to 12 h after it
    long long offset; // local time read as UTC, minus the instant, when calm
};

// Reads the entry from right after the time label: by the layout's columns
// first, and where they give no valid time, by the shapes that the mailer
// writes, EMSI's date and time or BinkP's RFC-822 date with its zone.
// `fromOwnMailer` says that the remote is this very mailer, whose BinkP time
// is UTC whatever zone it names. Where the local time is the next line's
// stamp's, a remote's time with no zone is read as a local time on the
// stamp's day, the day before or the day after, the one nearest the stamp's
// instant; of a stamp that the zone repeats, that is the reading in `window`,
// or else the earlier, for BinkP's too. `day` is the scan's. A bad entry
// leaves the log where the layout's blocks end.
TimeEntry readTimeEntry(Source& log, const LogLayout& layout, bool fromOwnMailer, LocalDay& day,
                        const Window& window, EntryTimes& times);

// The difference of two clocks that show hours, minutes and seconds: a few
// seconds across midnight are a few seconds, not almost a day.
int foldIntoDay(int diff);
