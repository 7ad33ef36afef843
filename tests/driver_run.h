// Runs the driver as a program would, with a fake clock and a captured report.
#pragma once

#include <string>
#include <vector>

#include "capture.h"
#include "driver.h"
#include "fake_platform.h"

struct DriverRun {
    ExitStatus status;
    std::string report;
};

// In UTC, unless `zone` names another.
inline DriverRun runWith(std::vector<std::string> args, FakeClock& clock, FILE* out = nullptr,
                         const LogLayout& layout = lineLayout, const char* zone = "UTC0") {
    setenv("TZ", zone, 1);
    tzset();
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    Capture capture;
    ExitStatus status = run(static_cast<int>(args.size()), argv.data(),
                            &layout == &ipLayout ? Program{&ipLayout, "ip_1.log", true}
                                                 : Program{&lineLayout, "line_1.log", false},
                            fakePlatform(clock), out ? out : capture.file);
    useUtc();
    return {status, capture.text()};
}
