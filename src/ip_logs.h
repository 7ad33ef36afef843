// The other logs of the folder of an IP line's log. The mailer gives each
// live TCP/IP session the log IP_<n>.LOG with the lowest n that no other
// live session holds, so the node's session may be in any of them, and the
// post-processor's command names only one. A post-processor runs after the
// node's sessions on every line, so the node's session may also be in a
// modem line's log, which lies in the same folder by default.
#pragma once

#include <cstddef>
#include <cstdio>

#include "local_stamp.h"
#include "mailer_log.h"
#include "platform.h"
#include "scanner.h"

// Whether a file name is IP_<n>.LOG: "IP_", one or more ASCII digits and
// ".LOG", its letters in any case.
bool isIpLogName(const char* name);

// Whether a file name may be another line's log: longer than ".LOG" and
// ending in it, its letters in any case, and not an IP line's.
bool isOtherLogName(const char* name);

// The order of IP log names: by the value of n at any length, then by their
// bytes.
int compareIpLogNames(const char* a, const char* b);

// What the other logs of the folder showed.
struct FolderLogs {
    bool listed;        // the folder could be listed
    int listError;      // the system's code where it could not
    char* unread;       // a line for each IP log that could not be read, or null
    char* otherLines;   // a line for each other line's log that shows the node in
                        // the window, or null
    int inWindow;       // IP logs that show the node in the window
    char* first;        // the first such IP log's name, as found in the folder
    ScanOutcome found;  // its scan's outcome
};

// Reads every log in the folder of the log at `path` but that one: the IP
// logs in their order, then the other lines' logs that begin as the
// mailer's logs do, in the byte order of their names; one at a time in
// `block`; prints nothing. Another line's log that cannot be read is left
// out.
FolderLogs readFolderLogs(const char* path, const char* first, const char* second,
                          const LogLayout& layout, const Window& window,
                          const Platform& platform, unsigned char* block, size_t blockSize);

// Frees what the logs' reading kept.
void release(FolderLogs& logs);
