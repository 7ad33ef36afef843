#!/usr/bin/env bash
# The Windows programs as built, run under Wine: each case compares the exact
# bytes of the report, with its CRLF line ends, and the exit status. Date
# texts come from the real clock: the start line is compared with the real
# time, the others only by their shape.
#
#   wine.sh BUILD-DIR EXAMPLES-DIR WORK-DIR win32|win64 [LINUX-BUILD-DIR]
#
# With the Linux build's folder, it also runs the Linux program the way a
# mailer under Wine starts it.
#
# Everything runs inside a user namespace (unshare -U -r), where the kernel
# refuses a clock set that would get past Wine. The one step tried is of 5
# seconds, which Wine refuses in any case.
set -euo pipefail
if [ -z "${KORVAN_IN_SANDBOX:-}" ]; then
    exec unshare -U -r env KORVAN_IN_SANDBOX=1 bash "$0" "$@"
fi
build=$1 examples=$2 work=$3 arch=$4 linux=${5:-}
korvan=$build/korvan.exe korvanip=$build/korvanip.exe

rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINEPREFIX="$work/prefix" WINEARCH=$arch WINEDEBUG=-all TZ=UTC0 LANG=C.UTF-8
# Started apart, with its output gone, so that it keeps no test pipe open.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

rule=$(printf '\\xc4%.0s' $(seq 42))
top="\\xda$rule\\xbf\\r\\n"
bottom="\\xc0$rule\\xd9\\r\\n"
credit="Korvan v1.0 for Argus\\r\\nSets this node's clock from a remote node's, as the session log shows it.\\r\\n\\r\\n"
head="$top* Start program at DATE\\r\\n* Address : 2:5020/1\\r\\n"

passed=0 failed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

# case NAME STATUS EXPECTED PROGRAM [ARG...]
case_() {
    local name=$1 want_status=$2 want=$3 status=0
    shift 3
    wine "$@" </dev/null >"$name.out" 2>"$name.err" || status=$?
    sed -E 's/[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/DATE/g' \
        "$name.out" >"$name.got"
    printf '%b' "$want" >"$name.want"
    if [ "$status" = "$want_status" ] && cmp -s "$name.want" "$name.got"; then
        pass "$name"
    else
        fail "$name: exit status $status, expected $want_status"
        diff <(cat -A "$name.want") <(cat -A "$name.got") || true
    fi
}

cp "$examples/line_1.log" LINE_1.LOG
cp "$examples/line_1.log" "журнал.log"
# The node's session on an IP line, its clock 5 seconds ahead.
printf '= 22-Dec-2026 14:31:42    Address : 2:5020/1\r\n= 22-Dec-2026 14:31:42       Time : Tue 22 Dec 14:31:47\r\n  22-Dec-2026 14:31:42 Password-protected session\r\n' >IP_1.LOG
# The example's impostor, whom the mailer refused, then the node's real session.
same="$head\\r\\nremote time 19:25:20\\r\\n local time 14:25:20\\r\\n  diff time 18000 sec\\r\\n\\r\\n* Session not accepted by the mailer, skipped\\r\\n"
same+="\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n* Time is the same! :-)\\r\\n$bottom"

case_ banner 2 "${credit}usage: korvan.exe line_1.log 2:5020/1\\r\\n" "$korvan"
case_ help 0 "${credit}usage: korvan.exe line_1.log 2:5020/1\\r\\n" "$korvan" -?
case_ ip-banner 2 "${credit}usage: korvan.exe ip_1.log 2:5020/1\\r\\n" "$korvanip"
case_ missing-log 3 'Error opening C:\\ARGUS\\LOG\\LINE_1.LOG' "$korvan" 'C:\ARGUS\LOG\LINE_1.LOG' 2:5020/1
case_ equal-clocks 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
case_ no-session 4 "${head/2:5020\/1/2:5020/9999}* No session of the node in the log\\r\\n$bottom" "$korvan" LINE_1.LOG 2:5020/9999
case_ refused-step 1 "$head\\r\\nremote time 14:31:47\\r\\n local time 14:31:42\\r\\n  diff time 5 sec\\r\\n\\r\\n* Current date is DATE\\r\\n* New date is DATE\\r\\n* Clock not set: Privilege not held.\\r\\n$bottom" \
    "$korvanip" IP_1.LOG 2:5020/1
# The node's last session refused, then another node's session after it.
printf '= 22-Dec-2026 14:31:42    Address : 2:5020/1\r\n= 22-Dec-2026 14:31:42       Time : 22-Dec-2026 14:31:42\r\n  22-Dec-2026 14:31:42 Password-protected session (auth=plain)\r\n* 22-Dec-2026 14:31:42 Password security violation - disconnecting\r\n' >REFUSED.LOG
case_ refused-session 5 "$head\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n\\r\\n* Session not accepted by the mailer, skipped\\r\\n* No time from the last session, clock left alone\\r\\n$bottom" \
    "$korvan" REFUSED.LOG 2:5020/1
