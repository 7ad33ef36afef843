// Runs a command with its standard output sent into a pipe, as the mailer
// reads a post-processor's, copies what comes out of the pipe to a file, and
// prints the wall-clock microseconds the command took and its peak resident
// memory in KiB.
//
//   timeit OUTPUT COMMAND [ARG...]
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: timeit OUTPUT COMMAND [ARG...]\n");
        return 2;
    }
    int copy = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int ends[2];
    if (copy < 0 || pipe(ends) != 0) {
        perror(argv[1]);
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addclose(&actions, copy);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        perror(argv[2]);
        return 1;
    }
    close(ends[1]);
    static char block[64 * 1024];
    ssize_t got;
    while ((got = read(ends[0], block, sizeof block)) > 0)
        if (write(copy, block, static_cast<size_t>(got)) != got)
            return 1;
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    auto took = std::chrono::steady_clock::now() - start;
    printf("%lld %ld\n",
           static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
           usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
