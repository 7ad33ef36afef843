/*
 * Empties the block even without a stream, dropping its text then.
 */
#include "report_block.h"

void flush(Printed& printed) {
    if (printed.used > 0 && printed.out)
        fwrite(printed.text, 1, printed.used, printed.out);
    printed.used = 0;
}
