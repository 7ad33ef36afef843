#include "session_record.h"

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

static bool names(const NodeAddress& a, const unsigned char* b) {
    return a.valid && word16(b) == a.zone && word16(b + 2) == a.net && word16(b + 4) == a.node &&
           word16(b + 6) == a.point;
}

RecordSearch lastRecordOf(FILE* records, const NodeAddress& one, const NodeAddress& two,
                          SessionRecord& last) {
    // Whole records a read at a time; a record that a read splits waits for
    // the next one at the buffer's start.
    static unsigned char buffer[recordSize * 2048];
    size_t held = 0;
    bool found = false;
    for (;;) {
        size_t got = fread(buffer + held, 1, sizeof buffer - held, records);
        if (got == 0) {
            if (ferror(records))
                return recordUnreadable;
            break;
        }
        held += got;
        size_t whole = held - held % recordSize;
        for (size_t at = 0; at < whole; at += recordSize) {
            if (names(one, buffer + at) || names(two, buffer + at)) {
                last = decodeRecord(buffer + at);
                found = true;
            }
        }
        for (size_t i = whole; i < held; i++)
            buffer[i - whole] = buffer[i];
        held -= whole;
    }
    return found ? recordFound : noRecordOfNode;
}
