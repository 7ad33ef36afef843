/*
 * The stream grows `data` and brings it and `size` up to date at a flush or close, so text()
 * flushes before it copies and the destructor frees only after closing.
 */
#include "capture.h"

#include <cstdlib>

Capture::Capture() : file(open_memstream(&data, &size)) {}

Capture::~Capture() {
    fclose(file);
    free(data);
}

std::string Capture::text() {
    fflush(file);
    return std::string(data, size);
}

FILE* streamOf(const std::string& text) {
    return fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
}
