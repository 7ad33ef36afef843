// korvan: sets the clock from the session log of a modem line.
#include <cstdio>

#include "driver.h"

int main(int argc, char** argv) {
    return run(argc, argv, Program{&lineLayout, "line_1.log", false}, realPlatform, stdout);
}
