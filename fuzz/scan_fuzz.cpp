// Feeds arbitrary bytes to the scanner as a log and checks it against the
// reference scanner.
//
// Byte 0 picks the layout, the addresses, the width of the vectors that
// search for labels and the local zone that BinkP's times are compared in,
// byte 1 the block size (0 scans the bytes in place) in its low seven bits,
// and in its high bit a window that holds every stamp, so that connections
// are watched for from the first session of the node on; the rest is the
// log, whose length picks the window's recorded address. New York's zone has
// summer time: of a stamp's two readings, the window picks the earlier, as
// the reference does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "scan_text.h"
#include "vector_width.h"

static const char* const firsts[] = {"2:5020/1", "2:5020/1.5", "1:1/1", ""};
static const char* const seconds[] = {nullptr, "2:5020/10", "2:5020/1", "2:5020/",
                                      "2:5020/1.12345", "1:1/1", "", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const LogLayout& layout = data[0] & 1 ? ipLayout : lineLayout;
    const char* first = firsts[(data[0] >> 1) & 3];
    const char* second = seconds[(data[0] >> 3) & 7];
    allowWideVectors((data[0] & 0x40) == 0);
    static int zone = -1;
    if (zone != data[0] >> 7) {
        zone = data[0] >> 7;
        setenv("TZ", zone ? "MSK-3" : "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    size_t block = data[1] & 0x7f;
    static const char* const recorded[] = {"2:5020/1", "2:5020/1.5", "2:5020/10", "1:1/1"};
    Window window = noWindow;
    if (data[1] & 0x80) {
        window = {true, 0, 40000000000LL, {}};
        snprintf(window.recorded, sizeof window.recorded, "%s", recorded[size % 4]);
    }
    std::string log(reinterpret_cast<const char*>(data) + 2, size - 2);

    ScanResult want = referenceScan(log, first, second, layout, window);
    ScanResult got = scanText(log, first, second, layout, block, window);
    if (got.report != want.report || got.last != want.last || got.diff != want.diff ||
        got.listsRecorded != want.listsRecorded || got.inWindow != want.inWindow ||
        got.oneConnection != want.oneConnection) {
        fprintf(stderr,
                "scanner and reference differ\nscanner:\n%s(%d, %d, lists recorded %d, in window %d, "
                "one connection %d)\nreference:\n%s(%d, %d, lists recorded %d, in window %d, one "
                "connection %d)\n",
                got.report.c_str(), got.last, got.diff, got.listsRecorded, got.inWindow,
                got.oneConnection, want.report.c_str(), want.last, want.diff, want.listsRecorded,
                want.inWindow, want.oneConnection);
        abort();
    }
    return 0;
}
