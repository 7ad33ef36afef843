# The mailer's session record, as it appends it to binary_log when a session
# finishes: 28 bytes, packed, little-endian. Sourced by the shell tests; run,
# it writes the examples' binary_log files (see the end).
#
#   session_record ZONE NET NODE POINT START LENGTH RECEIVED SENT FILES-IN FILES-OUT TYPE
# writes one record to standard output. START is in seconds since 1970 UTC;
# TYPE is the sum of 0x01 incoming, 0x02 outgoing, 0x04 successful,
# 0x08 password-protected, 0x10 IP.

# little_endian VALUE BYTES
little_endian() {
    local value=$1 bytes=$2 i
    for ((i = 0; i < bytes; i++)); do
        # shellcheck disable=SC2059 # the format is the byte's octal escape
        printf "\\$(printf '%03o' $(((value >> (8 * i)) & 255)))"
    done
}

session_record() {
    local widths=(2 2 2 2 4 4 4 4 1 1 2) fields=("$@") i
    [ $# = ${#widths[@]} ] || { echo "session_record: ${#widths[@]} fields, not $#" >&2; return 1; }
    for ((i = 0; i < $#; i++)); do
        little_endian "$((fields[i]))" "${widths[i]}"
    done
}

# The records the mailer wrote for the sessions of examples/line_1.log and
# examples/ip_1.log, which share one log folder and so one binary_log, in
# the order the sessions ended. The logs are in Moscow's time, three hours
# ahead of UTC; a session's start is where its transfer began, after its
# modem's EMSI exchange.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    at() { TZ=MSK-3 date -d "2026-12-22 $1" +%s; }
    {
        session_record 2 5020 1 0 "$(at 14:02:45)" 13 418 0 1 0 0x02+0x04+0x08+0x10 # ip_1.log, EMSI over TCP
        session_record 2 5020 7 0 "$(at 14:02:45)" 13 0 0 0 0 0x02+0x04+0x08        # line_1.log
        session_record 2 5000 7 0 "$(at 14:17:10)" 6 930 0 2 0 0x01+0x04+0x08+0x10  # ip_1.log, BinkP
        session_record 2 5020 666 0 "$(at 14:20:31)" 10 0 0 0 0 0x01+0x04           # line_1.log, no password
        session_record 2 5020 1 0 "$(at 14:25:21)" 1 0 0 0 0 0x01                   # line_1.log, refused
        session_record 2 5020 1 0 "$(at 14:31:40)" 15 0 0 0 0 0x02+0x04+0x08+0x10   # ip_1.log, BinkP
        session_record 2 5020 1 0 "$(at 14:31:43)" 12 918 0 1 0 0x02+0x04+0x08      # line_1.log
    } >"$(dirname "$0")/../examples/binary_log"
    # examples/step: the same modem session, the node's clock 5 s ahead.
    session_record 2 5020 1 0 "$(at 14:31:43)" 12 918 0 1 0 0x02+0x04+0x08 >"$(dirname "$0")/../examples/step/binary_log"
fi
