#!/usr/bin/env bash
# Times korvan on generated logs beside the floor (a bare read() loop over the
# same file in 64 KiB blocks), `wc -l` and `grep -c -F 'Address :'`, in
# alternating runs, and measures its peak memory.
#
# Every command runs inside `unshare -U -r` with the test clock preloaded,
# pinned to one core, with TZ unset as the mailer's users run it, and its
# report goes into a pipe, as the mailer reads it. Every generated log ends
# with a session of the node that shows equal clocks, so korvan never has
# anything to set. Beside each log lies a session record whose node's record
# is among its last, as right after a session, for the log's last session of
# the node: it sets which sessions the scan compares connections of. One row
# has a record of a million sessions with the node's first, the worst case
# for finding it; one runs in Europe/Berlin.
#
#   bash bench/run.sh        RUNS=9 by default; BENCH_DIR keeps the logs there
#                            (otherwise they are deleted at the end);
#                            BASELINE=PATH also times another korvan binary,
#                            say one built from an earlier commit; ONLY="64
#                            256:ip:30 ip-folder" times those logs alone;
#                            CORE=2 is the core the runs are pinned to
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-9}
if [ -n "${BENCH_DIR:-}" ]; then
    work=$BENCH_DIR
    mkdir -p "$work"
else
    work=$(mktemp -d)
    # Some GiB of logs: gone when the run ends, however it ends.
    trap 'rm -rf "$work"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKORVAN_FUZZ=OFF >/dev/null
cmake --build build-bench --target korvan korvanip genlog timeit floor fakeclock >/dev/null
baseline=${BASELINE:-}

