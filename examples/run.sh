#!/usr/bin/env bash
# Builds korvan and runs it on the shipped example log of a modem line.
#
# The last session of 2:5020/1 in that log shows equal clocks, so korvan finds
# nothing to set. Then it runs on examples/step, where the node's clock is 5
# seconds ahead and the mailer's record beside the log allows the step, with
# the test clock reading a second after the session ended: the step is
# recorded by the test clock, not made. Both runs go the way every test runs
# the program: with the test clock preloaded, which makes no set, and inside a
# user namespace, where the kernel refuses them too. Nothing here can move your
# clock.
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
sandboxed() { unshare -U -r env TZ=MSK-3 LD_PRELOAD="$PWD/build-example/libfakeclock.so" "$@"; }

sandboxed build-example/korvan examples/line_1.log 2:5020/1 "$@"

# 14:31:56 in Moscow on 22 Dec 2026, a second after the recorded session's end.
# The step writes the note of the session it used, korvan.last, beside the
# log: it runs on a copy of the folder made for this run, so that each run
# steps and the checkout gets no note.
sets=$(mktemp)
step=$(mktemp -d)
trap 'rm -rf "$sets" "$step"' EXIT
cp examples/step/LINE_1.LOG examples/step/binary_log "$step/"
echo
echo "examples/step, a second after the session that the mailer recorded:"
status=0
sandboxed env KORVAN_TEST_NOW=1797939116 KORVAN_TEST_SETS="$sets" \
    build-example/korvan "$step/LINE_1.LOG" 2:5020/1 || status=$?
# The time that the test clock was asked to go to, as the report writes a
# date, in the same zone.
asked=$(cut -d. -f1 "$sets")
if [ -n "$asked" ]; then
    asked=$(TZ=MSK-3 LC_ALL=C date -d "@$asked" '+%a %b %d %H:%M:%S %Y')
    echo "exit status $status; the test clock was asked to go to $asked, and did not"
else
    echo "exit status $status; the test clock was not asked to go anywhere"
fi
