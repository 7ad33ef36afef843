// The log as DOS text: what a line holds after some text of it, carriage
// returns dropped, by the rule of the field label (a space followed directly
// by a colon) that decides which labels count.
#include <gtest/gtest.h>

#include <string>

#include "source.h"

namespace {

const LineState fresh = {false, false, 0};

TEST(Source, TheLineAfterText) {
    const struct {
        const char* why;
        LineState before;
        std::string text;
        LineState after;
    } cases[] = {
        {"a field label", fresh, "ab : c", {true, false, 6}},
        {"a colon after no space", fresh, "ab: c", {false, false, 5}},
        {"a space last", fresh, "ab ", {false, true, 3}},
        {"the space before the text and a colon first", {false, true, 4}, ":x", {true, false, 6}},
        {"a colon first after no space", {false, false, 4}, ":x", {false, false, 6}},
        {"a carriage return between the space and the colon", fresh, "a \r:", {true, false, 3}},
        {"carriage returns count no column", fresh, "\r\ra\r", {false, false, 1}},
        {"a newline starts the line anew", {true, true, 30}, "x :\r\nab", {false, false, 2}},
        {"a space before the newline is not the new line's", fresh, "a \n:", {false, false, 1}},
        {"a field stays", {true, false, 9}, "x", {true, false, 10}},
        {"a long line", fresh, std::string(40, 'x') + " :" + std::string(40, 'y'),
         {true, false, 82}},
        {"a long line with a carriage return in it", fresh,
         std::string(40, 'x') + " \r:" + std::string(40, 'y'), {true, false, 82}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const unsigned char* text = reinterpret_cast<const unsigned char*>(c.text.data());
        LineState got = followedBy(c.before, text, text + c.text.size());
        EXPECT_EQ(got.field, c.after.field);
        EXPECT_EQ(got.space, c.after.space);
        EXPECT_EQ(got.column, c.after.column);
    }
}

} // namespace
