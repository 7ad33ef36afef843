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
