// A FILE* whose output a test can read back.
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
