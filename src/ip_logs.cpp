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

int compareIpLogNames(const char* a, const char* b) {
    const char *x, *y;
    size_t m, n;
    ipLogDigits(a, x, m);
    ipLogDigits(b, y, n);
    // Leading zeros count for nothing in the value.
    for (; m > 1 && *x == '0'; x++, m--) {
    }
    for (; n > 1 && *y == '0'; y++, n--) {
    }
    if (m != n)
        return m < n ? -1 : 1;
    int digits = memcmp(x, y, m);
    return digits != 0 ? digits : strcmp(a, b);
}

static int byIpLogOrder(const void* a, const void* b) {
    return compareIpLogNames(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

// Adds "* <name> could not be read: <reason>" to the lines of the logs not read.
static void notRead(OtherIpLogs& logs, size_t& length, const char* name, const char* reason) {
    const char* shown = shownText(name);
    size_t more = strlen(shown) + strlen(reason) + 24;
    char* grown = static_cast<char*>(realloc(logs.unread, length + more + 1));
    if (!grown)
        return;
    logs.unread = grown;
    length += static_cast<size_t>(
        snprintf(logs.unread + length, more + 1, "* %s could not be read: %s\n", shown, reason));
}

OtherIpLogs readOtherIpLogs(const char* path, const char* first, const char* second,
                            const LogLayout& layout, const Window& window,
                            const Platform& platform, unsigned char* block, size_t blockSize) {
    OtherIpLogs logs = {false, 0, nullptr, 0, nullptr, {}};
    FolderEntries entries;
    if (!platform.listFolderOf(platform.context, path, entries, logs.listError))
        return logs;
    logs.listed = true;
    const char* named = path + folderLength(path);
    // The other IP logs first, in their order; the rest of the names after.
    size_t kept = 0;
    for (size_t i = 0; i < entries.count; i++) {
        if (isIpLogName(entries.names[i]) && !sameEntryName(entries.names[i], named)) {
            char* name = entries.names[i];
            entries.names[i] = entries.names[kept];
            entries.names[kept++] = name;
        }
    }
    qsort(entries.names, kept, sizeof(char*), byIpLogOrder);
    size_t unreadLength = 0;
    for (size_t i = 0; i < kept; i++) {
        char* name = entries.names[i];
        char* sibling = pathBeside(path, name);
        int error = 0;
        FILE* file = sibling ? platform.openReadOnly(platform.context, sibling, error) : nullptr;
        free(sibling);
        if (!file) {
            notRead(logs, unreadLength, name, error != 0 ? errorText(error) : "not a regular file");
            continue;
        }
        Source src = fileSource(file, block, blockSize);
        ScanOutcome found = scan(src, first, second, layout, window, nullptr);
        fclose(file);
        if (src.readError != 0) {
            notRead(logs, unreadLength, name, strerror(src.readError));
            continue;
        }
        if (!found.inWindow)
            continue;
        if (logs.inWindow++ == 0) {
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

void release(OtherIpLogs& logs) {
    free(logs.first);
    free(logs.unread);
    logs.first = nullptr;
    logs.unread = nullptr;
}
