// The search inside a session of the node works out the line before a label
// from the newlines and field labels that its vectors mark; it must be the
// line that the rule of the source gives (followedBy).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "session_search.h"

namespace {

// Text of spaces, colons and carriage returns, the characters that the
// line's state turns on, and of letters, with a line end of either kind at
// odds of one in `newlineOdds`.
std::string lineText(std::mt19937& random, size_t size, bool loneReturns, unsigned newlineOdds) {
    const char* const pieces[] = {"x", " ", ":", " :", "\r"};
    std::string text;
    while (text.size() < size) {
        if (random() % newlineOdds == 0)
            text += random() % 2 == 0 ? "\n" : "\r\n";
        else
            text += pieces[random() % (loneReturns ? 5 : 4)];
    }
    return text.substr(0, size);
}

template <class Tests>
void expectTheRulesLine(const char* width) {
    SCOPED_TRACE(width);
    std::mt19937 random(7);
    for (int round = 0; round < 40; round++) {
        // Before `next`, anything; from `next` on, no lone carriage return,
        // as where the search goes on in place. Lines short and long, that
        // go on stride after stride.
        unsigned odds = round % 2 == 0 ? 5 : 80;
        std::string text = lineText(random, 100, true, odds) + lineText(random, 300, false, odds);
        const unsigned char* start = reinterpret_cast<const unsigned char*>(text.data());
        const LineState before = {random() % 2 == 0, random() % 2 == 0, long(random() % 30)};
        for (size_t known = 1; known <= 160; known += 9) {
            for (size_t next = known > 100 ? known : 100; next <= 160; next += 7) {
                for (size_t x = next; x < next + 128; x++) {
                    // A place where a label may start, at a letter, in the
                    // stride at p.
                    if (text[x] != 'x')
                        continue;
                    const unsigned char* p = start + next + (x - next) / 64 * 64;
                    LineState got =
                        lineAtPlace<Tests>(start + known, before, start + next, p, start + x);
                    LineState want = followedBy(before, start + known, start + x);
                    SCOPED_TRACE("round " + std::to_string(round) + ", known " +
                                 std::to_string(known) + ", next " + std::to_string(next) +
                                 ", x " + std::to_string(x));
                    ASSERT_EQ(got.field, want.field);
                    ASSERT_EQ(got.space, want.space);
                    ASSERT_EQ(got.column, want.column);
                }
            }
        }
    }
}

TEST(SessionSearch, ALabelFoundMovesTheLineUpToIt) {
    // The address label stands after the stamp's 23 characters and three
    // spaces of its right alignment: at column 26, after a space, with no
    // field label before it.
    const std::string before = "  22-Dec-2026 14:31:42 Traffic: 0 mail, 0 files\r\n";
    const std::string text = before + "= 22-Dec-2026 14:31:42    Address : 2:5020/1\r\n" +
                             std::string(100, 'y') + "\r\n";
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* next = start + before.size();
    const unsigned char* known = next;
    LineState line = {false, false, 0};
    unsigned verdicts = 0;
    SessionHit hit = findInSessionIn<PortableTests<bytes16>>(known, line, next,
                                                             start + text.size(), alsoTime, verdicts);
    ASSERT_EQ(hit.found, there);
    EXPECT_EQ(hit.label, addressLabel);
    EXPECT_EQ(hit.start, next + 26);
    EXPECT_EQ(hit.after, next + 35);
    EXPECT_EQ(known, next + 26);
    EXPECT_FALSE(line.field);
    EXPECT_TRUE(line.space);
    EXPECT_EQ(line.column, 26);
}

TEST(SessionSearch, TheLineAtAPlaceIsTheRulesLine) {
    expectTheRulesLine<PortableTests<bytes16>>("16 bytes");
    expectTheRulesLine<PortableTests<bytes32>>("32 bytes");
}

} // namespace
