// The addresses of the command line, parsed as the mailer's record keeps
// them.
#include <gtest/gtest.h>

#include "node_address.h"

namespace {

// Each part must be plain decimal digits with a value of at most 65535, as the record keeps it in
// two bytes; leading zeros change nothing, so 05020 is 5020 but 000000000000000000070000 is still
// too large. A missing point means 0, while a dot with no digits after it, a space or a domain
// makes the whole address invalid.
TEST(NodeAddress, ParsedAsTheRecordKeepsIt) {
    const struct {
        const char* text;
        bool valid;
        unsigned zone, net, node, point;
    } cases[] = {
        {"2:5020/1", true, 2, 5020, 1, 0},
        {"2:5020/1.5", true, 2, 5020, 1, 5},
        {"2:5020/1.0", true, 2, 5020, 1, 0},
        {"0002:05020/0001", true, 2, 5020, 1, 0},
        {"65535:65535/65535.65535", true, 65535, 65535, 65535, 65535},
        {"0:0/0", true, 0, 0, 0, 0},
        {"2:70000/1", false, 0, 0, 0, 0},
        {"2:65536/1", false, 0, 0, 0, 0},
        {"2:5020/1.65536", false, 0, 0, 0, 0},
        {"2:5020/000000000000000000070000", false, 0, 0, 0, 0},
        {"2:5020/1@fidonet", false, 0, 0, 0, 0},
        {"+2:5020/1", false, 0, 0, 0, 0},
        {"2:5020/-1", false, 0, 0, 0, 0},
        {" 2:5020/1", false, 0, 0, 0, 0},
        {"2:5020/1 ", false, 0, 0, 0, 0},
        {"2:5020/1.", false, 0, 0, 0, 0},
        {"2:5020/", false, 0, 0, 0, 0},
        {"2:/1", false, 0, 0, 0, 0},
        {":5020/1", false, 0, 0, 0, 0},
        {"2-5020/1", false, 0, 0, 0, 0},
        {"2:5020.1", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NodeAddress a = parseNodeAddress(c.text);
        ASSERT_EQ(a.valid, c.valid);
        // The zeros in the invalid rows only fill the table: the parts of a refused address are
        // not checked.
        if (c.valid) {
            EXPECT_EQ(a.zone, c.zone);
            EXPECT_EQ(a.net, c.net);
            EXPECT_EQ(a.node, c.node);
            EXPECT_EQ(a.point, c.point);
        }
    }
    // A null pointer must be refused like any malformed text.
    EXPECT_FALSE(parseNodeAddress(nullptr).valid);
}

} // namespace
