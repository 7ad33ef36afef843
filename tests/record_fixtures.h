// The node's session and the mailer's record of it, as the mailer writes
// them, for the tests of what the record allows.
#pragma once

#include <string>

#include "mailer_lines.h"
#include "mailer_record.h"

inline const std::string date = "22-Dec-2026";
inline const long long stamp = 1797949902; // 22-Dec-2026 14:31:42 UTC: the node's session's lines
// The mailer's record of that session: from 10 s before its lines to 20 s
// after them; the program runs 5 s after its end.
inline const long long start = stamp - 10, length = 30, end = start + length, now = end + 5;

inline const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9\n";
inline const std::string entry = "\nremote time 14:31:52\n local time 14:31:42\n  diff time 10 sec\n";

inline const std::string noFile = "* No session record of the mailer beside the log, clock left alone\n";
inline const std::string noRecord = "* The mailer recorded no session of the node, clock left alone\n";
inline const std::string notAuthenticated =
    "* The mailer did not record the node's last session as authenticated, clock left alone\n";
inline const std::string notRecorded =
    "* The log's last session of the node is not the one the mailer recorded, clock left alone\n";
inline const std::string twoConnections =
    "* More than one connection shows a session of the node at its recorded time, clock left alone\n";
inline std::string endedAgo(long long seconds) {
    return "* The mailer's last session of the node ended " + std::to_string(seconds) +
           " s before now, clock left alone\n";
}

inline std::string line(char tag, const std::string& time, const std::string& text) {
    return logLine(tag, date, time, text);
}

// A session of `address` over BinkP, its remote's clock 10 s ahead, on its
// own connection of an IP line, with the verdict `verdict`.
inline std::string binkpSession(const std::string& time, const std::string& address = "2:5020/1",
                         const std::string& verdict = "Password-protected session (auth=CRAM-MD5)") {
    return line(' ', time, "Using log file IP_1.LOG") +
           line('^', time, "CONNECT From 192.0.2.7 #24554") +
           dataLine('=', date, time, "Address", address) +
           dataLine('=', date, time, "Time", "Tue, 22 Dec 2026 14:31:52 +0000") +
           line(' ', time, "Remote has 0b of mail and 0b of files for us") + line(' ', time, verdict) +
           line(' ', time, "Session completed successfully");
}

// The same over EMSI on a modem line, its remote's clock at `remoteTime`.
inline std::string emsiSession(const std::string& time, const std::string& address = "2:5020/1",
                               const std::string& remoteTime = "22-Dec-2026 14:31:52") {
    return line('^', time, "CONNECT 33600/ARQ/V34/LAPM/V42BIS") +
           dataLine('=', date, time, "Address", address) +
           dataLine('=', date, time, "Time", remoteTime) +
           line(' ', time, "Remote has 0b of mail and 0b of files for us") +
           line(' ', time, "Password-protected session (auth=CRAM-MD5)") +
           line(' ', time, "Session completed successfully");
}

inline std::string recordOf(long long from, long long seconds, unsigned type, unsigned node = 1,
                     unsigned point = 0) {
    return mailerRecord({2, 5020, node, point, from, seconds, type});
}
inline const std::string nodeRecord = recordOf(start, length, incoming | authenticated | overIp);
inline const std::string otherNode = recordOf(start, length, incoming | authenticated, 7);

inline const char* const noRecordFile = "\x01no file";

// The entry, then the clock stepped 10 s from `now` to `then`, both on the
// fixture's day.
inline std::string steppedAt(const std::string& now, const std::string& then) {
    return entry + "\n* Current date is Tue Dec 22 " + now + " 2026\n* New date is Tue Dec 22 " +
           then + " 2026\n";
}
inline const std::string stepped = steppedAt("14:32:07", "14:32:17");

// Lines that a caller writes into the log, each with the stamp it likes.
inline std::string forged(const std::string& time, const std::string& remoteTime) {
    return dataLine('=', date, time, "Address", "2:5020/1") +
           dataLine('=', date, time, "Time", remoteTime) +
           line(' ', time, "Password-protected session (auth=CRAM-MD5)");
}

// The report after its header lines.
inline std::string afterHeader(const std::string& report) {
    const std::string header = "* Address : 2:5020/1\n";
    size_t at = report.find(header);
    return at == std::string::npos ? report : report.substr(at + header.size());
}

