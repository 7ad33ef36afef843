// Sessions of the node in the exact shape that the mailer writes them, and
// their scan checked in place, in blocks of several sizes and against the
// reference scanner.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scan_text.h"

// Each test file its own copy: the record's fixtures have a line() of their own.
namespace {

// A line as the mailer writes it: a tag, the date and time, then the text.
inline std::string line(char tag, const std::string& when, const std::string& text) {
    return tag + std::string(" ") + when + " " + text + "\r\n";
}

// A data line: the label right-aligned in ten columns, then its value.
inline std::string field(char tag, const std::string& when, const std::string& name,
                         const std::string& value) {
    return line(tag, when, std::string(10 - name.size(), ' ') + name + " : " + value);
}

const std::string now = "22-Dec-2026 14:31:42";
const std::string checked = line(' ', now, "Password-protected session (auth=CRAM-MD5)");

// A session of `address` whose Time line holds `time` and whose next line's
// stamp is `stamp`; `middle` stands between the address and the time.
inline std::string session(const std::string& address, const std::string& time,
                           const std::string& stamp = now, const std::string& middle = "",
                           const std::string& verdicts = checked) {
    return field('=', now, "Station", "Moscow Hub") + field('=', now, "Address", address) +
           field(':', now, "SysOp", "Olga from Moscow") + middle + field('=', now, "Time", time) +
           line(' ', stamp, "Traffic: 0 mail, 0 files") + verdicts;
}

// Scans `log` for 2:5020/1, or `second`, in place and in blocks of several
// sizes, and with the reference scanner.
inline void expectScanIn(const LogLayout* layout, const std::string& log, const char* second,
                         const std::string& report, LastSession last, int diff) {
    SCOPED_TRACE(layout == &lineLayout ? "line layout" : "ip layout");
    for (size_t block : {0, 1, 7, 64}) {
        ScanResult got = scanText(log, "2:5020/1", second, *layout, block);
        EXPECT_EQ(got.report, report) << "block " << block;
        EXPECT_EQ(got.last, last) << "block " << block;
        EXPECT_EQ(got.diff, diff) << "block " << block;
    }
    ScanResult reference = referenceScan(log, "2:5020/1", second, *layout);
    EXPECT_EQ(reference.report, report);
    EXPECT_EQ(reference.last, last);
    EXPECT_EQ(reference.diff, diff);
}

inline void expectScan(const std::string& log, const char* second, const std::string& report,
                       LastSession last, int diff) {
    for (const LogLayout* layout : {&lineLayout, &ipLayout})
        expectScanIn(layout, log, second, report, last, diff);
}

} // namespace
