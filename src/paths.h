// Paths of the mailer's other files, beside the log.
#pragma once

// The path of the file `name` in the folder of the file at `path`.
// Allocated, for the caller to free; null when memory runs out.
char* pathBeside(const char* path, const char* name);
