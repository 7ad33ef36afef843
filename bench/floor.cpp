// The floor for any scan of a log: reads the file to its end in 64 KiB
// blocks and does nothing else.
//
//   floor FILE
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: floor FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    static char block[64 * 1024];
    long long total = 0;
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0)
        total += got;
    printf("%lld\n", total);
    return got < 0 ? 1 : 0;
}
