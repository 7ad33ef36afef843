#include "session_record.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "paths.h"
#include "platform.h"

static uint16_t word16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

static uint32_t word32(const unsigned char* p) {
    return static_cast<uint32_t>(word16(p)) | static_cast<uint32_t>(word16(p + 2)) << 16;
}

static void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

static void put32(unsigned char* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

SessionRecord decodeRecord(const unsigned char* b) {
    SessionRecord r;
    r.zone = word16(b);
    r.net = word16(b + 2);
    r.node = word16(b + 4);
    r.point = word16(b + 6);
    r.start = word32(b + 8);
    r.length = word32(b + 12);
    r.received = word32(b + 16);
    r.sent = word32(b + 20);
    r.filesReceived = b[24];
    r.filesSent = b[25];
    r.type = word16(b + 26);
    return r;
}

void encodeRecord(const SessionRecord& r, unsigned char b[recordSize]) {
    put16(b, r.zone);
    put16(b + 2, r.net);
    put16(b + 4, r.node);
    put16(b + 6, r.point);
    put32(b + 8, r.start);
    put32(b + 12, r.length);
    put32(b + 16, r.received);
    put32(b + 20, r.sent);
    b[24] = r.filesReceived;
    b[25] = r.filesSent;
    put16(b + 26, r.type);
}

// An address's eight bytes as a record lays them out, in one word; none for
// an address that is not valid.
struct Packed {
    bool valid;
    uint64_t word;
};

static Packed packed(const NodeAddress& a) {
    unsigned char bytes[8];
    put16(bytes, a.zone);
    put16(bytes + 2, a.net);
    put16(bytes + 4, a.node);
    put16(bytes + 6, a.point);
    Packed p = {a.valid, 0};
    memcpy(&p.word, bytes, sizeof p.word);
    return p;
}

// Asked of every record back to the node's last one: one compare of a word.
static bool names(const Packed& a, const unsigned char* record) {
    uint64_t word;
    memcpy(&word, record, sizeof word);
    return a.valid && word == a.word;
}

RecordSearch lastRecordOf(FILE* records, const NodeAddress& first, const NodeAddress& second,
                          SessionRecord& last) {
    // From the end back, whole records a read at a time: the node's last
    // record is most often among the last. The last record ends at the
    // file's last byte, so a fragment that a short write left lies before
    // whole records and shifts none of them. Records appended meanwhile come
    // after the run's session.
    static unsigned char buffer[recordSize * 2048];
    long long end;
    if (!fileSize(records, end))
        return recordUnreadable;
    const Packed one = packed(first), two = packed(second);
    const long long most = static_cast<long long>(sizeof buffer);
    while (end >= recordSize) {
        long long from = end > most ? end - most : end % recordSize;
        size_t length = static_cast<size_t>(end - from);
        if (!readAt(records, from, buffer, length))
            return recordUnreadable;
        for (size_t at = length; at > 0; at -= recordSize) {
            const unsigned char* record = buffer + at - recordSize;
            if (names(one, record) || names(two, record)) {
                last = decodeRecord(record);
                return recordFound;
            }
        }
        end = from;
    }
    return noRecordOfNode;
}

// A modem session logs its data during the handshake, up to a minute before
// the record's start. The record's address is written as the log writes the
// remote's addresses.
static Window windowOf(const SessionRecord& r) {
    Window window = {true, static_cast<long long>(r.start) - 60, endOf(r) + 2, {}};
    int length = snprintf(window.recorded, sizeof window.recorded, "%u:%u/%u", unsigned{r.zone},
                          unsigned{r.net}, unsigned{r.node});
    if (r.point != 0)
        snprintf(window.recorded + length, sizeof window.recorded - length, ".%u", unsigned{r.point});
    return window;
}

Recorded recordOfNode(const char* logPath, const char* first, const char* second,
                      const Platform& platform) {
    Recorded recorded = {recordUnreadable, 0, {}, noWindow};
    char* path = pathBeside(logPath, recordFileName);
    FILE* file = path ? platform.openReadOnly(platform.context, path, recorded.error) : nullptr;
    if (!path)
        recorded.error = ENOMEM;
    free(path);
    if (!file)
        return recorded;
    errno = 0;
    recorded.search =
        lastRecordOf(file, parseNodeAddress(first), parseNodeAddress(second), recorded.record);
    if (recorded.search == recordUnreadable)
        recorded.error = errno != 0 ? errno : EIO;
    fclose(file);
    if (recorded.search == recordFound)
        recorded.window = windowOf(recorded.record);
    return recorded;
}
