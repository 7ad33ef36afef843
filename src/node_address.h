// A FidoNet address as the command line gives it, for finding the node in
// the mailer's session record.
#pragma once

#include <cstdint>

struct NodeAddress {
    bool valid; // "zone:net/node" or "zone:net/node.point", each number 0 to 65535
    uint16_t zone, net, node, point;
};

// Digits only, leading zeros allowed; no point reads as point 0. Any other
// text (a sign, a space, a domain, a number too large, nothing) is not valid.
NodeAddress parseNodeAddress(const char* text);
