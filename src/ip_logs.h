// The other IP lines' logs in the folder of the one named. The mailer gives
// each live TCP/IP session the log IP_<n>.LOG with the lowest n that no
// other live session holds, so the node's session may be in any of them,
// and the post-processor's command names only one.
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

// The order of such names: by the value of n at any length, then by their
// bytes.
int compareIpLogNames(const char* a, const char* b);

// What the other IP logs of the folder showed.
struct OtherIpLogs {
    bool listed;        // the folder could be listed
    int listError;      // the system's code where it could not
    char* unread;       // a line for each log that could not be read, or null
    int inWindow;       // logs that show the node in the window
    char* first;        // the first such log's name, as found in the folder
    ScanOutcome found;  // its scan's outcome
};

// Reads every IP log in the folder of the log at `path` but that one, in
// their order, one at a time in `block`; prints nothing.
OtherIpLogs readOtherIpLogs(const char* path, const char* first, const char* second,
                            const LogLayout& layout, const Window& window,
                            const Platform& platform, unsigned char* block, size_t blockSize);

// Frees what the logs' reading kept.
void release(OtherIpLogs& logs);
