// Runs a command with its standard output sent to a file and prints the
// wall-clock microseconds it took and its peak resident memory in KiB.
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        perror(argv[2]);
        return 1;
    }
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    auto took = std::chrono::steady_clock::now() - start;
    printf("%lld %ld\n",
           static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
           usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
