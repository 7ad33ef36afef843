#include "reference_scanner.h"

#include <cstdio>

namespace {

// The log as the scanner sees it: no carriage returns, nothing after a Ctrl-Z.
struct Text {
    std::string chars;
    size_t at = 0;
};

Text dosText(const std::string& log) {
    Text text;
    for (char c : log) {
        if (c == 26)
            break;
        if (c != '\r')
            text.chars += c;
    }
    return text;
}

bool atEnd(const Text& text) { return text.at >= text.chars.size(); }

unsigned char take(Text& text) { return static_cast<unsigned char>(text.chars[text.at++]); }

int matchStep(int matched, const std::string& label, unsigned char c) {
    if (c == static_cast<unsigned char>(label[matched]))
        return matched + 1;
    if (c == static_cast<unsigned char>(label[0]))
        return 1;
    return 0;
}

// A label found at `at` counts only when its line before it holds no space
// followed directly by a colon: otherwise it stands in another field's text.
bool firstFieldOfLine(const std::string& text, size_t at) {
    std::string before = text.substr(0, at);
    std::string line = before.substr(before.rfind('\n') + 1); // npos + 1 is 0
    return line.find(" :") == std::string::npos;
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

} // namespace

ScanResult referenceScan(const std::string& log, const char* first, const char* second,
                         const LogLayout& layout) {
    const std::string addressLabel = "Address :";
    const std::string timeLabel = "Time ";
    ScanResult result = {"", 0};
    Text text = dosText(log);
    bool waitingForTime = false;
    int addressMatched = 0;
    int timeMatched = 0;

    while (!atEnd(text)) {
        unsigned char c = take(text);
        addressMatched = matchStep(addressMatched, addressLabel, c);
        if (waitingForTime)
            timeMatched = matchStep(timeMatched, timeLabel, c);

        if (addressMatched == static_cast<int>(addressLabel.size())) {
            addressMatched = 0;
            if (!firstFieldOfLine(text.chars, text.at - addressLabel.size()))
                continue;
            timeMatched = 0;
            if (atEnd(text))
                break;
            take(text); // the separator
            std::string token;
            while (!atEnd(text)) {
                unsigned char t = take(text);
                if (t == ' ' || t == '\n')
                    break;
                token += static_cast<char>(t);
            }
            waitingForTime = isAddress(token, first) || isAddress(token, second);
        } else if (waitingForTime && timeMatched == static_cast<int>(timeLabel.size())) {
            if (!firstFieldOfLine(text.chars, text.at - timeLabel.size())) {
                timeMatched = 0;
                continue;
            }
            waitingForTime = false;
            addressMatched = 0;
            timeMatched = 0;
            size_t need = layout.timeSkip + layout.firstBlockLength + layout.secondBlockLength;
            if (text.chars.size() - text.at < need)
                break;
            text.at += layout.timeSkip;
            std::string one = text.chars.substr(text.at, layout.firstBlockLength);
            text.at += layout.firstBlockLength;
            std::string two = text.chars.substr(text.at, layout.secondBlockLength);
            text.at += layout.secondBlockLength;

            int hh1, mm1, ss1, hh2, mm2, ss2;
            bool good = twoDigits(one, layout.remoteHourAt, 23, hh1) &&
                        twoDigits(one, layout.remoteMinuteAt, 59, mm1) &&
                        twoDigits(one, layout.remoteSecondAt, 59, ss1) &&
                        twoDigits(two, layout.localHourAt, 23, hh2) &&
                        twoDigits(two, layout.localMinuteAt, 59, mm2) &&
                        twoDigits(two, layout.localSecondAt, 59, ss2);
            if (!good) {
                result.report += "\n* Bad time entry, skipped\n";
                continue;
            }
            int diff = (hh1 * 3600 + mm1 * 60 + ss1) - (hh2 * 3600 + mm2 * 60 + ss2);
            if (diff > 12 * 3600)
                diff -= 24 * 3600;
            else if (diff < -12 * 3600)
                diff += 24 * 3600;
            result.diff = diff;
            char lines[160];
            snprintf(lines, sizeof lines,
                     "\nremote time %d:%d:%d\n local time %d:%d:%d\n  diff time %d sec\n", hh1,
                     mm1, ss1, hh2, mm2, ss2, diff);
            result.report += lines;
        }
    }
    return result;
}
