#include "reference_scanner.h"

#include <cstdio>

namespace {

const std::string addressLabel = "Address :";
const std::string timeLabel = "Time ";
const std::string verdicts[] = {"Password-protected session", "Encrypted (", "Non-password session"};
const size_t stampLength = 23; // "= 22-Dec-2026 11:00:00 "

// The log as the scanner sees it: no carriage returns, and no Ctrl-Z bytes at
// its end, which are the file's padding.
std::string dosText(const std::string& log) {
    std::string text;
    for (char c : log)
        if (c != '\r')
            text += c;
    while (!text.empty() && text.back() == 26)
        text.pop_back();
    return text;
}

int matchStep(int matched, const std::string& label, unsigned char c) {
    if (c == static_cast<unsigned char>(label[matched]))
        return matched + 1;
    if (c == static_cast<unsigned char>(label[0]))
        return 1;
    return 0;
}

size_t lineStart(const std::string& text, size_t at) {
    size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return newline == std::string::npos ? 0 : newline + 1;
}

// A label found at `at` counts only when its line before it holds no space
// followed directly by a colon: otherwise it stands in another field's text.
bool firstFieldOfLine(const std::string& text, size_t at) {
    size_t start = lineStart(text, at);
    return text.substr(start, at - start).find(" :") == std::string::npos;
}

// The length of the mailer's verdict of acceptance at `at`, or 0: it counts
// only right after a line's stamp.
size_t verdictAt(const std::string& text, size_t at) {
    if (at - lineStart(text, at) != stampLength)
        return 0;
    for (const std::string& verdict : verdicts)
        if (text.compare(at, verdict.size(), verdict) == 0)
            return verdict.size();
    return 0;
}

bool isAddress(const std::string& token, const char* address) {
    return address && *address && token == address;
}

bool twoDigits(const std::string& block, size_t at, int max, int& value) {
    char tens = block[at], units = block[at + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return false;
    value = (tens - '0') * 10 + (units - '0');
    return value <= max;
}

enum Waiting { forNothing, forTime, forVerdict };

} // namespace

ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout) {
    ScanResult result = {"", noSession, 0};
    const std::string text = dosText(log);
    const std::string notAccepted = "\n* Session not accepted by the mailer, skipped\n";
    Waiting waiting = forNothing;
    int sessionDiff = 0;
    int addressMatched = 0;
    int timeMatched = 0;

    size_t at = 0;
    while (at < text.size()) {
        if (waiting == forVerdict) {
            if (size_t length = verdictAt(text, at)) {
                at += length;
                waiting = forNothing;
                result.last = timed;
                result.diff = sessionDiff;
                addressMatched = 0;
                continue;
            }
        }
        unsigned char c = static_cast<unsigned char>(text[at++]);
        addressMatched = matchStep(addressMatched, addressLabel, c);
        if (addressMatched == static_cast<int>(addressLabel.size())) {
            addressMatched = 0;
            if (!firstFieldOfLine(text, at - addressLabel.size()))
                continue;
            if (waiting == forVerdict)
                result.report += notAccepted;
            timeMatched = 0;
            waiting = forNothing;
            if (at == text.size())
                break;
            at++; // the separator
            std::string token;
            while (at < text.size()) {
                char t = text[at++];
                if (t == ' ' || t == '\n')
                    break;
                token += t;
            }
            if (isAddress(token, first) || isAddress(token, second)) {
                waiting = forTime;
                result.last = noTime;
                result.diff = 0;
            }
            continue;
        }
        if (waiting != forTime)
            continue;
        timeMatched = matchStep(timeMatched, timeLabel, c);
        if (timeMatched < static_cast<int>(timeLabel.size()))
            continue;
        timeMatched = 0;
        if (!firstFieldOfLine(text, at - timeLabel.size()))
            continue;
        addressMatched = 0;
        size_t need = layout.timeSkip + layout.firstBlockLength + layout.secondBlockLength;
        if (text.size() - at < need)
            return result; // the entry is cut off: the session gave no time
        at += layout.timeSkip;
        std::string one = text.substr(at, layout.firstBlockLength);
        at += layout.firstBlockLength;
        std::string two = text.substr(at, layout.secondBlockLength);
        at += layout.secondBlockLength;

        int hh1, mm1, ss1, hh2, mm2, ss2;
        bool good = twoDigits(one, layout.remoteHourAt, 23, hh1) &&
                    twoDigits(one, layout.remoteMinuteAt, 59, mm1) &&
                    twoDigits(one, layout.remoteSecondAt, 59, ss1) &&
                    twoDigits(two, layout.localHourAt, 23, hh2) &&
                    twoDigits(two, layout.localMinuteAt, 59, mm2) &&
                    twoDigits(two, layout.localSecondAt, 59, ss2);
        if (!good) {
            result.report += "\n* Bad time entry, skipped\n";
            waiting = forNothing;
            continue;
        }
        int diff = (hh1 * 3600 + mm1 * 60 + ss1) - (hh2 * 3600 + mm2 * 60 + ss2);
        if (diff > 12 * 3600)
            diff -= 24 * 3600;
        else if (diff < -12 * 3600)
            diff += 24 * 3600;
        sessionDiff = diff;
        waiting = forVerdict;
        char lines[160];
        snprintf(lines, sizeof lines,
                 "\nremote time %d:%d:%d\n local time %d:%d:%d\n  diff time %d sec\n", hh1, mm1,
                 ss1, hh2, mm2, ss2, diff);
        result.report += lines;
    }
    if (waiting == forVerdict)
        result.report += notAccepted;
    return result;
}
