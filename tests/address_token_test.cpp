// What follows an address label: read in place where the block holds it,
// byte by byte across blocks otherwise, to the same outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_token.h"
#include "capture.h"

namespace {

// The next character of the text, or -1 at the end of the log.
int nextChar(Source& log) {
    return textRun(log) ? *log.next++ : -1;
}

TEST(AddressToken, InPlaceAndAcrossBlocksAlike) {
    const char* const node = "2:5020/1";
    const char* const longest = "65535:65535/65535.65535";
    const struct {
        const char* why;
        std::string text;     // right after the label
        const char* first;    // the node's address
        const char* second;   // its other one, if any
        const char* recorded; // the window's address; none: no window
        Listed listed;
        int next; // the first character left unread, -1 at the end of the log
    } cases[] = {
        {"the node's address", " 2:5020/1\r\nx", node, nullptr, nullptr, {true, false, false}, 'x'},
        {"another node's", " 2:5020/7\r\nx", node, nullptr, nullptr, {false, false, false}, 'x'},
        {"a longer token", " 2:5020/10\r\nx", node, nullptr, nullptr, {false, false, false}, 'x'},
        {"a shorter one", " 2:5020/\r\nx", node, nullptr, nullptr, {false, false, false}, 'x'},
        {"without a window the token alone is read", " 2:5020/1 2:5020/1.1\r\nx", node, nullptr,
         nullptr, {true, false, false}, '2'},
        {"the end of the log ends the token", " 2:5020/1", node, nullptr, nullptr,
         {true, false, false}, -1},
        {"a carriage return inside it is dropped", " 2:50\r20/1\r\nx", node, nullptr, nullptr,
         {true, false, false}, 'x'},
        {"an address longer than a run of the comparison", " 65535:65535/65535.65535\r\nx", longest,
         nullptr, nullptr, {true, false, false}, 'x'},
        {"the same, wrong in its first run alone", " 65536:65535/65535.65535\r\nx", longest,
         nullptr, nullptr, {false, false, false}, 'x'},
        {"the same, the node's second address", " 65536:65535/65535.65535\r\nx", node, longest,
         nullptr, {false, false, false}, 'x'},
        {"with a window, every word of the line", " 2:50/0 2:5020/1 2:5020/1.1\r\nx", node, nullptr,
         "2:5020/1.1", {false, true, true}, 'x'},
        {"the recorded address longer than a run", " 2:5020/1 65535:65535/65535.65535\r\nx", node,
         nullptr, longest, {true, false, true}, 'x'},
        {"the same, wrong in its first run alone", " 2:5020/1 65536:65535/65535.65535\r\nx", node,
         nullptr, longest, {true, false, false}, 'x'},
        {"a label that ends its line: the next line's first word alone",
         "\r\n2:5020/1 2:5020/1.1\r\nx", node, nullptr, "2:5020/1.1", {true, false, false}, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Window window = noWindow;
        if (c.recorded) {
            window.present = true;
            snprintf(window.recorded, sizeof window.recorded, "%s", c.recorded);
        }
        const Addresses addresses = addressesOf(c.first, c.second, window);
        // In place, then in blocks of every size, so that the text crosses
        // a block's end at every point.
        for (size_t block = 0; block <= c.text.size(); block++) {
            SCOPED_TRACE("block " + std::to_string(block));
            FILE* file = block == 0 ? nullptr : streamOf(c.text);
            std::vector<unsigned char> buffer(block);
            Source log = file ? fileSource(file, buffer.data(), buffer.size())
                              : memorySource(c.text.data(), c.text.size());
            Listed listed = readAddresses(log, addresses);
            EXPECT_EQ(listed.node, c.listed.node);
            EXPECT_EQ(listed.later, c.listed.later);
            EXPECT_EQ(listed.recorded, c.listed.recorded);
            EXPECT_EQ(nextChar(log), c.next);
            if (file)
                fclose(file);
        }
    }
}

} // namespace
