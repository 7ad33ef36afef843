/*
 * Formats a time as fixed-width English text and draws the report's frame lines.
 */
#include "report.h"

#include "mailer_log.h"
#include "platform.h"

DateText dateText(time_t t) {
    struct tm tm = {};
    DateText date;
    // The ranges keep the name lookups inside their tables and the year within 0 to 9999, four
    // digits, as tm_year counts from 1900.
    bool known = localTime(t, tm) && tm.tm_wday >= 0 && tm.tm_wday < 7 && tm.tm_mon >= 0 &&
                 tm.tm_mon < 12 && tm.tm_year >= -1900 && tm.tm_year <= 9999 - 1900;
    if (!known) {
        // Never a name looked up with a value the system did not give.
        snprintf(date.text, sizeof date.text, "??? ??? ?? ??:??:?? ????\n");
        return date;
    }
    // The names as the log writes them.
    snprintf(date.text, sizeof date.text, "%s %s %02d %02d:%02d:%02d %04d\n",
             weekdayNames[tm.tm_wday], monthNames[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min,
             tm.tm_sec, tm.tm_year + 1900);
    return date;
}

void printFrame(FILE* out, bool top, bool utf8) {
    const char* left = top ? (utf8 ? "\u250c" : "\xda") : (utf8 ? "\u2514" : "\xc0");
    const char* right = top ? (utf8 ? "\u2510" : "\xbf") : (utf8 ? "\u2518" : "\xd9");
    const char* line = utf8 ? "\u2500" : "\xc4";
    fputs(left, out);
    // With the two corners the line is 44 columns wide in either encoding, though UTF-8 takes
    // three bytes a character.
    for (int i = 0; i < 42; i++)
        fputs(line, out);
    fprintf(out, "%s\n", right);
}
