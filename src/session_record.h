// The mailer's own record of its sessions, the file `binary_log` in its log
// folder: one record of 28 bytes, little-endian, appended when a session
// finishes and before any post-processor starts. Nothing a remote sends
// reaches it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "local_stamp.h"
#include "node_address.h"
#include "platform.h"

inline constexpr char recordFileName[] = "binary_log";
inline constexpr int recordSize = 28;

// The record's type bits.
enum RecordType : uint16_t {
    incomingSession = 0x01,
    outgoingSession = 0x02,
    completedSession = 0x04,
    passwordSession = 0x08, // the mailer checked the remote's password
    ipSession = 0x10,
};

struct SessionRecord {
    uint16_t zone, net, node, point; // the session's primary address
    uint32_t start;                  // seconds since 1970, from the mailer's clock
    uint32_t length;                 // seconds
    uint32_t received, sent;         // bytes
    uint8_t filesReceived, filesSent;
    uint16_t type; // RecordType bits
};

// The record at `bytes`, which holds recordSize of them.
SessionRecord decodeRecord(const unsigned char* bytes);

// The record's bytes as the mailer writes them (tests write records so).
void encodeRecord(const SessionRecord& record, unsigned char bytes[recordSize]);

enum RecordSearch {
    recordUnreadable, // a read of the file failed
    noRecordOfNode,
    recordFound,
};

// Finds the last record in the file whose address is `one` or `two`, the
// records counted from the file's end: fewer than recordSize bytes hold
// none. The file is one that openReadOnly opened, or a test's stream.
RecordSearch lastRecordOf(FILE* records, const NodeAddress& one, const NodeAddress& two,
                          SessionRecord& last);

// What the record beside a log says of the node's last session.
struct Recorded {
    RecordSearch search;
    int error;            // where the file could not be opened or read: the system's code, 0
                          // for one that is not a regular file
    SessionRecord record; // where found
    // The instants the recorded session may have logged its lines at; none
    // without a record of the node.
    Window window;
};

// The record beside the log at `logPath`, searched for either address.
Recorded recordOfNode(const char* logPath, const char* first, const char* second,
                      const Platform& platform);

// Seconds since 1970 at which the recorded session ended.
inline long long endOf(const SessionRecord& r) {
    return static_cast<long long>(r.start) + static_cast<long long>(r.length);
}
