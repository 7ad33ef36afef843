#!/usr/bin/env bash
# Builds the Windows zip from the cross build and checks what it holds: both
# programs, stripped and needing no DLL beyond the system's, and the README,
# the manual page and the license as DOS text.
#
#   windows-zip.sh BUILD-DIR OBJDUMP
set -euo pipefail
build=$1
objdump=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/out/korvan-*-win64.zip)
(cd "$work" && unzip -q "$zip")
dir=$work/$(basename "$zip" .zip)
for f in korvan.exe korvanip.exe README.txt korvan.txt LICENSE.txt; do
    [ -s "$dir/$f" ] || { echo "$(basename "$zip") lacks $f"; exit 1; }
done
for f in README.txt korvan.txt LICENSE.txt; do
    # Every line ends in CRLF: none in a bare LF.
    if grep -q $'[^\r]$' "$dir/$f" || grep -q '^$' "$dir/$f"; then
        echo "$f has a line without CRLF"; exit 1
    fi
done
grep -q 'korvan, korvanip' "$dir/korvan.txt"
# The manual page's table laid out, not its markup.
if grep -q 'T{' "$dir/korvan.txt"; then echo "korvan.txt shows table markup"; exit 1; fi
for exe in korvan.exe korvanip.exe; do
    if "$objdump" -h "$dir/$exe" | grep -q '\.debug'; then
        echo "$exe is not stripped"; exit 1
    fi
    dlls=$("$objdump" -p "$dir/$exe" | awk '/DLL Name:/ { print toupper($3) }' | sort -u | tr '\n' ' ')
    for dll in $dlls; do
        case $dll in
        KERNEL32.DLL | ADVAPI32.DLL | MSVCRT.DLL) ;;
        *) echo "$exe needs $dll"; exit 1 ;;
        esac
    done
    echo "$exe: $(stat -c %s "$dir/$exe") bytes, needs $dlls"
done
echo "$(basename "$zip") holds what it should"
