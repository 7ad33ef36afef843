// The fields of the log's dates and times of day, which the stamp's reader
// and the time entry's read through one set of readers: each field's
// digits, its range and the characters between the fields.
#include <gtest/gtest.h>

#include <string>

#include "time_text.h"

namespace {

// The pointer leads into the string's own buffer. A literal passed here becomes a temporary string
// that lives only to the end of the full expression, so call this inside the reader's argument
// list and don't keep the result in a variable.
const unsigned char* bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(TimeText, Digits) {
    const struct {
        const char* text;
        int count;
        int value; // -1: no number
    } cases[] = {
        {"2026", 4, 2026}, {"0", 1, 0},  {"9", 1, 9},   {"09", 2, 9},
        {"12a4", 4, -1},   {"/", 1, -1}, {":", 1, -1},  {" 7", 2, -1}, // the characters around the digits
        {"7x", 1, 7},      // only `count` of them are read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A leading zero does not make the number octal: "09" gives 9. The slash and the colon
        // stand right before 0 and right after 9 in ASCII, so they catch a range check that is off
        // by one: a colon taken as a digit would give 10, not -1.
        EXPECT_EQ(digitsAt(bytes(c.text), c.count), c.value);
    }
}

TEST(TimeText, AClockAndItsRanges) {
    // The layouts read the fields at columns of their own and leave what
    // stands between them alone (`fields`); a clock in its shape has colons
    // there (`clock`). The ranges are the same.
    const struct {
        const char* why;
        // Each text has eight characters, padded with a space where a field is short, so that
        // every column the readers look at exists. In "1::31:42" both separators are in place, and
        // only the hour's second character is wrong.
        const char* text;
        // What each of the two readers should return for the text. No row has `clock` true and
        // `fields` false, since the clock's shape only adds the two colons to the same digits and
        // ranges.
        bool clock, fields;
        // Compared only where a reader accepts the text; the zeros in the refused rows are never
        // looked at.
        int hh, mm, ss;
    } cases[] = {
        {"the first second of a day", "00:00:00", true, true, 0, 0, 0},
        {"its last", "23:59:59", true, true, 23, 59, 59},
        {"an afternoon", "14:31:42", true, true, 14, 31, 42},
        {"hour 24", "24:00:00", false, false, 0, 0, 0},
        {"minute 60", "23:60:00", false, false, 0, 0, 0},
        {"a leap second", "23:59:60", false, false, 0, 0, 0},
        {"an hour of one digit", "9:00:00 ", false, false, 0, 0, 0},
        {"a point for the first colon", "14.31:42", false, true, 14, 31, 42},
        {"a point for the second", "14:31.42", false, true, 14, 31, 42},
        {"spaces for both", "23 59 59", false, true, 23, 59, 59},
        {"hour 24 between other characters", "24x00x00", false, false, 0, 0, 0},
        {"minute 60 so", "23x60x00", false, false, 0, 0, 0},
        {"a leap second so", "23x59x60", false, false, 0, 0, 0},
        {"a letter in the minute", "14:3a:42", false, false, 0, 0, 0},
        {"a letter in the second", "14:31:4x", false, false, 0, 0, 0},
        {"the character before 0", "/4:31:42", false, false, 0, 0, 0},
        {"the character after 9", "1::31:42", false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (bool clock : {true, false}) {
            // Set anew for each reader, so that values left by the first cannot pass for the
            // second's.
            int hh = -1, mm = -1, ss = -1;
            // Columns 0, 3 and 6 are where the fields of a clock start, so both readers see the
            // same digits: "14.31:42" is refused by the first and read as 14, 31, 42 by the
            // second.
            bool read = clock ? clockAt(bytes(c.text), hh, mm, ss)
                              : clockFieldsAt(bytes(c.text), 0, 3, 6, hh, mm, ss);
            EXPECT_EQ(read, clock ? c.clock : c.fields) << (clock ? "clock" : "fields");
            if (read) {
                EXPECT_EQ(hh, c.hh);
                EXPECT_EQ(mm, c.mm);
                EXPECT_EQ(ss, c.ss);
            }
        }
    }
    // Fields at columns apart.
    int hh = -1, mm = -1, ss = -1;
    // The gaps are three characters and one, so a reader that took the later fields at fixed
    // distances from the first would fail here.
    EXPECT_TRUE(clockFieldsAt(bytes("..12...34.56"), 2, 7, 10, hh, mm, ss));
    EXPECT_EQ(hh, 12);
    EXPECT_EQ(mm, 34);
    EXPECT_EQ(ss, 56);
}

TEST(TimeText, ADatesShape) {
    const struct {
        const char* why;
        // Eleven characters in each, the short day and the short year padded with a space, so a
        // refusal comes from a character and not from the text's length.
        const char* text;
        bool read;
        int year, month, day;
    } cases[] = {
        {"the stamp's date", "22-Dec-2026", true, 2026, 12, 22},
        {"the first day of 1970", "01-Jan-1970", true, 1970, 1, 1},
        {"a day no month has: the calendar is asked elsewhere", "31-Feb-2026", true, 2026, 2, 31},
        {"no first dash", "22xDec-2026", false, 0, 0, 0},
        {"no second dash", "22-DecX2026", false, 0, 0, 0},
        {"a month in capitals", "22-DEC-2026", false, 0, 0, 0},
        {"a month in small letters", "22-dec-2026", false, 0, 0, 0},
        {"a day of one digit", " 2-Dec-2026", false, 0, 0, 0},
        {"a letter in the day", "2x-Dec-2026", false, 0, 0, 0},
        {"a letter in the year", "22-Dec-20x6", false, 0, 0, 0},
        {"a year of three digits", "22-Dec-202 ", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        int year = -1, month = -1, day = -1;
        EXPECT_EQ(dateAt(bytes(c.text), year, month, day), c.read);
        // A refused date promises nothing about the three values, so they are left unchecked.
        if (c.read) {
            EXPECT_EQ(year, c.year);
            EXPECT_EQ(month, c.month);
            EXPECT_EQ(day, c.day);
        }
    }
}

TEST(TimeText, NamesOfTheMonthsAndTheWeekdays) {
    const struct {
        const char* name;
        // Months count from 1, which leaves 0 free for none; weekdays count from 0 for Sunday, so
        // theirs has to be -1.
        int month;   // 0: none
        int weekday; // -1: none
    } cases[] = {
        {"Jan", 1, -1},  {"Feb", 2, -1},  {"Mar", 3, -1}, {"Apr", 4, -1},  {"May", 5, -1},
        {"Jun", 6, -1},  {"Jul", 7, -1},  {"Aug", 8, -1}, {"Sep", 9, -1},  {"Oct", 10, -1},
        {"Nov", 11, -1}, {"Dec", 12, -1}, {"Sun", 0, 0},  {"Mon", 0, 1},   {"Tue", 0, 2},
        {"Wed", 0, 3},   {"Thu", 0, 4},   {"Fri", 0, 5},  {"Sat", 0, 6},   {"Dex", 0, -1},
        {"Tux", 0, -1},  {"sun", 0, -1},  {"JAN", 0, -1}, {"Ja ", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every name goes to both readers, so a month must also be refused as a weekday and the
        // reverse. "Dex" and "Tux" differ from real names in the last letter alone, which catches
        // a comparison of fewer than three letters.
        EXPECT_EQ(monthAt(bytes(c.name)), c.month);
        EXPECT_EQ(weekdayAt(bytes(c.name)), c.weekday);
    }
}

} // namespace
