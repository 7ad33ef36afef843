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
    // With the program's descriptors gone from /proc, as where no /proc is
    // mounted (the sanitizers need the rest of it).
    bool noProc = false;
    std::string readOnlyFolder = {}; // a folder mounted read-only for the run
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

// Why runs as user nobody cannot be made here, for the tests that need one
// to say why they are skipped; empty where they can. Root inside
// `unshare -U -r` is the one user of its namespace: nobody (65534) is not
// mapped there, and root there still ignores the modes of its own files.
std::string nobodyUnavailable();
