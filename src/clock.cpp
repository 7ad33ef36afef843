#include "clock.h"

#include "report.h"

bool sameTime(int diff, FILE* out) {
    if (diff != 0)
        return false;
    fprintf(out, "* Time is the same! :-)\n");
    return true;
}

bool step(int diff, Instant now, const Platform& platform, FILE* out) {
    // The fraction of the second is kept, so that the clock moves by exactly
    // the difference.
    Instant t = now;
    fprintf(out, "\n* Current date is %s", dateText(t.seconds).text);
    t.seconds += diff;
    int refused = platform.setClock(platform.context, t);
    fprintf(out, "* New date is %s", dateText(t.seconds).text);
    if (refused)
        fprintf(out, "* Clock not set: %s\n", errorText(refused));
    return refused == 0;
}
