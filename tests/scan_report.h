// What the scanner's report says, written out for tests, and the local zone
// that BinkP's times are compared in.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// The lines of one entry that gave a time.
inline std::string lines(const char* remote, const char* local, int diff) {
    char text[128];
    snprintf(text, sizeof text, "\nremote time %s\n local time %s\n  diff time %d sec\n", remote,
             local, diff);
    return text;
}

const std::string bad = "\n* Bad time entry, skipped\n";
const std::string refused = "\n* Session not accepted by the mailer, skipped\n";
const std::string unprotected = "\n* Session not password-protected, skipped\n";

// A local zone for as long as it lives; UTC again after it.
struct Zone {
    explicit Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};
