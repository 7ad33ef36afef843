#!/usr/bin/env bash
# The manual page renders without a warning, its table included, and every
# program and every line of the report that it names exists.
#
#   manpage.sh PAGE SOURCE-DIR
set -euo pipefail
page=$1
source=$2
warnings=$(groff -t -man -Tutf8 -ww -z "$page" 2>&1)
warnings+=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
fi
text=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
grep -q 'korvan, korvanip' <<<"$text"
# A table that man did not lay out shows its markup.
if grep -q 'T{' <<<"$text"; then
    echo "$page: a table was not laid out"; exit 1
fi
# The exit status table is laid out across the page, not squeezed into a
# strip, with each status in the words of the driver's list.
widest=$(sed -n '/^EXIT STATUS/,/^ENVIRONMENT/p' <<<"$text" | grep -E '^ +[0-6] ' |
    awk '{ if (length > widest) widest = length } END { print widest + 0 }')
[ "$widest" -ge 70 ] || { echo "$page: the exit status table is $widest columns wide"; exit 1; }
for status in 0 1 2 3 4 5 6; do
    grep -qE "^ +$status +[a-z]" <<<"$text" || { echo "$page: no exit status $status"; exit 1; }
    grep -qE "= $status, +//" "$source/src/driver.h" || { echo "$page: status $status is not the driver's"; exit 1; }
done
# The programs it names are built from entry files of their own.
for program in $(sed -n 's/^\.B \(korvan[a-z]*\)$/\1/p' "$page" | sort -u); do
    [ -e "$source/src/$program.cpp" ] || { echo "$page names $program, which is not built"; exit 1; }
done
# Each line of the report it describes is printed by the programs (the
# address label is printed through a %s).
while IFS= read -r line; do
    grep -rqF -- "$line" "$source/src" || grep -rqF -- "${line/Address :/%s}" "$source/src" ||
        { echo "$page names the report line '$line', which no program prints"; exit 1; }
done < <(sed -n '/^\.SH REPORT/,/^\.SH EXIT/p' "$page" |
    sed -n 's/^\.BR\{0,1\} "\([^"\\]*\).*/\1/p' | sed 's/^ *//; s/ *$//')
echo "$page renders cleanly and names what exists"
