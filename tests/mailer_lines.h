// Lines of the mailer's session logs, as it writes them, for fixtures; and a
// scratch folder to lay a log and its session record in.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A line: its tag, the stamp's local date and time, then its text at
// column 23; CRLF.
inline std::string logLine(char tag, const std::string& date, const std::string& time,
                           const std::string& text) {
    return std::string(1, tag) + " " + date + " " + time + " " + text + "\r\n";
}

// A data line, its label right-aligned in ten columns.
inline std::string dataLine(char tag, const std::string& date, const std::string& time,
                            const std::string& label, const std::string& value) {
    return logLine(tag, date, time, std::string(10 - label.size(), ' ') + label + " : " + value);
}

// A folder of its own for each fixture, removed with all it holds.
struct Folder {
    std::string dir;
    Folder() {
        char name[] = "/tmp/korvan-folder-XXXXXX";
        dir = mkdtemp(name) ? name : "";
    }
    ~Folder() { std::system(("rm -rf '" + dir + "'").c_str()); }
    // Writes the file `name` and returns its path.
    std::string put(const std::string& name, const std::string& contents) const {
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(contents.data(), 1, contents.size(), f);
            fclose(f);
        }
        return path;
    }
};