core=${CORE:-2}
# The zone of a row: none, as the users run it, or `zone`'s.
zone=
in_zone() { if [ -n "$zone" ]; then env TZ="$zone" "$@"; else env -u TZ "$@"; fi; }
sandbox() { in_zone unshare -U -r env LD_PRELOAD="$PWD/build-bench/libfakeclock.so" taskset -c "$core" "$@"; }
# Runs one command in the sandbox; prints its microseconds and peak KiB.
measure() { sandbox build-bench/timeit "$work/out" "$@"; }
korvan() { measure build-bench/korvan "$1" 2:5020/1; }
# grep finds no label in some shapes, and says so with status 1.
grepc() { measure grep -c -F 'Address :' "$1" || true; }
wcl() { measure wc -l "$1"; }
floor() { measure build-bench/floor "$1"; }
# An earlier build may end with another status on logs of today's shapes.
base() { measure "$baseline" "$1" 2:5020/1 || true; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
seconds() { awk -v us="$1" 'BEGIN { printf "%.4f", us / 1e6 }'; }

# Checks that a run of `korvan` found the node's last session with equal
# clocks; an earlier build (`base`) may not read today's shapes of the log,
# but must not set the clock either.
leaves_the_clock() {
    "$@" >/dev/null
    grep -q -F '* Time is the same! :-)' "$work/out" || { echo "bench: $2 would set the clock" >&2; exit 1; }
}
sets_no_clock() {
    "$@" >/dev/null
    ! grep -q -F '* New date is' "$work/out" || { echo "bench: $2 would set the clock" >&2; exit 1; }
}

# The session record of the log's last session of the node, for the runs
# over that log: 1000 records of other sessions before it and two after, or
# with `far`, the million-record worst case, where it comes first.
# Its session of 60 s starts 10 s before the stamp of the log's last address
# line of the node, which `recorded_start` keeps.
#   record_of LOG [FOLDER]
record_of() {
    local stamp
    stamp=$(tail -c 16384 "$1" | grep -a 'Address : 2:5020/1' | tail -n 1 | cut -c 3-22 | tr '-' ' ')
    recorded_start=$(($(in_zone date -d "$stamp" +%s) - 10))
    if [ "${far:-}" = million ]; then
        build-bench/genlog records 1000000 "$recorded_start" >"${2:-$work}/binary_log"
    else
        build-bench/genlog records 2 "$recorded_start" 1000 >"${2:-$work}/binary_log"
    fi
}

# log_of MIB [SHAPE [PERCENT]]: a generated log of that size, realistic or
# of a shape genlog knows, with its session record.
log_of() {
    local mib=$1 shape=${2:-} percent=${3:-} log="$work/$1${2:+-$2}${3:+-$3}${zone:+-${zone//\//-}}.log"
    if [ ! -s "$log" ]; then
        in_zone build-bench/genlog $((mib * 1024 * 1024)) $shape $percent >"$log"
        sync "$log" # reads of pages still being written back are slower
    fi
    record_of "$log"
    leaves_the_clock korvan "$log"
    [ -z "$baseline" ] || sets_no_clock base "$log"
    echo "$log"
}

# korvanip on the IP logs of one folder: 19 logs of 64 MiB with no session
# of the node, the named one among them, and a 20th with the node's last
# session and its record; beside the named log alone in a folder of its own,
# where no other log is read. Its run is timed against reading all 20 logs,
# the named log's against reading it.
ip_folder() {
    local dir=$work/ip-folder alone=$work/ip-alone n
    if [ ! -s "$dir/IP_20.LOG" ]; then
        mkdir -p "$dir" "$alone"
        in_zone build-bench/genlog $((64 * 1024 * 1024)) ip 30 >"$dir/IP_20.LOG"
        sed 's|Address : 2:5020/1 |Address : 2:5020/9 |' "$dir/IP_20.LOG" >"$dir/IP_1.LOG"
        for n in $(seq 2 19); do cp "$dir/IP_1.LOG" "$dir/IP_$n.LOG"; done
        cp "$dir/IP_1.LOG" "$alone/IP_1.LOG"
        sync
    fi
    record_of "$dir/IP_20.LOG" "$dir"
    cp "$dir/binary_log" "$alone/binary_log"
    # The other logs are read only right after the recorded session.
    export KORVAN_TEST_NOW=$((recorded_start + 65))
    measure build-bench/korvanip "$dir/IP_1.LOG" 2:5020/1 >/dev/null
    grep -q -F '* In IP_20.LOG:' "$work/out" && grep -q -F '* Time is the same! :-)' "$work/out" ||
        { echo "bench: the folder's 20th log did not decide" >&2; exit 1; }
    local a=() fa=() o=() fo=() b=()
    for ((i = 0; i < runs; i++)); do
        a+=("$(measure build-bench/korvanip "$dir/IP_1.LOG" 2:5020/1 | cut -d' ' -f1)")
        fa+=("$(measure build-bench/floor "$dir"/IP_*.LOG | cut -d' ' -f1)")
        o+=("$(measure build-bench/korvanip "$alone/IP_1.LOG" 2:5020/1 | cut -d' ' -f1 || true)")
        fo+=("$(measure build-bench/floor "$alone/IP_1.LOG" | cut -d' ' -f1)")
        [ -z "$baseline" ] || b+=("$(measure "$baseline" "$alone/IP_1.LOG" 2:5020/1 | cut -d' ' -f1 || true)")
    done
    local am fam om fom
    am=$(printf '%s\n' "${a[@]}" | median)
    fam=$(printf '%s\n' "${fa[@]}" | median)
    om=$(printf '%s\n' "${o[@]}" | median)
    fom=$(printf '%s\n' "${fo[@]}" | median)
    echo "korvanip on 20 IP logs of 64 MiB: $(seconds "$am")s, reading them $(seconds "$fam")s: $(ratio "$am" "$fam")"
    echo "the named log alone: $(seconds "$om")s, reading it $(seconds "$fom")s: $(ratio "$om" "$fom")"
    echo "the folder's ratio over the named log's: $(awk -v a="$am" -v fa="$fam" -v o="$om" -v fo="$fom" 'BEGIN { printf "%.2f", (a / fa) / (o / fo) }')"
    if [ -n "$baseline" ]; then
        local bm
        bm=$(printf '%s\n' "${b[@]}" | median)
        echo "the named log alone, baseline: $(seconds "$bm")s: $(ratio "$bm" "$fom")"
    fi
    unset KORVAN_TEST_NOW
}
echo "machine: $(nproc) cores, $(awk '/model name/ { $1 = $2 = $3 = ""; print; exit }' /proc/cpuinfo | sed 's/^ *//'); pinned to core $core"
echo "runs: $runs of each, alternating; medians; k is korvan, b the baseline, f the floor, wc wc -l"
echo
printf '%-24s %9s %9s %9s %9s %6s %6s %6s %6s' log floor korvan wc grep k/f wc/f grep/f k/wc
[ -z "$baseline" ] || printf ' %9s %6s %6s %6s' baseline b/f b/wc k/b
echo
declare -A korvan_median
# A log of one session, where starting the process is all; realistic logs of
# three sizes; then text that looks like the start of a label everywhere,
# with CRLF line ends as the mailer writes them; then logs in the mailer's
# shape of today, in which none, 30% or all of the sessions are the node's,
# as on a leaf node whose hub the node is; one of them in Europe/Berlin, and
# one with the million-record worst case beside it.
for run in ${ONLY:-0 4 64 512 512:adx 512:ad 512:addrx 512:address 256:line:0 256:line:30 256:ip:30 256:ip:30:berlin 256:line:100 256:ip:100 256:ip:100:million ip-folder}; do
    if [ "$run" = ip-folder ]; then
        echo
        ip_folder
        continue
    fi
    IFS=: read -r mib shape percent variant <<<"$run"
    zone= far=
    [ "${variant:-}" = berlin ] && zone=Europe/Berlin
    [ "${variant:-}" = million ] && far=million
    log=$(log_of "$mib" $shape $percent)
    f=() k=() w=() g=() b=()
    for ((i = 0; i < runs; i++)); do
        f+=("$(floor "$log" | cut -d' ' -f1)")
        k+=("$(korvan "$log" | cut -d' ' -f1)")
        w+=("$(wcl "$log" | cut -d' ' -f1)")
        g+=("$(grepc "$log" | cut -d' ' -f1)")
        [ -z "$baseline" ] || b+=("$(base "$log" | cut -d' ' -f1)")
    done
    fm=$(printf '%s\n' "${f[@]}" | median)
    km=$(printf '%s\n' "${k[@]}" | median)
    wm=$(printf '%s\n' "${w[@]}" | median)
    gm=$(printf '%s\n' "${g[@]}" | median)
    [ -n "$shape" ] || korvan_median[$mib]=$km
    name="${mib} MiB${shape:+ $shape}${percent:+ $percent%}${variant:+ $variant}"
    [ "$mib" = 0 ] && name="one session"
    printf '%-24s %8ss %8ss %8ss %8ss %6s %6s %6s %6s' "$name" "$(seconds "$fm")" \
        "$(seconds "$km")" "$(seconds "$wm")" "$(seconds "$gm")" \
        "$(ratio "$km" "$fm")" "$(ratio "$wm" "$fm")" "$(ratio "$gm" "$fm")" "$(ratio "$km" "$wm")"
    if [ -n "$baseline" ]; then
        bm=$(printf '%s\n' "${b[@]}" | median)
        printf ' %8ss %6s %6s %6s' "$(seconds "$bm")" "$(ratio "$bm" "$fm")" "$(ratio "$bm" "$wm")" "$(ratio "$km" "$bm")"
    fi
    echo
done
zone= far=
echo
[ -z "${korvan_median[512]:-}" ] || [ -z "${korvan_median[64]:-}" ] ||
    echo "growth: 512 MiB takes $(ratio "${korvan_median[512]}" "${korvan_median[64]}") times as long as 64 MiB"


echo
for mib in 1 1024; do
    log=$(log_of "$mib")
    peak=$(korvan "$log" | cut -d' ' -f2)
    echo "peak memory on ${mib} MiB: ${peak} KiB"
done
