// Runs the built programs the only way tests may: with the fake clock
// preloaded, inside a user namespace (unshare -U -r) where the kernel refuses
// any clock set that gets past it. A run that hangs is killed after 30
// seconds.
#pragma once

#include <string>
#include <vector>

enum Stdout { toPipe, toFullDevice, toNothing, toTerminal };

struct Invocation {
    std::string program;           // path of the binary
    std::vector<std::string> args; // after the program name
    std::vector<std::string> env;  // NAME=value, beside TZ=UTC0 and the preload
    bool unprivileged = false;     // as user nobody
    bool noDevNull = false;        // with an empty /dev, as in a chroot or a minimal container
    std::string folder = "";       // the folder it runs in; the caller's where empty
    Stdout out = toPipe;
};

struct Outcome {
    int status;        // exit status, or 128 + signal
    std::string out;   // what the program wrote; from a terminal without carriage returns
};

// A scratch folder that user nobody can read, holding copies of the programs
// and the preload library so that they can be run from anywhere.
struct Sandbox {
    std::string dir;
    std::string korvan, korvanip, fakeclock;

    Sandbox();
    ~Sandbox();
    // Writes a file in the folder and returns its path.
    std::string file(const std::string& name, const std::string& contents, int mode = 0644) const;
    Outcome run(const Invocation& call) const;
};

std::string readFile(const std::string& path);
