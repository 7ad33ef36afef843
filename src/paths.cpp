/*
 * Builds a sibling path from the folder part, its separator kept, and the name; without a folder,
 * the name alone.
 */
#include "paths.h"

#include <cstdlib>
#include <cstring>

#include "platform.h"

char* pathBeside(const char* path, const char* name) {
    size_t folder = folderLength(path);
    char* beside = static_cast<char*>(malloc(folder + strlen(name) + 1));
    if (beside) {
        memcpy(beside, path, folder);
        strcpy(beside + folder, name);
    }
    return beside;
}
