// The floor for any scan of a log: reads the file to its end in 64 KiB
// blocks and does nothing else; given several, each in turn.
//
//   floor FILE...
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: floor FILE...\n");
        return 2;
    }
    static char block[64 * 1024];
    long long total = 0;
    for (int i = 1; i < argc; i++) {
        int fd = open(argv[i], O_RDONLY);
        if (fd < 0) {
            perror(argv[i]);
            return 1;
        }
        ssize_t got;
        while ((got = read(fd, block, sizeof block)) > 0)
            total += got;
        close(fd);
        if (got < 0)
            return 1;
    }
    printf("%lld\n", total);
    return 0;
}
