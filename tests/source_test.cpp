// The log as DOS text: what a line holds after some text of it, carriage
// returns dropped, by the rule of the field label (a space followed directly
// by a colon) that decides which labels count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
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

TEST(Source, TheRestOfALineInPlace) {
    const struct {
        const char* why;
        LineState before;
        std::string text;
        bool whole;
        long end, newline, field; // offsets into the text
    } cases[] = {
        {"a field label", fresh, "ab : c\n", true, 6, 6, 3},
        {"a CRLF line end", fresh, "ab : c\r\n", true, 6, 7, 3},
        {"a field label ended before", {true, false, 5}, "ab : c\n", true, 6, 6, 6},
        {"the space before it and a colon first", {false, true, 3}, ":x\n", true, 2, 2, 0},
        {"a colon after no space", fresh, "ab: c\n", true, 5, 5, 5},
        {"no field label on a CRLF line", fresh, "ab: c\r\n", true, 5, 6, 5},
        {"the second of two field labels", fresh, "a:b : c : d\n", true, 11, 11, 4},
        {"an empty line", fresh, "\n", true, 0, 0, 0},
        {"no newline in the block", fresh, "ab : c", false, 0, 0, 0},
        {"a carriage return inside the line", fresh, "a \r: c\n", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Source src = memorySource(c.text.data(), c.text.size());
        LineInPlace rest;
        ASSERT_EQ(lineInPlace(src, c.before, rest), c.whole);
        if (!c.whole)
            continue;
        EXPECT_EQ(rest.end - src.next, c.end);
        EXPECT_EQ(rest.newline - src.next, c.newline);
        EXPECT_EQ(rest.field - src.next, c.field);
    }
}

// The runs that textRun hands out, each read through, up to the end of the log.
std::vector<std::string> runsOf(Source& src) {
    std::vector<std::string> runs;
    for (const unsigned char* end = textRun(src); end; end = textRun(src)) {
        runs.emplace_back(src.next, end);
        src.next = end;
    }
    return runs;
}

TEST(Source, RunsOfText) {
    const std::string text = "ab\r\rcd\r\nef\r";
    Source src = memorySource(text.data(), text.size());
    EXPECT_EQ(runsOf(src), (std::vector<std::string>{"ab", "cd", "\nef"}));
    // Across blocks of every size the runs hold the same text, and no
    // carriage return.
    for (size_t block = 1; block <= text.size(); block++) {
        SCOPED_TRACE("block " + std::to_string(block));
        FILE* file = streamOf(text);
        std::vector<unsigned char> buffer(block);
        Source blocks = fileSource(file, buffer.data(), buffer.size());
        std::string joined;
        for (const std::string& run : runsOf(blocks)) {
            EXPECT_FALSE(run.empty());
            joined += run;
        }
        EXPECT_EQ(joined, "abcd\nef");
        fclose(file);
    }
}

} // namespace
