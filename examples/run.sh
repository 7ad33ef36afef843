#!/usr/bin/env bash
# Builds korvan and runs it on the shipped example log of a modem line.
#
# The last session of 2:5020/1 in that log shows equal clocks, so korvan finds
# nothing to set. Even so it runs the way every test runs it: with the test
# clock preloaded, which refuses every set, and inside a user namespace, where
# the kernel refuses them too. Nothing here can move your clock.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! unshare -U -r true 2>/dev/null; then
    echo "examples/run.sh: this system does not allow 'unshare -U -r'; not running korvan" >&2
    exit 1
fi
cmake -S . -B build-example -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKORVAN_FUZZ=OFF -DKORVAN_BENCH=OFF >/dev/null
cmake --build build-example --target korvan fakeclock >/dev/null

# In Moscow's zone, where the example logs were written, so that the report
# is the same everywhere.
exec unshare -U -r env TZ=MSK-3 LD_PRELOAD="$PWD/build-example/libfakeclock.so" \
    build-example/korvan examples/line_1.log 2:5020/1 "$@"