# A report that cannot be written outweighs the rest.
status=0
wine "$korvan" LINE_1.LOG 2:5020/1 </dev/null >/dev/full 2>/dev/null || status=$?
if [ "$status" = 6 ]; then pass "report-not-written"; else fail "report-not-written: exit status $status, expected 6"; fi

# BinkP's time, with its zone, compared in the local zone that msvcrt reads
# from TZ in its own form; the same instant in another zone's words.
printf '= 22-Dec-2026 14:31:42    Address : 2:5020/1\r\n= 22-Dec-2026 14:31:42       Time : Tue, 22 Dec 2026 15:31:42 +0400\r\n  22-Dec-2026 14:31:42 Password-protected session (auth=CRAM-MD5)\r\n' >BINKP.LOG
binkp_same="$head\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n* Time is the same! :-)\\r\\n$bottom"
TZ=MSK-3 case_ binkp-zone 0 "$binkp_same" "$korvanip" BINKP.LOG 2:5020/1
TZ=MSK-3 case_ binkp-zone-line 0 "$binkp_same" "$korvan" BINKP.LOG 2:5020/1
printf '= 22-Dec-2026 14:31:50    Address : 2:5020/7\r\n' >>BINKP.LOG
TZ=MSK-3 case_ later-session 5 "$head\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n* A later session of another node, clock left alone\\r\\n$bottom" \
    "$korvanip" BINKP.LOG 2:5020/1

# The mailer starts a post-processor and waits for its exit code, which it
# logs. Through cmd, with the report appended to a file, the code passes.
win_korvan=$(winepath -w "$korvan")
said=$(wine "$build/starter.exe" "cmd /c \"$win_korvan LINE_1.LOG 2:5020/9999 >> KORVAN.LOG\"" </dev/null 2>/dev/null | tr -d '\r')
if [ "$said" = "exit code = 4" ] && grep -q 'No session of the node' KORVAN.LOG; then
    pass "post-processor-through-cmd"
else
    fail "post-processor-through-cmd: the mailer would log '$said'"
fi
# A mailer under Wine starts a Linux program without waiting for it: it
# always logs exit code 0, and only the report appended to a file tells.
if [ -n "$linux" ]; then
    rm -f HOOK.LOG
    said=$(wine "$build/starter.exe" "/bin/sh -c \"env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$linux/libfakeclock.so $linux/korvan $PWD/LINE_1.LOG 2:5020/9999 >> $PWD/HOOK.LOG\"" </dev/null 2>/dev/null | tr -d '\r')
    for _ in $(seq 100); do
        grep -q 'No session of the node' HOOK.LOG 2>/dev/null && break
        sleep 0.1
    done
    if [ "$said" = "exit code = 0" ] && grep -q 'No session of the node' HOOK.LOG; then
        pass "linux-post-processor-under-wine"
    else
        fail "linux-post-processor-under-wine: the mailer would log '$said'"
    fi
fi

# A path in an alphabet that the ANSI code page lacks opens; shown in a file,
# it is in the OEM code page, which lacks it too.
case_ cyrillic-path 0 "$same" "$korvan" "журнал.log" 2:5020/1
case_ cyrillic-missing 3 'Error opening ???-???.log' "$korvan" "нет-его.log" 2:5020/1

# On a console the report is written as UTF-16, whatever the console's code
# page: Wine's console on a pseudo-terminal shows it in UTF-8, box drawing
# and Cyrillic alike, here with the console set to code page 1251, in which
# code page 437's frame bytes would be Cyrillic letters.
console() {
    local name=$1 want=$2 program
    program=$(winepath -w "$3")
    shift 3
    script -qec "wine cmd /c \"chcp 1251 >nul & $program $*\"" "$name.typescript" </dev/null >/dev/null 2>&1 || true
    sed '1d; $d' "$name.typescript" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r' >"$name.got"
    if grep -qF -- "$want" "$name.got"; then
        pass "$name"
    else
        fail "$name: no '$want' in"
        cat "$name.got"
    fi
}
console console-frame "┌$(printf '─%.0s' $(seq 42))┐" "$korvan" LINE_1.LOG 2:5020/1
console console-cyrillic "Error opening нет-его.log" "$korvan" "нет-его.log" 2:5020/1

# The start line shows the real time (TZ=UTC0), to within a few seconds.
started=$(sed -n 's/^\* Start program at \(.*\)\r$/\1/p' equal-clocks.out)
if [ -n "$started" ] && [ $(( $(date -u +%s) - $(date -u -d "$started" +%s) )) -le 10 ]; then
    pass "start-line-is-now"
