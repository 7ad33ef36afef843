#!/usr/bin/env bash
# The Windows programs as built, run under Wine: each case compares the exact
# bytes of the report, with its CRLF line ends, and the exit status. Date
# texts come from the real clock, so only their shape is compared.
#
#   wine.sh KORVAN.EXE KORVANIP.EXE HOLDER.EXE EXAMPLES-DIR WORK-DIR
#
# Everything runs inside a user namespace (unshare -U -r), where the kernel
# refuses a clock set that would get past Wine. The one step tried is of 5
# seconds, which Wine refuses in any case.
set -euo pipefail
if [ -z "${KORVAN_IN_SANDBOX:-}" ]; then
    exec unshare -U -r env KORVAN_IN_SANDBOX=1 bash "$0" "$@"
fi
korvan=$1 korvanip=$2 holder=$3 examples=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all TZ=UTC0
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
# case NAME STATUS EXPECTED PROGRAM [ARG...]
case_() {
    local name=$1 want_status=$2 want=$3 status=0
    shift 3
    wine "$@" </dev/null >"$name.out" 2>"$name.err" || status=$?
    sed -E 's/[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/DATE/g' \
        "$name.out" >"$name.got"
    printf '%b' "$want" >"$name.want"
    if [ "$status" = "$want_status" ] && cmp -s "$name.want" "$name.got"; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: exit status $status, expected $want_status"
        diff <(cat -A "$name.want") <(cat -A "$name.got") || true
        failed=$((failed + 1))
    fi
}

cp "$examples/line_1.log" LINE_1.LOG
# The node's session on an IP line, its clock 5 seconds ahead.
printf '= 22-Dec-2026 14:31:42    Address : 2:5020/1\r\n= 22-Dec-2026 14:31:42       Time : Tue 22 Dec 14:31:47\r\n  22-Dec-2026 14:31:42 Password-protected session\r\n' >IP_1.LOG
# The example's impostor, whom the mailer refused, then the node's real session.
same="$head\\r\\nremote time 19:25:20\\r\\n local time 14:25:20\\r\\n  diff time 18000 sec\\r\\n\\r\\n* Session not accepted by the mailer, skipped\\r\\n"
same+="\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n* Time is the same! :-)\\r\\n$bottom"

case_ banner 2 "${credit}usage: korvan.exe line_1.log 2:5020/1\\r\\n" "$korvan"
case_ ip-banner 2 "${credit}usage: korvan.exe ip_1.log 2:5020/1\\r\\n" "$korvanip"
case_ missing-log 1 'Error opening C:\\ARGUS\\LOG\\LINE_1.LOG' "$korvan" 'C:\ARGUS\LOG\LINE_1.LOG' 2:5020/1
case_ equal-clocks 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
case_ no-session 1 "${head/2:5020\/1/2:5020/9999}* No session of the node in the log\\r\\n$bottom" "$korvan" LINE_1.LOG 2:5020/9999
case_ refused-step 1 "$head\\r\\nremote time 14:31:47\\r\\n local time 14:31:42\\r\\n  diff time 5 sec\\r\\n\\r\\n* Current date is DATE\\r\\n* New date is DATE\\r\\n* Clock not set: Privilege not held.\\r\\n$bottom" \
    "$korvanip" IP_1.LOG 2:5020/1

# The mailer holds its log open for writing and lets others only read it.
wine "$holder" LINE_1.LOG held release </dev/null >/dev/null 2>&1 &
holding=$!
for _ in $(seq 300); do
    [ -e held ] && break
    sleep 0.1
done
[ -e held ] || { echo "FAILED: the holder never held the log"; exit 1; }
case_ held-log 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
touch release
wait "$holding"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
