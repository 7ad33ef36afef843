// Windows: the system's side of the platform seam.
#include "platform_windows.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

// Windows counts 100-nanosecond ticks from 1601-01-01.
static const int64_t ticksPerSecond = 10000000;
static const int64_t secondsTo1970 = 11644473600;

FILETIME fileTimeOf(Instant t) {
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>((static_cast<int64_t>(t.seconds) + secondsTo1970) * ticksPerSecond +
                                            t.nanoseconds / 100);
    FILETIME ft = {ticks.LowPart, ticks.HighPart};
    return ft;
}

Instant instantOf(FILETIME ft) {
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    time_t seconds = static_cast<time_t>(static_cast<int64_t>(ticks.QuadPart / ticksPerSecond) - secondsTo1970);
    return {seconds, static_cast<long>(ticks.QuadPart % ticksPerSecond) * 100};
}

static Instant realNow(void*) {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return instantOf(ft);
}

void enableSystemTimePrivilege() {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // Where the token does not hold the right, the set says so.
    if (LookupPrivilegeValueA(nullptr, SE_SYSTEMTIME_NAME, &wanted.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &wanted, sizeof wanted, nullptr, nullptr);
    CloseHandle(token);
}

// The clock is set in UTC, so that a change of daylight saving time cannot
// shift it; to the millisecond, which is what Windows takes.
static int realSetClock(void*, Instant t) {
    enableSystemTimePrivilege();
    FILETIME ft = fileTimeOf(t);
    SYSTEMTIME utc;
    if (!FileTimeToSystemTime(&ft, &utc) || !SetSystemTime(&utc))
        return static_cast<int>(GetLastError());
    return 0;
}

wchar_t* wideText(const char* utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    wchar_t* text = static_cast<wchar_t*>(calloc(length > 0 ? length : 1, sizeof(wchar_t)));
    if (text && length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, length);
    return text;
}

char* narrowText(const wchar_t* text, UINT codePage) {
    int length = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    char* bytes = static_cast<char*>(calloc(length > 0 ? length : 1, 1));
    if (bytes && length > 0)
        WideCharToMultiByte(codePage, 0, text, -1, bytes, length, nullptr, nullptr);
    return bytes;
}

// The mailer holds its files open for writing and lets others only read
// them, and opens its log for every line it writes: a file is opened only
// for reading, and lets others read, write and delete it, so that none of
// the mailer's writes is refused meanwhile. Only a file on a disk is read,
// the log too: nothing else there (NUL, a serial line) is one of the
// mailer's.
static FILE* realOpenReadOnly(void*, const char* path, int& error) {
    wchar_t* name = wideText(path);
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    free(name);
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        error = 0;
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        error = runtimeError(errno);
        CloseHandle(file);
        return nullptr;
    }
    FILE* opened = _fdopen(fd, "rb");
    if (!opened) {
        error = runtimeError(errno);
        _close(fd);
    }
    return opened;
}

static FILE* realOpenLog(void* context, const char* path) {
    int error;
    return realOpenReadOnly(context, path, error);
}

struct NoteFile {
    HANDLE file;
};

// A folder or a reparse point (a link, a junction) is refused by its name's
// attributes before any open, and a file of several names, or one that is
// not on a disk, once opened. The open shares nothing: it is the lock.
static NoteOpen realOpenNote(void*, const char* path, NoteFile*& note, int& error) {
    wchar_t* name = wideText(path);
    DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) {
        error = static_cast<int>(GetLastError());
        free(name);
        return noteOpenFailed;
    }
    const DWORD irregular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & irregular)) {
        free(name);
        return noteIrregular;
    }
    HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    free(name);
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return error == ERROR_SHARING_VIOLATION ? noteBusy : noteOpenFailed;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return noteIrregular;
    }
    if (!GetFileInformationByHandle(file, &info)) {
        error = static_cast<int>(GetLastError());
        CloseHandle(file);
        return noteOpenFailed;
    }
    if ((info.dwFileAttributes & irregular) || info.nNumberOfLinks != 1) {
        CloseHandle(file);
        return noteIrregular;
    }
    note = static_cast<NoteFile*>(malloc(sizeof(NoteFile)));
    if (!note) {
        CloseHandle(file);
        error = ERROR_NOT_ENOUGH_MEMORY;
        return noteOpenFailed;
    }
    note->file = file;
    return noteOpened;
}

