/*
 * Reads an address left to right, checking each separator before the next number, so the first
 * mismatch returns with `valid` still false.
 */
#include "node_address.h"

// A number of ASCII digits up to 65535, at any length; moves `p` past it.
static bool number(const char*& p, uint16_t& value) {
    if (*p < '0' || *p > '9')
        return false;
    unsigned long n = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        n = n * 10 + static_cast<unsigned long>(*p - '0');
        // Tested at every digit, so n never passes 655359 and cannot overflow, however long the
        // text.
        if (n > 65535)
            return false;
    }
    value = static_cast<uint16_t>(n);
    return true;
}

NodeAddress parseNodeAddress(const char* text) {
    NodeAddress a = {false, 0, 0, 0, 0};
    if (!text)
        return a;
    const char* p = text;
    if (!(number(p, a.zone) && *p++ == ':' && number(p, a.net) && *p++ == '/' &&
          number(p, a.node)))
        return a;
    if (*p == '.') {
        p++;
        if (!number(p, a.point))
            return a;
    }
    // Leftover text, as in "2:5020/1x", fails here with the numbers already filled in.
    a.valid = *p == '\0';
    return a;
}
