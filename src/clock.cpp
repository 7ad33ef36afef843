#include "clock.h"

#include "report.h"

bool adjust(int diff, const Platform& platform, FILE* out) {
    if (diff == 0) {
        fprintf(out, "* Time is the same! :-)\n");
        return true;
    }
    time_t t = platform.now(platform.context);
    fprintf(out, "\n* Current date is %s", dateText(t).text);
    t += diff;
    int refused = platform.setClock(platform.context, t);
    fprintf(out, "* New date is %s", dateText(t).text);
    if (refused)
        fprintf(out, "* Clock not set: %s\n", errorText(refused));
    return refused == 0;
}
