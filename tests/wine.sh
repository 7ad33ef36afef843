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
# seconds, which Wine refuses in any case. It has a mount namespace of its
# own too, where a stub takes the place of sudo.
set -euo pipefail
if [ -z "${KORVAN_IN_SANDBOX:-}" ]; then
    exec unshare -U -r -m env KORVAN_IN_SANDBOX=1 bash "$0" "$@"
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
# The example's impostor, whom the mailer refused, then the node's real session.
same="$head\\r\\nremote time 19:25:20\\r\\n local time 14:25:20\\r\\n  diff time 18000 sec\\r\\n\\r\\n* Session not accepted by the mailer, skipped\\r\\n"
same+="\\r\\nremote time 14:31:42\\r\\n local time 14:31:42\\r\\n  diff time 0 sec\\r\\n* Time is the same! :-)\\r\\n$bottom"

case_ banner 2 "${credit}usage: korvan.exe line_1.log 2:5020/1\\r\\n" "$korvan"
case_ help 0 "${credit}usage: korvan.exe line_1.log 2:5020/1\\r\\n" "$korvan" -?
case_ ip-banner 2 "${credit}usage: korvan.exe ip_1.log 2:5020/1\\r\\n" "$korvanip"
case_ missing-log 3 'Error opening C:\\ARGUS\\LOG\\LINE_1.LOG' "$korvan" 'C:\ARGUS\LOG\LINE_1.LOG' 2:5020/1
# A device is never read as the log: only a file on a disk.
case_ nul-log 3 'Error opening NUL' "$korvan" NUL 2:5020/1
case_ nul-ip-log 3 'Error opening NUL' "$korvanip" NUL 2:5020/1
case_ equal-clocks 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
equal_clocks_ran=$(date -u +%s)
case_ no-session 4 "${head/2:5020\/1/2:5020/9999}* No session of the node in the log\\r\\n$bottom" "$korvan" LINE_1.LOG 2:5020/9999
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

