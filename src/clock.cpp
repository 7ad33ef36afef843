#include "clock.h"

#include "report.h"

bool sameTime(int diff, FILE* out) {
    if (diff != 0)
        return false;
    fprintf(out, "* Time is the same! :-)\n");
    return true;
}

bool step(int diff, Instant now, const Platform& platform, FILE* out) {
    fprintf(out, "\n* Current date is %s", dateText(now.seconds).text);
    // Read again: what passed since `now` (the note's write to the disk)
    // costs the clock nothing. The fraction of the second is kept, so that
    // the clock moves by exactly the difference.
    Instant t = platform.now(platform.context);
    t.seconds += diff;
    int refused = platform.setClock(platform.context, t);
    fprintf(out, "* New date is %s", dateText(now.seconds + diff).text);
    if (refused)
        fprintf(out, "* Clock not set: %s\n", errorText(refused));
    return refused == 0;
}
