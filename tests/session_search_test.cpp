// The search inside the node's sessions, in place a stride at a time: the
// labels and the verdicts' phrases wherever they fall in a stride, and the
// line before a label, worked out from the newlines and field labels that
// its vectors mark, which must be the line that the rule of the source
// gives (followedBy).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mailer_sessions.h"
#include "scan_report.h"
#include "session_search.h"
#include "vector_width.h"

namespace {

// Scans the log that `logWith` makes with a line of each length below
// `fills` before what is tested, in both widths of vector.
template <class Log>
void expectAtEveryOffset(size_t fills, const std::string& report, LastSession last, Log logWith) {
    for (bool wide : {true, false}) {
        allowWideVectors(wide);
        for (size_t fill = 0; fill < fills; fill++) {
            SCOPED_TRACE(fill);
            ScanResult got = scanText(logWith(fill), "2:5020/1", nullptr, lineLayout);
            EXPECT_EQ(got.report, report);
            EXPECT_EQ(got.last, last);
        }
    }
    allowWideVectors(true);
}

TEST(Sessions, LabelsInsideTheNodesSessionAtEveryOffset) {
    // The lines after the node's time entry are searched in place, a stride
    // at a time. An address label held by a carriage return, a verdict, or
    // a verdict held by one, wherever they fall in a stride after a line of
    // any length, still count.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    const std::string ten = lines("14:31:52", "14:31:42", 10);
    const struct {
        const char* why;
        std::string before, after; // the line of any length stands between
        std::string report;
        LastSession last;
    } cases[] = {
        {"a verdict", "", checked, ten, timed},
        {"a verdict held by a carriage return", "",
         "  " + now + " Password-prot\rected session (auth=plain)\r\n", ten, timed},
        // Where its first four bytes cross into the next stride, the return
        // lies past the stride that the verdict's first character is in.
        {"the same, the return among its first four bytes", "",
         "  " + now + " Pas\rsword-protected session (auth=plain)\r\n", ten, timed},
        // The phrases start with capitals from E to U, the ends of the
        // range that a stride is tested for at once; a refusal after the
        // password's check still voids the session.
        {"a refusal that starts with a U", checked,
         "  " + now + " Unauthorized AKA 2:5020/7\r\n", ten + refused, noTime},
        {"a refusal that starts with an E", checked, "  " + now + " Err: remote gave up\r\n",
         ten + refused, noTime},
        {"another node's address label held by one", checked, "A\rddress : 2:5020/7\r\n", ten,
         laterSession},
        {"the same, the return later in the label", checked, "Addre\rss : 2:5020/7\r\n", ten,
         laterSession},
        // An address label after another field's ends right before column 23.
        {"a verdict right after a label that does not count", "",
         "ab :xxxxxxxxxxAddress :Password-protected session\r\n", ten, timed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Text after them, so that the strides around them are tested whole.
        expectAtEveryOffset(200, c.report, c.last, [&](size_t fill) {
            return head + c.before + line(' ', now, std::string(fill, 'x')) + c.after +
                   line(' ', now, std::string(300, 'y'));
        });
    }
}

TEST(Sessions, TheMailerLineAtEveryOffset) {
    // Before the time entry the node's session is searched in place too: the
    // mailer line that names this very mailer, wherever it falls in a
    // stride, makes its BinkP time UTC, carriage returns inside it or not.
    Zone moscow("MSK-3");
    const std::string own = lines("14:31:52", "14:31:42", 10);
    const std::string zoned = lines("11:31:52", "14:31:42", -10790);
    const struct {
        const char* why;
        std::string mailer; // the mailer line's value, after the label
        std::string report;
    } cases[] = {
        {"this very mailer", " Argus/3.210/ binkp/1.0", own},
        {"a carriage return before its name", " \rArgus/3.210/ binkp/1.0", own},
        {"a carriage return inside its name", " Argu\rs/3.210/ binkp/1.0", own},
        {"no space before the name", "Argus/3.210/ binkp/1.0", zoned},
        {"a letter where the space stands", "xArgus/3.210/ binkp/1.0", zoned},
        {"another name", " Argux/3.210/ binkp/1.0", zoned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        expectAtEveryOffset(100, c.report, timed, [&](size_t fill) {
            return field('=', now, "Address", "2:5020/1") + line(':', now, std::string(fill, 'x')) +
                   ": " + now + "     Mailer :" + c.mailer + "\r\n" +
                   field('=', now, "Time", "Tue, 22 Dec 2026 11:31:52 +0300") +
                   line(' ', now, "Traffic: 0 mail, 0 files") + checked +
                   line(' ', now, std::string(300, 'y'));
        });
    }
}

TEST(Sessions, ShortLinesBeforeALineInTheNodesSession) {
    // A line shorter than a stamp, its CRLF within the 24 bytes before the
    // place where the line after it would have a phrase: that place is no
    // column 23, wherever the lines fall in a stride.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    for (size_t fill = 0; fill < 140; fill++) {
        SCOPED_TRACE(fill);
        std::string log = head + line(' ', now, std::string(fill, 'x')) + "x\r\n" +
                          std::string(20, 'y') + "Password-protected session\r\n" +
                          line(' ', now, std::string(300, 'y'));
        ScanResult got = scanText(log, "2:5020/1", nullptr, lineLayout);
        EXPECT_EQ(got.report, lines("14:31:52", "14:31:42", 10) + refused);
        EXPECT_EQ(got.last, noTime);
    }
}

TEST(Sessions, ABreakAnywhereInTheStampBeforeAPhrase) {
    // The phrase stands 24 bytes after a newline, but a newline or a lone
    // carriage return among the 23 bytes between puts it at another column.
    const std::string head = field('=', now, "Address", "2:5020/1") +
                             field('=', now, "Time", "22-Dec-2026 14:31:52") +
                             line(' ', now, "Traffic: 0 mail, 0 files");
    const std::string notAccepted = lines("14:31:52", "14:31:42", 10) + refused;
    for (const char* inside : {"\n", "\r"}) {
        for (size_t at = 1; at <= stampLength; at++) {
            SCOPED_TRACE(std::string(inside == std::string("\n") ? "newline" : "return") +
                         " at " + std::to_string(at));
            const std::string stamp =
                std::string(at - 1, 'y') + inside + std::string(stampLength - at, 'y');
            expectAtEveryOffset(70, notAccepted, noTime, [&](size_t fill) {
                return head + line(' ', now, std::string(fill, 'x')) + stamp +
                       "Password-protected session\r\n" + line(' ', now, std::string(300, 'y'));
            });
        }
    }
}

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
