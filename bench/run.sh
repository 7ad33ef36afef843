#!/usr/bin/env bash
# Times korvan on generated logs against `grep -c -F 'Address :'` and `wc -l`
# on the same files, in alternating runs, and measures its peak memory.
#
# Every command runs inside `unshare -U -r` with the test clock preloaded, and
# the generated logs end with a session of the node that shows equal clocks,
# so korvan never has anything to set.
#
#   bash bench/run.sh            RUNS=7 by default; BENCH_DIR keeps the logs
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-7}
work=${BENCH_DIR:-$(mktemp -d)}
mkdir -p "$work"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKORVAN_FUZZ=OFF >/dev/null
cmake --build build-bench --target korvan genlog timeit fakeclock >/dev/null

sandbox() { unshare -U -r env LD_PRELOAD="$PWD/build-bench/libfakeclock.so" "$@"; }
# Runs one command in the sandbox; prints its microseconds and peak KiB.
measure() { sandbox build-bench/timeit "$work/out" "$@"; }
korvan() { measure build-bench/korvan "$1" 2:5020/1; }
# grep finds no label in some shapes, and says so with status 1.
grepc() { measure grep -c -F 'Address :' "$1" || true; }
wcl() { measure wc -l "$1"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
seconds() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }

# log_of MIB [SHAPE]: a generated log of that size, realistic or of a shape
# genlog knows.
log_of() {
    local mib=$1 shape=${2:-} log="$work/$1${2:+-$2}.log"
    if [ ! -s "$log" ]; then
        build-bench/genlog $((mib * 1024 * 1024)) $shape >"$log"
        sync "$log" # reads of pages still being written back are slower
    fi
    # The run must find the node's last session with equal clocks.
    korvan "$log" >/dev/null
    grep -q -F '* Time is the same! :-)' "$work/out" || { echo "bench: $log would set the clock" >&2; exit 1; }
    echo "$log"
}

echo "machine: $(nproc) cores, $(awk '/model name/ { $1 = $2 = $3 = ""; print; exit }' /proc/cpuinfo | sed 's/^ *//')"
echo "runs: $runs of each, alternating"
echo
printf '%-12s %10s %10s %10s %14s %12s\n' log korvan grep wc korvan/grep korvan/wc
declare -A korvan_median
# Realistic logs of two sizes, then text that looks like the start of a
# label everywhere ("Adx" and "Ad" lines).
for run in 64 512 512:adx 512:ad; do
    mib=${run%%:*} shape=${run#*:}
    [ "$shape" = "$run" ] && shape=
    log=$(log_of "$mib" $shape)
    k=() g=() w=()
    for ((i = 0; i < runs; i++)); do
        k+=("$(korvan "$log" | cut -d' ' -f1)")
        g+=("$(grepc "$log" | cut -d' ' -f1)")
        w+=("$(wcl "$log" | cut -d' ' -f1)")
    done
    km=$(printf '%s\n' "${k[@]}" | median)
    gm=$(printf '%s\n' "${g[@]}" | median)
    wm=$(printf '%s\n' "${w[@]}" | median)
    [ -n "$shape" ] || korvan_median[$mib]=$km
    printf '%-12s %9ss %9ss %9ss %14s %12s\n' "${mib}MiB${shape:+ $shape}" "$(seconds "$km")" "$(seconds "$gm")" \
        "$(seconds "$wm")" "$(ratio "$km" "$gm")" "$(ratio "$km" "$wm")"
done
echo
echo "growth: 512 MiB takes $(ratio "${korvan_median[512]}" "${korvan_median[64]}") times as long as 64 MiB"

echo
for mib in 1 1024; do
    log=$(log_of "$mib")
    peak=$(korvan "$log" | cut -d' ' -f2)
    echo "peak memory on ${mib} MiB: ${peak} KiB"
done
