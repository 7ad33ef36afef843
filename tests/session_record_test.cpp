// Finding the node's last session in the mailer's record, by the addresses
// of the command line.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "mailer_record.h"
#include "session_record.h"

namespace {

// Zone, net, length and type stay fixed; the start differs from record to record, so it tells
// which one the search found.
RecordFields fields(unsigned node, unsigned point, long long start) {
    return {2, 5020, node, point, start, 30, authenticated};
}

// With 28 bytes to a record, 5000 copies make 140000 bytes, which puts the wanted record far from
// the end.
std::string many(const std::string& record, int count) {
    std::string records;
    for (int i = 0; i < count; i++)
        records += record;
    return records;
}

// Records are counted back from the end of the file. One record, 13 stray bytes and another make
// 69 bytes, so the last is read whole at offset 41. With a last record cut to 27 bytes, the final
// 28 start at offset 27 and mix two records, so nothing matches. The net 4464 is 70000 less 65536,
// what a 16-bit field would keep of it.
TEST(SessionRecord, TheLastOfTheNodesRecordsCounts) {
    const std::string one = mailerRecord(fields(1, 0, 100));
    const std::string point = mailerRecord(fields(1, 5, 200));
    const std::string other = mailerRecord(fields(7, 0, 300));
    const std::string later = mailerRecord(fields(1, 0, 400));
    // A null second address means that the command line gave only one. The start is compared only
    // for recordFound, so the other rows put 0.
    const struct {
        const char* why;
        std::string records;
        const char* first;
        const char* second;
        RecordSearch search;
        long long start; // of the record found
    } cases[] = {
        {"none", "", "2:5020/1", nullptr, noRecordOfNode, 0},
        {"the first address", one + other, "2:5020/1", nullptr, recordFound, 100},
        {"the second address", one + other, "2:5020/9", "2:5020/7", recordFound, 300},
        {"the later of both addresses'", one + other, "2:5020/7", "2:5020/1", recordFound, 300},
        {"a point is another address", point, "2:5020/1", nullptr, noRecordOfNode, 0},
        {"the point named", one + point + other, "2:5020/1.5", nullptr, recordFound, 200},
        {"point 0 is no point", one, "2:5020/1.0", nullptr, recordFound, 100},
        {"the last in the file", one + later + other, "2:5020/1", nullptr, recordFound, 400},
        {"a malformed first address, the second still counts", one, "2:5020/1@fidonet",
         "2:5020/1", recordFound, 100},
        {"a number too large never matches a smaller one", mailerRecord({2, 4464, 1, 0, 5, 30, 0}),
         "2:70000/1", nullptr, noRecordOfNode, 0},
        {"fewer bytes than a record's hold none", one.substr(0, 27), "2:5020/1", nullptr,
         noRecordOfNode, 0},
        {"a last record cut short misaligns those before it", one + later.substr(0, 27),
         "2:5020/1", nullptr, noRecordOfNode, 0},
        {"a record after a fragment is whole", one + later.substr(0, 13) + later, "2:5020/1",
         nullptr, recordFound, 400},
        {"far from the end, many reads back", one + later + many(other, 5000), "2:5020/1", nullptr,
         recordFound, 400},
        {"none among many", many(other, 5000), "2:5020/1", nullptr, noRecordOfNode, 0},
        {"a fragment at the start shifts none of the records", std::string(14, '\0') + one,
         "2:5020/1", nullptr, recordFound, 100},
        {"the same, many reads back", later.substr(0, 5) + one + many(other, 5000), "2:5020/1",
         nullptr, recordFound, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FILE* file = streamOf(c.records);
        SessionRecord found = {};
        // parseNodeAddress is called even for a missing second address, so it must accept null,
        // and its result must then match no record.
        EXPECT_EQ(lastRecordOf(file, parseNodeAddress(c.first), parseNodeAddress(c.second), found),
                  c.search);
        fclose(file);
        if (c.search == recordFound)
            EXPECT_EQ(found.start, c.start);
    }
}

// The numbers are stored lowest byte first: 9c 13 is 0x139c, or 5020, and 70 11 01 00 is 0x11170,
// or 70000. Values whose bytes differ show up a swapped order or a field read at the wrong width.
TEST(SessionRecord, EveryFieldAtItsPlace) {
    // Written by hand: 2:5020/1.3, start 0x698a2b3c, 95 s, 1000 and 70000
    // bytes, 3 and 250 files, an incoming, completed, protected IP session.
    const unsigned char bytes[recordSize] = {0x02, 0x00, 0x9c, 0x13, 0x01, 0x00, 0x03, 0x00,
                                             0x3c, 0x2b, 0x8a, 0x69, 0x5f, 0x00, 0x00, 0x00,
                                             0xe8, 0x03, 0x00, 0x00, 0x70, 0x11, 0x01, 0x00,
                                             0x03, 0xfa, 0x1d, 0x00};
    SessionRecord r = decodeRecord(bytes);
    EXPECT_EQ(r.zone, 2);
    EXPECT_EQ(r.net, 5020);
    EXPECT_EQ(r.node, 1);
    EXPECT_EQ(r.point, 3);
    EXPECT_EQ(r.start, 0x698a2b3cu);
    EXPECT_EQ(r.length, 95u);
    EXPECT_EQ(r.received, 1000u);
    EXPECT_EQ(r.sent, 70000u);
    EXPECT_EQ(r.filesReceived, 3);
    // Above 127, so a count read as a signed byte would come out negative.
    EXPECT_EQ(r.filesSent, 250);
    EXPECT_EQ(r.type, 0x1d);
    // Left unset on purpose of the comparison below: encodeRecord must write all 28 bytes,
    // including the zero at the end.
    unsigned char again[recordSize];
    encodeRecord(r, again);
    // The length is given because the records contain zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again), recordSize),
              std::string(reinterpret_cast<const char*>(bytes), recordSize));
    // The fixtures' writer lays a record out the same way.
    EXPECT_EQ(mailerRecord({2, 5020, 1, 3, 0x698a2b3c, 95, 0x1d}).substr(0, 16),
              std::string(reinterpret_cast<const char*>(bytes), 16));
}

} // namespace
