#include "ip_logs.h"

#include <cstdlib>
#include <cstring>

#include "paths.h"

static bool sameLetters(const char* text, const char* upper, size_t length) {
    for (size_t i = 0; i < length; i++) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// The digits of n in IP_<n>.LOG, and how many there are; false for another
// name.
static bool ipLogDigits(const char* name, const char*& digits, size_t& count) {
    // The shortest name that fits has 8 characters: 3 for the prefix, one digit and 4 for the
    // ending.
    size_t length = strlen(name);
    if (length < 8 || !sameLetters(name, "IP_", 3) || !sameLetters(name + length - 4, ".LOG", 4))
        return false;
    digits = name + 3;
    count = length - 7;
    for (size_t i = 0; i < count; i++)
        if (digits[i] < '0' || digits[i] > '9')
            return false;
    return true;
}

bool isIpLogName(const char* name) {
    const char* digits;
    size_t count;
    return ipLogDigits(name, digits, count);
}

bool isOtherLogName(const char* name) {
    size_t length = strlen(name);
    return length > 4 && sameLetters(name + length - 4, ".LOG", 4) && !isIpLogName(name);
}

// Both names must have passed isIpLogName: the digit pointers and counts are set only for such
// names.
int compareIpLogNames(const char* a, const char* b) {
    const char *x, *y;
    size_t m, n;
    ipLogDigits(a, x, m);
    ipLogDigits(b, y, n);
    // Leading zeros count for nothing in the value.
    for (; m > 1 && *x == '0'; x++, m--) {
    }
    // The last digit stays even when it is 0, so a number of zeros alone still has one digit to
    // compare.
    for (; n > 1 && *y == '0'; y++, n--) {
    }
    // Without leading zeros the longer number is the larger: IP_007.LOG comes before IP_12.LOG, as
    // 1 digit against 2.
    if (m != n)
        return m < n ? -1 : 1;
    int digits = memcmp(x, y, m);
    return digits != 0 ? digits : strcmp(a, b);
}

static int byIpLogOrder(const void* a, const void* b) {
    return compareIpLogNames(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

static int byBytes(const void* a, const void* b) {
    return strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

// Moves the names from `from` on that `wanted` takes to the front of the
// rest, and returns where they end.
static size_t gather(FolderEntries& entries, size_t from, const char* named,
                     bool (*wanted)(const char*)) {
    size_t kept = from;
    for (size_t i = from; i < entries.count; i++) {
        if (wanted(entries.names[i]) && !sameEntryName(entries.names[i], named)) {
            char* name = entries.names[i];
            entries.names[i] = entries.names[kept];
            entries.names[kept++] = name;
        }
    }
    return kept;
}

// Appends a line that `format` makes of a log's name and a text, allocated,
// to `lines` of `length` bytes.
static void addLine(char*& lines, size_t& length, const char* format, const char* name,
                    const char* text) {
    const char* shown = shownText(name);
    size_t more = strlen(format) + strlen(shown) + strlen(text);
    char* grown = static_cast<char*>(realloc(lines, length + more + 1));
    if (!grown)
        return;
    lines = grown;
    length += static_cast<size_t>(snprintf(lines + length, more + 1, format, shown, text));
}

// The log at `path`, opened as the mailer's other files are; null, with the
// system's code in `error` (0 for a file that is not a regular one), where
// it cannot be.
static FILE* openSibling(const char* path, const char* name, const Platform& platform, int& error) {
    char* sibling = pathBeside(path, name);
    error = 0;
    FILE* file = sibling ? platform.openReadOnly(platform.context, sibling, error) : nullptr;
    free(sibling);
    return file;
}

// Whether the log begins as every line of the mailer's logs does: a tag, a
// space, a stamp and a space. Our own report file, among others, does not.
// Reads the log's first block, which the scan then starts from.
static bool beginsAsMailerLog(Source& src) {
    if (!refill(src) || src.end - src.next < stampLength)
        return false;
    LineStamp head;
    head.there = src.next[stampLength - 1] == stampSeparator;
    memcpy(head.text, src.next, sizeof head.text);
    Moment local;
    return head.there && readStamp(head, local);
}

FolderLogs readFolderLogs(const char* path, const char* first, const char* second,
                          const LogLayout& layout, const Window& window,
                          const Platform& platform, unsigned char* block, size_t blockSize) {
    FolderLogs logs = {false, 0, nullptr, nullptr, 0, nullptr, {}};
    FolderEntries entries;
    if (!platform.listFolderOf(platform.context, path, entries, logs.listError))
        return logs;
    logs.listed = true;
    const char* named = path + folderLength(path);
    // The other IP logs first, in their order; then the other lines' logs;
    // the rest of the names after.
    size_t ipLogs = gather(entries, 0, named, isIpLogName);
    size_t otherLogs = gather(entries, ipLogs, named, isOtherLogName);
    qsort(entries.names, ipLogs, sizeof(char*), byIpLogOrder);
    qsort(entries.names + ipLogs, otherLogs - ipLogs, sizeof(char*), byBytes);
    size_t unreadLength = 0, otherLength = 0;
    for (size_t i = 0; i < otherLogs; i++) {
        char* name = entries.names[i];
        bool ipLog = i < ipLogs;
        int error;
        FILE* file = openSibling(path, name, platform, error);
        if (!file) {
            if (ipLog)
                addLine(logs.unread, unreadLength, "* %s could not be read: %s\n", name,
                        error != 0 ? errorText(error) : "not a regular file");
            continue;
        }
        Source src = fileSource(file, block, blockSize);
        if (!ipLog && !beginsAsMailerLog(src)) {
            fclose(file);
            continue;
        }
        ScanOutcome found = scan(src, first, second, layout, window, nullptr);
        fclose(file);
        if (src.readError != 0) {
            if (ipLog)
                addLine(logs.unread, unreadLength, "* %s could not be read: %s\n", name,
                        strerror(src.readError));
            continue;
        }
        if (!found.inWindow)
            continue;
        if (!ipLog) {
            addLine(logs.otherLines, otherLength, "* %s %s\n", name,
                    "shows a session of the node at its recorded time, clock left alone");
        } else if (logs.inWindow++ == 0) {
            logs.first = name;
            logs.found = found;
        }
    }
    for (size_t i = 0; i < entries.count; i++)
        if (entries.names[i] != logs.first)
            free(entries.names[i]);
    free(entries.names);
    return logs;
}

void release(FolderLogs& logs) {
    free(logs.first);
    free(logs.unread);
    free(logs.otherLines);
    logs.first = nullptr;
    logs.unread = nullptr;
    logs.otherLines = nullptr;
}
