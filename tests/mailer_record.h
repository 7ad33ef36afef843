// Records of the mailer's binary_log, for fixtures: written byte by byte,
// little-endian, as the mailer lays them out, independently of the reader.
#pragma once

#include <cstdint>
#include <string>

// The type bits the mailer sets.
const unsigned incoming = 0x01, outgoing = 0x02, completed = 0x04, protectedByPassword = 0x08,
               overIp = 0x10;
const unsigned authenticated = completed | protectedByPassword;

struct RecordFields {
    unsigned zone, net, node, point;
    long long start;  // seconds since 1970, UTC
    long long length; // seconds
    unsigned type;
};

inline std::string mailerRecord(const RecordFields& r) {
    std::string bytes;
    auto put = [&bytes](unsigned long long value, int size) {
        for (int i = 0; i < size; i++)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(r.zone, 2);
    put(r.net, 2);
    put(r.node, 2);
    put(r.point, 2);
    put(static_cast<unsigned long long>(r.start), 4);
    put(static_cast<unsigned long long>(r.length), 4);
    put(1234, 4); // bytes received
    put(5678, 4); // bytes sent
    put(1, 1);    // files received
    put(2, 1);    // files sent
    put(r.type, 2);
    return bytes;
}
