// korvanip: sets the clock from the session log of an IP line.
#include <cstdio>

#include "driver.h"

int main(int argc, char** argv) {
    return run(argc, argv, Program{&ipLayout, "ip_1.log", true}, realPlatform, stdout);
}
