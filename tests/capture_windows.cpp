// Windows has neither open_memstream nor fmemopen: the streams go through
// files in the working directory, one of each at a time.
#include "capture.h"

static const char capturePath[] = "capture.out";
static const char streamPath[] = "stream.in";

Capture::Capture() : file(fopen(capturePath, "w+b")) {}

Capture::~Capture() {
    fclose(file);
    remove(capturePath);
}

std::string Capture::text() {
    fflush(file);
    long size = ftell(file);
    std::string text(size > 0 ? size : 0, '\0');
    rewind(file);
    size_t got = fread(&text[0], 1, text.size(), file);
    text.resize(got);
    fseek(file, 0, SEEK_END);
    return text;
}

FILE* streamOf(const std::string& text) {
    FILE* file = fopen(streamPath, "w+b");
    if (file) {
        fwrite(text.data(), 1, text.size(), file);
        rewind(file);
    }
    return file;
}