static int realReadNote(void*, NoteFile* note, unsigned char*& bytes, size_t& length) {
    if (SetFilePointer(note->file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return static_cast<int>(GetLastError());
    size_t room = 0;
    bytes = nullptr;
    length = 0;
    for (;;) {
        if (length == room) {
            room = room ? 2 * room : 4096;
            unsigned char* grown = static_cast<unsigned char*>(realloc(bytes, room));
            if (!grown) {
                free(bytes);
                bytes = nullptr;
                return ERROR_NOT_ENOUGH_MEMORY;
            }
            bytes = grown;
        }
        DWORD got;
        if (!ReadFile(note->file, bytes + length, static_cast<DWORD>(room - length), &got, nullptr)) {
            free(bytes);
            bytes = nullptr;
            return static_cast<int>(GetLastError());
        }
        if (got == 0)
            return 0;
        length += got;
    }
}

// Never cut first: a run that stops halfway leaves the old entries whole.
static int realWriteNote(void*, NoteFile* note, const unsigned char* bytes, size_t length) {
    if (SetFilePointer(note->file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return static_cast<int>(GetLastError());
    size_t done = 0;
    while (done < length) {
        DWORD put;
        if (!WriteFile(note->file, bytes + done, static_cast<DWORD>(length - done), &put, nullptr))
            return static_cast<int>(GetLastError());
        done += put;
    }
    if (!SetEndOfFile(note->file) || !FlushFileBuffers(note->file))
        return static_cast<int>(GetLastError());
    return 0;
}

static void realCloseNote(void*, NoteFile* note) {
    CloseHandle(note->file);
    free(note);
}

static void realPause(void*, int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

static bool realListFolderOf(void*, const char* path, FolderEntries& entries, int& error);

const Platform realPlatform = {realNow,        realSetClock,  realOpenLog,
                               realOpenReadOnly, realListFolderOf, realOpenNote,
                               realReadNote,   realWriteNote, realCloseNote,
                               realPause,      nullptr};

// msvcrt's fseek and ftell count in 32 bits; its fpos_t has 64, and XP's
// msvcrt has _filelengthi64 (not _fseeki64 or _ftelli64).
bool fileSize(FILE* file, long long& size) {
    size = _filelengthi64(_fileno(file));
    return size >= 0;
}

bool readAt(FILE* file, long long offset, unsigned char* bytes, size_t length) {
    fpos_t at = offset;
    return fsetpos(file, &at) == 0 && fread(bytes, 1, length, file) == length;
}

size_t folderLength(const char* path) {
    // A folder ends in either slash, or in the colon of a drive.
    size_t folder = 0;
    for (size_t i = 0; path[i]; i++)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            folder = i + 1;
    return folder;
}

// Where the report goes: a console takes it as UTF-16, whatever its code
// page; a file or a pipe takes code page 437 bytes and CRLF.
static bool reportToConsole = false;

// Text in UTF-8 as the report's stream takes it.
static const char* reportText(const wchar_t* text) {
    return narrowText(text, reportToConsole ? CP_UTF8 : CP_OEMCP);
}

const FolderCalls systemFolderCalls = {FindFirstFileW, FindNextFileW, FindClose, malloc, free};

bool listFolderWith(const FolderCalls& calls, const char* path, FolderEntries& entries, int& error) {
    size_t length = folderLength(path);
    char* pattern = static_cast<char*>(calls.allocate(length + 2));
    if (!pattern) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    memcpy(pattern, path, length);
    strcpy(pattern + length, "*");
    wchar_t* wide = wideText(pattern);
    calls.release(pattern);
    WIN32_FIND_DATAW found;
    HANDLE find = calls.findFirst(wide, &found);
    free(wide);
    if (find == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return false;
    }
    entries = {nullptr, 0};
    size_t room = 0;
    error = 0;
    do {
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0)
            continue;
        if (!addEntry(entries, room, narrowText(found.cFileName, CP_UTF8))) {
            error = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
    } while (calls.findNext(find, &found));
    if (error == 0 && GetLastError() != ERROR_NO_MORE_FILES)
        error = static_cast<int>(GetLastError());
    calls.findClose(find);
    return error == 0;
}

static bool realListFolderOf(void*, const char* path, FolderEntries& entries, int& error) {
    return listFolderWith(systemFolderCalls, path, entries, error);
}

bool sameEntryName(const char* a, const char* b) {
    for (;; a++, b++) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

int runtimeError(int errnoValue) { return -errnoValue; }

const char* errorText(int code) {
    if (code < 0)
        return strerror(-code);
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                  nullptr, static_cast<DWORD>(code), 0,
                                  reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) {
        static char number[32];
        snprintf(number, sizeof number, "error %d", code);
        return number;
    }
    // With its line breaks gone, the text may still end in a space.
    while (length > 0 && (text[length - 1] == L' ' || text[length - 1] == L'\r' || text[length - 1] == L'\n'))
        text[--length] = L'\0';
    const char* shown = reportText(text);
    LocalFree(text);
    return shown;
}

bool localTime(time_t t, struct tm& tm) { return localtime_s(&tm, &t) == 0; }

char** programArguments(int argc, char** argv) {
    // The system's own arguments are UTF-16; msvcrt's are in the ANSI code
    // page, which lacks most alphabets.
    int count;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide || count != argc)
        return argv;
    char** utf8 = static_cast<char**>(calloc(count + 1, sizeof(char*)));
    for (int i = 0; utf8 && i < count; i++)
        utf8[i] = narrowText(wide[i], CP_UTF8);
    LocalFree(wide);
    return utf8 ? utf8 : argv;
}

// A console gets the report through a pipe, from a thread that writes what
// comes out of it with WriteConsoleW.
struct ConsoleWriter {
    HANDLE pipe;    // the end the thread reads
    HANDLE console; // where it writes
    HANDLE thread;
    bool failed;    // a write to the console failed
};
static ConsoleWriter writer;

// How many bytes at the start of text[0, length) are whole UTF-8 characters.
static DWORD wholeCharacters(const char* text, DWORD length) {
    DWORD end = length;
    for (DWORD back = 0; back < 4 && end > 0; back++) {
        unsigned char c = text[end - 1];
        if (c < 0x80)
            break;
        end--;
        if (c >= 0xc0) {
            int size = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
            return back + 1 >= static_cast<DWORD>(size) ? length : end;
        }
    }
    return length;
}

static DWORD WINAPI writeToConsole(void*) {
    static char bytes[16384 + 4];
    static wchar_t text[sizeof bytes];
    DWORD kept = 0, got;
    while (ReadFile(writer.pipe, bytes + kept, 16384, &got, nullptr) && got > 0) {
        DWORD length = kept + got;
        DWORD whole = wholeCharacters(bytes, length);
        int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(whole), text, sizeof bytes);
        DWORD written;
        // Each line end as the console wants it.
        int from = 0;
        for (int i = 0; i <= count && !writer.failed; i++) {
            if (i < count && text[i] != L'\n')
                continue;
            if (i > from && !WriteConsoleW(writer.console, text + from, i - from, &written, nullptr))
                writer.failed = true;
            if (i < count && !WriteConsoleW(writer.console, L"\r\n", 2, &written, nullptr))
                writer.failed = true;
            from = i + 1;
        }
        kept = length - whole;
        memmove(bytes, bytes + whole, kept);
    }
    return 0;
}

FILE* beginReport(FILE* out) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode;
    HANDLE pipeIn;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) &&
        CreatePipe(&writer.pipe, &pipeIn, nullptr, 65536)) {
        writer.console = handle;
        writer.thread = CreateThread(nullptr, 0, writeToConsole, nullptr, 0, nullptr);
        int fd = writer.thread ? _open_osfhandle(reinterpret_cast<intptr_t>(pipeIn), _O_WRONLY | _O_BINARY) : -1;
        FILE* report = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
        if (report) {
            reportToConsole = true;
            setvbuf(report, nullptr, _IOFBF, 65536);
            return report;
        }
        // No console writer after all: the report goes to `out` as it is.
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(pipeIn);
        if (writer.thread) {
            WaitForSingleObject(writer.thread, INFINITE);
            CloseHandle(writer.thread);
        }
        CloseHandle(writer.pipe);
    }
    // msvcrt leaves a device unbuffered, which would write it a piece at a
    // time: the report is written in a few large writes instead.
    setvbuf(out, nullptr, _IOFBF, 65536);
    return out;
}

bool endReport(FILE* report, FILE* out) {
    if (report == out)
        return fflush(out) == 0 && !ferror(out);
    bool written = fflush(report) == 0 && !ferror(report);
    fclose(report); // the thread reads the rest, then the end
    WaitForSingleObject(writer.thread, INFINITE);
    CloseHandle(writer.thread);
    CloseHandle(writer.pipe);
    return written && !writer.failed;
}

bool isUtf8Terminal(FILE*) { return reportToConsole; }

const char* shownText(const char* argument) {
    if (reportToConsole)
        return argument;
    wchar_t* wide = wideText(argument);
    const char* shown = reportText(wide);
    free(wide);
    return shown;
}
