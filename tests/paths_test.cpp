// The paths of the mailer's other files, beside the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "paths.h"

namespace {

std::string recordBeside(const char* log) {
    char* path = pathBeside(log, "binary_log");
    std::string text = path;
    free(path);
    return text;
}

TEST(Paths, TheRecordLiesInTheLogsFolder) {
    EXPECT_EQ(recordBeside("/var/log/argus/IP_1.LOG"), "/var/log/argus/binary_log");
    EXPECT_EQ(recordBeside("IP_1.LOG"), "binary_log");
    EXPECT_EQ(recordBeside("/IP_1.LOG"), "/binary_log");
    EXPECT_EQ(recordBeside("logs/"), "logs/binary_log");
    // A backslash or a colon is part of a name here.
    EXPECT_EQ(recordBeside("c:\\argus\\IP_1.LOG"), "binary_log");
    EXPECT_EQ(recordBeside("a:b/c:IP_1.LOG"), "a:b/binary_log");
}

} // namespace
