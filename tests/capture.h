// A FILE* whose output a test can read back, and one that reads a test's
// text: in memory on POSIX systems, through files in the working directory
// on Windows.
#pragma once

#include <cstdio>
#include <string>

struct Capture {
    char* data = nullptr;
    size_t size = 0;
    FILE* file;

    Capture();
    ~Capture();
    std::string text();
};

// A stream that reads `text`, which must outlive it; closed with fclose.
FILE* streamOf(const std::string& text);