# Every post-processor line that the docs show, started as the mailer starts
# it, in the folders the docs name, inside this prefix: the exit code that
# the mailer logs, and the end of the report appended to a file.
source=$(realpath "$examples/..")
. "$source/tests/session_record.sh"
version=$(sed -n 's/^project(korvan VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
bits=${arch#win}
folder="$WINEPREFIX/drive_c/korvan-$version-win$bits" logs="$WINEPREFIX/drive_c/ARGUS/LOG"
mkdir -p "$folder" "$logs"
cp "$korvan" "$korvanip" "$folder/"

# The node's session that has just ended on LINE (modem, EMSI, or ip,
# BinkP), its clock 5 seconds ahead, in the mailer's exact shape, with its
# session an hour before on the other line, and the records that the mailer
# wrote for them in binary_log beside the logs: korvanip reads the modem
# line's log too, and only the line of the session just ended may show the
# node at its recorded time. Its stamps are of this moment in UTC, the zone of
# every run here: the Windows programs read the real clock. The Linux
# program's test clock stands a second after the sessions' end.
#   just_ended [modem|ip]   (ip unless modem is named)
just_ended() {
    local line=${1:-ip} other_start
    ended=$(($(date +%s) - 2))
    start=$((ended - 12))
    other_start=$((start - 3600))
    if [ "$line" = modem ]; then
        node_session modem "$start" >"$logs/LINE_1.LOG"
        node_session ip "$other_start" >"$logs/IP_1.LOG"
    else
        node_session modem "$other_start" >"$logs/LINE_1.LOG"
        node_session ip "$start" >"$logs/IP_1.LOG"
    fi
    {
        # The older session's record first, as the mailer appends them.
        if [ "$line" = modem ]; then
            session_record 2 5020 1 0 "$other_start" 12 0 0 0 0 0x01+0x04+0x08+0x10
            session_record 2 5020 1 0 "$start" 12 0 0 0 0 0x02+0x04+0x08
        else
            session_record 2 5020 1 0 "$other_start" 12 0 0 0 0 0x02+0x04+0x08
            session_record 2 5020 1 0 "$start" 12 0 0 0 0 0x01+0x04+0x08+0x10
        fi
    } >"$logs/binary_log"
    # A session of the same second as the last run's would be one it used.
    rm -f "$logs/korvan.last"
}

# node_session modem|ip START: the lines of the node's session whose
# transfer started at START and which lasted 12 seconds.
node_session() {
    local line=$1 from=$2 stamp remote
    stamp=$(LC_ALL=C date -d "@$((from - 1))" '+%d-%b-%Y %H:%M:%S')
    remote=$((from + 4))
    data() { printf '%s %s %10s : %s\r\n' "$1" "$stamp" "$2" "$3"; }
    if [ "$line" = modem ]; then
        printf '  %s Calling 2:5020/1\r\n^ %s CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n' "$stamp" "$stamp"
        data = Station 'Moscow Hub'
        data = Address '2:5020/1 2:5020/1.1'
        data : SysOp 'Olga Smirnova from Moscow'
        data : Number 7-095-123-45-67
        data : Flags XA,V34,V42B,CM
        data : Mailer SomeMailer/1.01
        data = Time "$(LC_ALL=C date -d "@$remote" '+%d-%b-%Y %H:%M:%S')"
    else
        printf '  %s Using log file C:\\ARGUS\\LOG\\IP_1.LOG\r\n^ %s CONNECT From 192.0.2.1 #24554\r\n' "$stamp" "$stamp"
        data = Station 'Moscow Hub'
        data = Address '2:5020/1 2:5020/1.1'
        data : SysOp 'Olga Smirnova from Moscow'
        data : Mailer 'binkd/1.1a-115/Linux binkp/1.1'
        data = Time "$(LC_ALL=C date -u -d "@$remote" '+%a, %e %b %Y %H:%M:%S +0000')"
    fi
    printf '  %s Remote has 0b of mail and 0b of files for us\r\n' "$stamp"
    printf '  %s Password-protected session (auth=CRAM-MD5)\r\n' "$stamp"
    printf '  %s Session completed successfully\r\n' "$(LC_ALL=C date -d "@$((from + 12))" '+%d-%b-%Y %H:%M:%S')"
}

# In place of /usr/bin/sudo, which cannot run here, the test clock, with the
# set recorded, unless sudo's stub is to refuse; the mailer's user's home is
# this folder.
linux_line() {
    local sudo="env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$linux/libfakeclock.so KORVAN_TEST_NOW=$((ended + 1)) KORVAN_TEST_SETS=$PWD/sets TZ=UTC0 "
    [ -n "${sudo_refuses:-}" ] && sudo="/usr/bin/sudo "
    sed -e "s|/usr/bin/sudo |$sudo|" \
        -e "s|/usr/sbin/korvan|$linux/korvan|" -e "s|/home/fido/.wine/|$WINEPREFIX/|" \
        -e "s|/home/fido/korvan.log|$PWD/korvan.log|" <<<"$1"
}

windows_end="\\r\\n  diff time 5 sec\\r\\n\\r\\n* Current date is DATE\\r\\n* New date is DATE\\r\\n* Clock not set: Privilege not held.\\r\\n$bottom"
linux_end="\\n  diff time 5 sec\\n\\n* Current date is DATE\\n* New date is DATE\\n${bottom//\\r/}"
starts=() # what the docs show, to check against them below
# started NAME LINE MAILER-LOGS REPORT REPORT-END COMMAND
# LINE is modem or ip; MAILER-LOGS the end of the mailer's last line for the
# program; REPORT the file the report is appended to, or -, and REPORT-END
# the end it must have.
started() {
    local name=$1 line=$2 logs_end=$3 report=$4 report_end=$5 command=$6 said ip=()
    [ "$line" = ip ] && ip=(--ip)
    starts+=("$command")
    command=${command//-win32\\/-win$bits\\}
    [[ $command == *" /usr/sbin/korvan"* && -z "$linux" ]] && return 0
    # The test clock of the Linux line is that of the session just ended.
    just_ended "$line"
    [[ $command == *" /usr/sbin/korvan"* ]] && command=$(linux_line "$command")
    rm -f "$logs/KORVAN.LOG" korvan.log sets
    said=$(wine "$build/starter.exe" "${ip[@]}" "$command" </dev/null 2>/dev/null | tr -d '\r')
    if [ "$report" != - ]; then
        printf '%b' "$report_end" >"$name.want"
        # On an IP line nothing waits for the program: its report is awaited.
        for _ in $(seq 100); do
            [ -s "$report" ] && sed -E 's/[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/DATE/g' "$report" |
                tail -c "$(stat -c %s "$name.want")" >"$name.got" && cmp -s "$name.want" "$name.got" && break
            sleep 0.2
        done
    fi
    local executing="Executing command"
    [[ ${command%% *} == *.[eE][xX][eE] ]] && executing="Executing program"
    if grep -qxF "$executing \"$command\"" <<<"$said" && grep -q " (PID=[0-9a-f]*) $logs_end\$" <<<"$said" &&
        { [ "$report" = - ] || cmp -s "$name.want" "$name.got"; }; then
        pass "$name"
    else
        fail "$name: the mailer would log '$said'"
        [ "$report" = - ] || diff <(cat -A "$name.want") <(cat -A "$name.got") || true
    fi
}
win_report="$logs/KORVAN.LOG"
started modem-exe modem 'exit code = 1' - '' \
    'C:\korvan-1.0.0-win32\korvan.exe C:\ARGUS\LOG\LINE_1.LOG 2:5020/1'
started modem-cmd modem 'exit code = 1' "$win_report" "$windows_end" \
    'cmd /c "C:\korvan-1.0.0-win32\korvan.exe C:\ARGUS\LOG\LINE_1.LOG 2:5020/1 >> C:\ARGUS\LOG\KORVAN.LOG"'
started ip-cmd ip 'is leaving in background' "$win_report" "$windows_end" \
    'cmd /c "C:\korvan-1.0.0-win32\korvanip.exe C:\ARGUS\LOG\IP_1.LOG 2:5020/1 >> C:\ARGUS\LOG\KORVAN.LOG"'
# Through start, the mailer sees 0 whatever happened; the step is recorded.
modem_linux='start /unix /bin/sh -c "/usr/bin/sudo /usr/sbin/korvan /home/fido/.wine/drive_c/ARGUS/LOG/LINE_1.LOG 2:5020/1 >> /home/fido/korvan.log 2>&1"'
started modem-linux modem 'exit code = 0' korvan.log "$linux_end" "$modem_linux"
[ -z "$linux" ] || { [ "$(cat sets)" = "$((ended + 6)).000000000" ] && pass "modem-linux-set"; } || fail "modem-linux-set: $(cat sets 2>&1)"
started ip-linux ip 'is leaving in background' korvan.log "$linux_end" \
    'start /unix /bin/sh -c "/usr/bin/sudo /usr/sbin/korvanip /home/fido/.wine/drive_c/ARGUS/LOG/IP_1.LOG 2:5020/1 >> /home/fido/korvan.log 2>&1"'
# When sudo itself refuses, its words are what the report file keeps: a
# stub over /usr/bin/sudo, in this mount namespace alone, refuses as sudo
# does, on its standard error and with status 1. Where there is no sudo to
# cover, /usr/bin gains a place for the stub, here alone too.
if [ -n "$linux" ]; then
    mkdir -p stub-bin
    printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >stub-bin/sudo
    chmod 755 stub-bin/sudo
    covered=()
    if [ ! -e /usr/bin/sudo ]; then
        mount -t overlay overlay -o "lowerdir=$PWD/stub-bin:/usr/bin" /usr/bin
        covered+=(/usr/bin)
    fi
    mount --bind stub-bin/sudo /usr/bin/sudo
    covered=(/usr/bin/sudo "${covered[@]}")
    sudo_refuses=1 started sudo-refuses modem 'exit code = 0' korvan.log 'sudo: a password is required\n' "$modem_linux"
    # Wine's own processes, started meanwhile, may hold /usr/bin: it goes
    # once they end.
    for mounted in "${covered[@]}"; do umount -l "$mounted"; done
    [ -z "$(cat sets 2>/dev/null)" ] && pass "sudo-refuses-no-set" || fail "sudo-refuses-no-set: $(cat sets)"
fi
# The line the docs once gave: cmd cannot start a Linux program by its path.
started once-documented modem 'exit code = 9009' - '' \
    '/bin/sh -c "/usr/bin/sudo /usr/sbin/korvan /home/fido/.wine/drive_c/ARGUS/LOG/LINE_1.LOG 2:5020/1 >> /home/fido/korvan.log"'
unset 'starts[-1]'

# Each post-processor line of the README, its guide, the zip's README and the
# manual page is one of those.
unstarted=0
while IFS= read -r shown; do
    printf '%s\n' "${starts[@]}" | grep -qxF -- "$shown" && continue
    echo "not started here: $shown"
    unstarted=$((unstarted + 1))
done < <({
    sed -n 's/^ \{4,\}\(C:\\korvan\|cmd \/c \|start \/unix \|\/bin\/sh \)/\1/p' "$source/README.md" "$source/doc/guide.md"
    sed -n 's/^ \{4,\}\(C:\\@korvan_folder@\|cmd \/c \|start \/unix \|\/bin\/sh \)/\1/p' \
        "$source/packaging/README-windows.txt.in" | sed "s/@korvan_folder@/korvan-$version-win32/g"
    sed -n '/^\.EX$/,/^\.EE$/p' "$source/man/korvan.8" | sed 's/\\(rs/\\/g; s/\\-/-/g' |
        grep -E '^(C:\\korvan|cmd /c |start /unix |/bin/sh )'
} | grep -vF 'C:\korvan-1.0.0-win32\LINE_1.LOG')
if [ "$unstarted" = 0 ]; then pass "docs-lines"; else fail "docs-lines: $unstarted lines of the docs"; fi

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
    # Wine's console now and then shows nothing of a program's first run in
    # it: such a run is tried once more.
    local try
    for try in 1 2; do
        script -qec "wine cmd /c \"chcp 1251 >nul & $program $*\"" "$name.typescript" </dev/null >/dev/null 2>&1 || true
        sed '1d; $d' "$name.typescript" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r' >"$name.got"
        [ -s "$name.got" ] && break
    done
    if grep -qF -- "$want" "$name.got"; then
        pass "$name"
    else
        fail "$name: no '$want' in"
        cat "$name.got"
    fi
}
console console-frame "┌$(printf '─%.0s' $(seq 42))┐" "$korvan" LINE_1.LOG 2:5020/1
console console-cyrillic "Error opening нет-его.log" "$korvan" "нет-его.log" 2:5020/1

# The start line shows the real time (TZ=UTC0), to within a few seconds of
# the run's end.
started=$(sed -n 's/^\* Start program at \(.*\)\r$/\1/p' equal-clocks.out)
before_end=$([ -n "$started" ] && echo $((equal_clocks_ran - $(date -u -d "$started" +%s))))
if [ -n "$before_end" ] && [ "$before_end" -ge 0 ] && [ "$before_end" -le 10 ]; then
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

# The mailer holds its files open for writing and lets others only read
# them: hold FOLDER FILE [MODE] holds one so until release (MODE: see
# tests/holder.cpp).
hold() {
    local back=..
    [ "$1" = . ] && back=.
    rm -f held release
    (cd "$1" && exec wine "$build/holder.exe" "$2" "$back/held" "$back/release" ${3:+"$3"} </dev/null >/dev/null 2>&1) &
    holding=$!
    for _ in $(seq 300); do
        [ -e held ] && return
        sleep 0.1
    done
    echo "FAILED: the holder never held $2"
    exit 1
}
release() {
    touch release
    wait "$holding"
}
hold . LINE_1.LOG
case_ held-log 0 "$same" "$korvan" LINE_1.LOG 2:5020/1
release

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

# A step for the session that the mailer has just recorded, which Wine
# refuses: the record is found beside a log in a folder whose name the ANSI
# code page lacks, while the mailer holds the record open for writing, as
# it does while it runs.
just_ended
mkdir -p "записи"
cp "$logs/IP_1.LOG" "$logs/binary_log" "записи/"
clock_of() { LC_ALL=C date -d "@$1" '+%-H:%-M:%-S'; }
stepped="$head\\r\\nremote time $(clock_of $((ended - 8)))\\r\\n local time $(clock_of $((ended - 13)))\\r\\n  diff time 5 sec\\r\\n"
stepped+="\\r\\n* Current date is DATE\\r\\n* New date is DATE\\r\\n* Clock not set: Privilege not held.\\r\\n$bottom"
case_ refused-step 1 "$stepped" "$korvanip" 'C:\ARGUS\LOG\IP_1.LOG' 2:5020/1
# The refused set used the session: the note beside the log holds its record.
case_ already-set 5 "${stepped%%\\r\\n\\r\\n\* Current*}\\r\\n* The clock was already set from this session, clock left alone\\r\\n$bottom" \
    "$korvanip" 'C:\ARGUS\LOG\IP_1.LOG' 2:5020/1
if cmp -s "$logs/korvan.last" <(tail -c 28 "$logs/binary_log"); then
    pass "note-beside-the-log"
else
    fail "note-beside-the-log: $(od -An -tx1 "$logs/korvan.last" 2>&1 | tr -s ' \n' ' ')"
fi
hold "записи" binary_log
case_ record-held-beside-a-cyrillic-path 1 "$stepped" "$korvanip" "записи\\IP_1.LOG" 2:5020/1
release
# A record of more than 4 GiB, sparse, the node's session at its end, past
# what 32 bits of offset reach.
mkdir -p big
cp "$logs/IP_1.LOG" big/
truncate -s 5G big/binary_log
tail -c 28 "$logs/binary_log" >>big/binary_log
case_ record-past-4-gib 1 "$stepped" "$korvanip" 'big\IP_1.LOG' 2:5020/1
rm -r big

# Another run holds the note: after 2 s, the clock is left alone, with
# Wine's words for ERROR_SHARING_VIOLATION, their period dropped.
hold "записи" korvan.last
case_ note-held 5 "${stepped%%\\r\\n\\r\\n\* Current*}\\r\\n* korvan.last could not be written: Sharing violation, clock left alone\\r\\n$bottom" \
    "$korvanip" "записи\\IP_1.LOG" 2:5020/1
release
# Without the record beside it, the same log steps nothing.
rm "записи/binary_log"
case_ no-record-beside-a-cyrillic-path 5 "$head\\r\\nremote time $(clock_of $((ended - 8)))\\r\\n local time $(clock_of $((ended - 13)))\\r\\n  diff time 5 sec\\r\\n* No session record of the mailer beside the log, clock left alone\\r\\n$bottom" \
    "$korvanip" "записи\\IP_1.LOG" 2:5020/1

# korvanip reads the other IP logs of the log's folder, found through a
# UTF-16 path in an alphabet that the ANSI code page lacks, and leaves out
# the named log though it is typed in lower case.
ip_folder() {
    rm -rf "журналы" && mkdir "журналы"
    just_ended
    cp "$logs/binary_log" "журналы/"
    head -n 2 "$logs/IP_1.LOG" >"журналы/$1" # an idle connection's
    cp "$logs/IP_1.LOG" "журналы/$2"
    sed 's/Address : 2:5020\/1 2:5020\/1.1/Address : 2:5020\/7/' "$logs/IP_1.LOG" >"журналы/IP_3.LOG"
}
# The lines of the session that ip_folder's just_ended wrote.
entry_lines() {
    printf '%s' "\\r\\nremote time $(clock_of $((ended - 8)))\\r\\n local time $(clock_of $((ended - 13)))\\r\\n  diff time 5 sec\\r\\n"
}
refused_set="\\r\\n* Current date is DATE\\r\\n* New date is DATE\\r\\n* Clock not set: Privilege not held.\\r\\n$bottom"
ip_folder IP_2.LOG IP_1.LOG
case_ ip-logs-named-log-decides 1 "$head$(entry_lines)$refused_set" "$korvanip" "журналы\\ip_1.log" 2:5020/1
ip_folder IP_1.LOG IP_2.LOG
case_ ip-logs-another-log-decides 1 "$head\\r\\n* In IP_2.LOG:\\r\\n$(entry_lines)$refused_set" \
    "$korvanip" "журналы\\ip_1.log" 2:5020/1
# A sibling whose name only the ANSI code page turns into an IP log's
# ("IP_" and a fullwidth digit four) is no IP log; one held open with no
# sharing is one that could not be read, in the system's words; a record
# held open by one who may delete it is read.
ip_folder IP_2.LOG IP_1.LOG
cp "журналы/IP_2.LOG" "журналы/IP_４.LOG" # an idle connection's: as another line's log, no session
case_ ip-logs-name-in-utf-16 1 "$head$(entry_lines)$refused_set" "$korvanip" "журналы\\ip_1.log" 2:5020/1
hold "журналы" IP_2.LOG exclusive
case_ ip-log-held-exclusively 5 "$head$(entry_lines)* IP_2.LOG could not be read: Sharing violation.\\r\\n* Not every IP log of the folder could be read, clock left alone\\r\\n$bottom" \
    "$korvanip" "журналы\\ip_1.log" 2:5020/1
release
rm -f "журналы/korvan.last" # the first run of the folder used the session
hold "журналы" binary_log delete
case_ record-held-for-deleting 1 "$head$(entry_lines)$refused_set" "$korvanip" "журналы\\ip_1.log" 2:5020/1
release

# A folder ends in a drive's colon, and in either slash: the record is found
# beside a log named so, from this folder of drive Z:, which holds none.
just_ended modem
rm -f binary_log
cp "$logs/LINE_1.LOG" "$logs/binary_log" "$WINEPREFIX/drive_c/"
rm -rf step && mkdir step && cp "$logs/LINE_1.LOG" "$logs/binary_log" step/
case_ log-on-a-drive-without-folder 1 "$head$(entry_lines)$refused_set" "$korvan" 'C:LINE_1.LOG' 2:5020/1
case_ log-in-a-folder-by-forward-slash 1 "$head$(entry_lines)$refused_set" "$korvan" 'step/LINE_1.LOG' 2:5020/1

# Wine refuses every set, and says by how much it would have moved the clock:
# by the step, less the moment that passed since the clock was read, which
# keeps its fraction of a second. In UTC, as Windows is set, whatever the
# local zone.
for zone in UTC0 EST5; do
    for i in 1 2 3 4 5; do
        TZ=$zone just_ended
        said=$(TZ=$zone WINEDEBUG=err+sync wine "$korvanip" 'C:\ARGUS\LOG\IP_1.LOG' 2:5020/1 2>&1 >/dev/null </dev/null || true)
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
