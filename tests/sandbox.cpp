/*
 * Runs a program inside a throwaway folder and hands back its exit status with what it wrote to
 * standard output. The constructor copies the programs and a preload library into that folder, and
 * the destructor removes it. Each run turns its Invocation into one chain of wrapper commands,
 * forks, executes the chain in the child and reads the output to its end before collecting the
 * status.
 */
#include "sandbox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

static std::string copyInto(const std::string& dir, const std::string& from) {
    // The slash is kept, so "/build/tool" becomes dir + "/tool"; a path without a slash would make
    // substr throw.
    std::string to = dir + from.substr(from.rfind('/'));
    // The temporary stream closes at the end of this statement, so the copy is complete before it
    // is made executable.
    std::ofstream(to, std::ios::binary) << readFile(from);
    chmod(to.c_str(), 0755);
    return to;
}

Sandbox::Sandbox() {
    char name[] = "/tmp/korvan-test-XXXXXX";
    dir = mkdtemp(name);
    // mkdtemp leaves the folder to its owner alone; a run under another user id must be able to
    // enter it.
    chmod(dir.c_str(), 0755);
    korvan = copyInto(dir, KORVAN_BIN);
    korvanip = copyInto(dir, KORVANIP_BIN);
    fakeclock = copyInto(dir, FAKECLOCK_LIB);
}

Sandbox::~Sandbox() {
    std::string command = "rm -rf '" + dir + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", dir.c_str());
}

std::string Sandbox::file(const std::string& name, const std::string& contents, int mode) const {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    chmod(path.c_str(), mode);
    return path;
}

// Whether `id` is mapped in this process's user namespace by the map at `path`
// (lines of: first id inside, first id outside, count).
static bool mapped(const char* path, unsigned long id) {
    std::ifstream map(path);
    unsigned long inside, outside, count;
    // Subtracting avoids an overflow of inside + count. With id 65534, the line "0 100000 65536"
    // matches, while "0 1000 1" does not.
    while (map >> inside >> outside >> count)
        if (id >= inside && id - inside < count)
            return true;
    return false;
}

std::string nobodyUnavailable() {
    const unsigned long nobody = 65534;
    if (geteuid() != 0)
        return ""; // an ordinary user's runs are unprivileged already
    if (mapped("/proc/self/uid_map", nobody) && mapped("/proc/self/gid_map", nobody))
        return "";
    return "user nobody is not mapped in this user namespace: no run can drop root";
}

static std::vector<std::string> commandLine(const Sandbox& box, const Invocation& call) {
    std::vector<std::string> words;
    // Run by an ordinary user, the tests are unprivileged already; but mapped
    // to root in the namespace, that user could still write its own
    // read-only files there.
    bool root = geteuid() == 0;
    // Each wrapper executes the words after it, so the user id is dropped before unshare makes the
    // namespace.
    if (call.unprivileged && root)
        words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const char* w : {"timeout", "-s", "KILL", "30", "unshare", "-U"})
        words.push_back(w);
    if (root || !call.unprivileged)
        words.push_back("-r");
    std::string mounts;
    if (call.noDevNull)
        mounts += "mount -t tmpfs none /dev && ";
    // The shell's process becomes the program's: $$ names it.
    if (call.noProc)
        mounts += "mount -t tmpfs none /proc/$$/fd && ";
    if (!call.readOnlyFolder.empty())
        mounts += "mount --bind '" + call.readOnlyFolder + "' '" + call.readOnlyFolder +
                  "' && mount -o remount,bind,ro '" + call.readOnlyFolder + "' && ";
    // The mounts live in a mount namespace of their own. The last "sh" becomes $0, so "$@" starts
    // at env, and the && chain keeps the program from starting if a mount fails.
    if (!mounts.empty())
        for (const std::string& w : {std::string("-m"), std::string("sh"), std::string("-c"),
                                     mounts + "exec \"$@\"", std::string("sh")})
            words.push_back(w);
    words.insert(words.end(), {"env", "-i"});
    if (!call.folder.empty())
        words.insert(words.end(), {"-C", call.folder});
    for (const char* w : {"TZ=UTC0", "ASAN_OPTIONS=verify_asan_link_order=0"})
        words.push_back(w);
    // Set through env, the preload reaches the program but not the wrappers before it. The call's
    // own variables follow, so they override these defaults.
    words.push_back("LD_PRELOAD=" + box.fakeclock);
    words.insert(words.end(), call.env.begin(), call.env.end());
    words.push_back(call.program);
    words.insert(words.end(), call.args.begin(), call.args.end());
    return words;
}

[[noreturn]] static void execute(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails; _exit leaves the parent's copied stdio buffers unflushed.
    _exit(127);
}

static std::string drain(int fd) {
    std::string all;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            all.append(buffer, got);
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return all; // end of file, or EIO once a terminal's other side is gone
    }
}

static int statusOf(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is told as a shell tells it: KILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Outcome Sandbox::run(const Invocation& call) const {
    std::vector<std::string> words = commandLine(*this, call);
    if (call.out == toTerminal) {
        int master;
        pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0)
            execute(words);
        std::string raw = drain(master);
        close(master);
        std::string out;
        // The terminal turns each "\n" into "\r\n"; dropping every '\r' undoes that.
        for (char c : raw)
            if (c != '\r')
                out += c;
        return {statusOf(pid), out};
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(open("/dev/null", O_RDONLY), 0);
        if (call.out == toPipe)
            dup2(pipeEnds[1], 1);
        else if (call.out == toFullDevice)
            dup2(open("/dev/full", O_WRONLY), 1);
        close(pipeEnds[1]);
        if (call.out == toNothing)
            close(1);
        execute(words);
    }
    // While the parent holds a write end, drain would never see the end of the file.
    close(pipeEnds[1]);
    // Reading comes before waiting, since a child that fills the pipe blocks until someone reads
    // it.
    std::string out = drain(pipeEnds[0]);
    close(pipeEnds[0]);
    return {statusOf(pid), out};
}
