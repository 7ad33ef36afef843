#include <gtest/gtest.h>

#include <limits>

#include "capture.h"
#include "fake_platform.h"
#include "report.h"

namespace {

TEST(Report, DateText) {
    useUtc();
    struct {
        time_t t;
        const char* text;
    } cases[] = {
        {0, "Thu Jan 01 00:00:00 1970\n"},
        {888829507, "Mon Mar 02 09:05:07 1998\n"}, // the day keeps its leading zero
        {1797951600, "Tue Dec 22 15:00:00 2026\n"},
        {4102444800, "Fri Jan 01 00:00:00 2100\n"},
        // The first and the last second whose year has four digits.
        {-62167219200, "Sat Jan 01 00:00:00 0000\n"},
        {253402300799, "Fri Dec 31 23:59:59 9999\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(dateText(c.t).text), c.text) << c.t;
}

TEST(Report, DateTextOfATimeTheSystemCannotTell) {
    // A year past what a struct tm holds: no name is looked up with what the
    // system did not give. Nor a year outside the four digits the text has
    // for it: the second before year 0 and the second after 9999.
    useUtc();
    for (time_t t : {std::numeric_limits<time_t>::max(), static_cast<time_t>(-62167219201),
                     static_cast<time_t>(253402300800)})
        EXPECT_STREQ(dateText(t).text, "??? ??? ?? ??:??:?? ????\n") << t;
}

TEST(Report, DateTextIsLocalTime) {
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_STREQ(dateText(888829507).text, "Mon Mar 02 04:05:07 1998\n");
    useUtc();
}

TEST(Report, FrameLines) {
    Capture cp437, utf8;
    printFrame(cp437.file, true, false);
    printFrame(cp437.file, false, false);
    printFrame(utf8.file, true, true);
    printFrame(utf8.file, false, true);
    std::string rule437(42, '\xc4');
    EXPECT_EQ(cp437.text(), "\xda" + rule437 + "\xbf\n\xc0" + rule437 + "\xd9\n");
    std::string rule;
    for (int i = 0; i < 42; i++)
        rule += "\u2500";
    EXPECT_EQ(utf8.text(), "\u250c" + rule + "\u2510\n\u2514" + rule + "\u2518\n");
}

TEST(Report, OnlyTerminalsGetUtf8) {
    setenv("LANG", "C.UTF-8", 1);
    Capture out;
    EXPECT_FALSE(isUtf8Terminal(out.file));
}

} // namespace