else
    fail "start-line-is-now: '$started', now $(date -u)"
fi

# The platform's pure parts, and the date text past 2038 in either width.
if wine "$build/windows_test.exe" </dev/null >windows_test.out 2>&1; then
    pass "windows-test ($(tail -n 1 windows_test.out | tr -d '\r'))"
else
    fail "windows-test"
    cat windows_test.out
fi

# The mailer holds its log open for writing and lets others only read it.
wine "$build/holder.exe" LINE_1.LOG held release </dev/null >/dev/null 2>&1 &
holding=$!
for _ in $(seq 300); do
    [ -e held ] && break
    sleep 0.1
done
[ -e held ] || { echo "FAILED: the holder never held the log"; exit 1; }
case_ held-log 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
touch release
wait "$holding"

# A helper that does to a log what others do while the program reads it:
# started on LOG, it says when it is ready, and at the end how many of its
# tries the system refused.
start_helper() {
    local helper=$1 log=$2 name=$3
    wine "$build/$helper.exe" "$log" "$name.ready" "$name.stop" "$name.result" </dev/null >/dev/null 2>&1 &
    helper_pid=$!
    for _ in $(seq 300); do
        [ -e "$name.ready" ] && return
        sleep 0.1
    done
    echo "FAILED: $helper was never ready"
    exit 1
}
stop_helper() {
    local name=$1 tried refused
    touch "$name.stop"
    wait "$helper_pid"
    read -r tried refused <"$name.result" || true
    refused=${refused%$'\r'}
    if [ "${tried:-0}" -gt 0 ] && [ "${refused:-1}" = 0 ]; then
        pass "$name-never-refused ($tried tries)"
    else
        fail "$name-never-refused: ${refused:-?} of ${tried:-?} tries refused"
    fi
}

# The mailer opens its log for each line it adds, asking to write and letting
# others only read: none of those opens may be refused while a large log is
# read, again and again.
line='  22-Dec-2026 14:02:05 Calling 2:5020/7 (Pavlovsky Posad)\r\n'
printf "$line%.0s" $(seq 1024) >chunk
for _ in $(seq 512); do cat chunk; done >BIG.LOG # about 29 MiB
cat LINE_1.LOG >>BIG.LOG
start_helper appender BIG.LOG mailer
for i in 1 2 3; do
    case_ "large-log-$i" 0 "$same" "$korvan" BIG.LOG 2:5020/1
done
stop_helper mailer

# A log rotation renames the log away and back while it is read. It renames
# the log's other name, so that the program never finds its own name gone.
ln BIG.LOG ROTATED.LOG
start_helper renamer ROTATED.LOG rotation
for i in 1 2 3; do
    case_ "rotated-log-$i" 0 "$same" "$korvan" BIG.LOG 2:5020/1
done
stop_helper rotation

# Wine refuses every set, and says by how much it would have moved the clock:
# by the step, less the moment that passed since the clock was read, which
# keeps its fraction of a second. In UTC, as Windows is set, whatever the
# local zone.
for zone in UTC0 EST5; do
    for i in 1 2 3 4 5; do
        said=$(TZ=$zone WINEDEBUG=err+sync wine "$korvanip" IP_1.LOG 2:5020/1 2>&1 >/dev/null </dev/null || true)
        ms=$(sed -n 's/.*NtSetSystemTime not allowed: difference \(-\{0,1\}[0-9]*\) ms.*/\1/p' <<<"$said" | head -n 1)
        if [ -n "$ms" ] && [ "$ms" -le 5000 ] && [ "$ms" -ge 4950 ]; then
            pass "set-by-the-step-$zone-$i ($ms ms)"
        else
            fail "set-by-the-step-$zone-$i: Wine said '${said//$'\n'/ }'"
        fi
    done
done

# A console report longer than the writer's reads, with a character of two
# bytes across every read's end in one of the two runs.
for prefix in "" x; do
    address="$prefix$(printf 'ж%.0s' $(seq 8200))"
    script -qec "wine $(printf '%q' "$korvan") LINE_1.LOG $address" long.typescript </dev/null >/dev/null 2>&1 || true
    sed '1d' long.typescript >long.got
    # The console wraps the long line, and may draw part of it again: its
    # letters are counted, and none may be missing.
    letters=$(grep -o 'ж' long.got | wc -l || true)
    broken=$(grep -o $'\xef\xbf\xbd' long.got | wc -l || true)
    if [ "$letters" -ge 8200 ] && [ "$broken" = 0 ]; then
        pass "console-long-report${prefix:+-shifted}"
    else
        fail "console-long-report${prefix:+-shifted}: $letters of 8200 letters, $broken broken"
        cp long.got "long-$prefix.failed"
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
