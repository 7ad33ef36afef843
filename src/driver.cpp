#include "driver.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "clock.h"
#include "report.h"

static const size_t logBlockSize = 64 * 1024;

// A log opened while standard output is closed would be given its descriptor
// and receive the report. Each closed standard descriptor is held by one that
// cannot be written, so that a lost report is still noticed as one.
static void holdStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDONLY);
}

static void printBanner(const Program& program, FILE* out) {
    fprintf(out, "Korvan v1.0 for Argus\n");
    fprintf(out, "Sets this node's clock from a remote node's, as the session log shows it.\n\n");
    fprintf(out, "usage: korvan.exe %s 2:5020/1\n", program.logName);
}

ExitStatus run(int argc, char** argv, const Program& program, const Platform& platform,
               FILE* out) {
    if (argc < 3) {
        printBanner(program, out);
        fflush(out);
        return exitUsage;
    }
    const char* path = argv[1];
    const char* first = argv[2];
    const char* second = argc > 3 ? argv[3] : nullptr;

    holdStandardDescriptors();
    // Opened for reading and update, though it is never written: a log that
    // cannot be opened so is refused.
    FILE* log = fopen(path, "r+b");
    if (!log) {
        fprintf(out, "Error opening %s", path);
        fflush(out);
        return exitFailure;
    }
    bool utf8 = isUtf8Terminal(out);
    printFrame(out, true, utf8);
    fprintf(out, "* Start program at %s", dateText(platform.now(platform.context)).text);
    fprintf(out, "* %s %s\n", str1, first);

    // One block at a time; 64 KiB stays in the processor's cache between reads.
    static unsigned char block[logBlockSize];
    Source src = fileSource(log, block, sizeof block);
    int diff = scan(src, first, second, *program.layout, out);
    bool set = adjust(diff, platform, out);

    printFrame(out, false, utf8);
    fclose(log);
    if (fflush(out) != 0 || ferror(out))
        return exitFailure;
    return set ? exitOk : exitFailure;
}
