#!/usr/bin/env bash
# Builds the Windows zip from the cross build and checks what it holds: both
# programs, stripped, needing no DLL beyond the system's and importing nothing
# but what the oldest Windows they are for has, a sample log with its
# session record, and the texts for Windows users as DOS text.
#
#   windows-zip.sh BUILD-DIR|ZIP OBJDUMP IMPORTS-LIST
# Given a zip, it checks that one instead of making it.
set -euo pipefail
build=$1
objdump=$2
imports=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -f "$build" ]; then
    zip=$build
else
    (cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
    zip=$(ls "$work"/out/korvan-*-win*.zip)
fi
(cd "$work" && unzip -q "$zip")
dir=$work/$(basename "$zip" .zip)
for f in korvan.exe korvanip.exe README.txt korvan.txt LICENSE.txt LINE_1.LOG binary_log; do
    [ -s "$dir/$f" ] || { echo "$(basename "$zip") lacks $f"; exit 1; }
done
for f in README.txt korvan.txt LICENSE.txt LINE_1.LOG; do
    # Every line ends in CRLF: none in a bare LF.
    if grep -q $'[^\r]$' "$dir/$f" || grep -q '^$' "$dir/$f"; then
        echo "$f has a line without CRLF"; exit 1
    fi
done
grep -q 'korvan, korvanip' "$dir/korvan.txt"
# The manual page's table laid out across the page, not its markup.
if grep -q 'T{' "$dir/korvan.txt"; then echo "korvan.txt shows table markup"; exit 1; fi
widest=$(tr -d '\r' <"$dir/korvan.txt" | sed -n '/^EXIT STATUS/,/^ENVIRONMENT/p' | grep -E '^ +[0-6] ' |
    awk '{ if (length > widest) widest = length } END { print widest + 0 }')
[ "$widest" -ge 70 ] || { echo "korvan.txt: the exit status table is $widest columns wide"; exit 1; }
# The folders the README names are those of the zip as it unpacks.
grep -qi "C:\\\\$(basename "$zip" .zip)\\\\korvan.exe" "$dir/README.txt" ||
    { echo "README.txt does not name the folder the zip unpacks to"; exit 1; }
for exe in korvan.exe korvanip.exe; do
    if "$objdump" -h "$dir/$exe" | grep -q '\.debug'; then
        echo "$exe is not stripped"; exit 1
    fi
    dlls=$("$objdump" -p "$dir/$exe" | awk '/DLL Name:/ { print toupper($3) }' | sort -u | tr '\n' ' ')
    for dll in $dlls; do
        case $dll in
        KERNEL32.DLL | ADVAPI32.DLL | MSVCRT.DLL | SHELL32.DLL) ;;
        *) echo "$exe needs $dll"; exit 1 ;;
        esac
    done
    "$objdump" -p "$dir/$exe" |
        awk '/DLL Name:/ { dll = toupper($3); next } /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ && dll { print dll " " $NF } /^$/ { dll = "" }' |
        sort -u >"$work/imports"
    if ! diff <(grep -v '^#' "$imports" | sort -u) "$work/imports" >"$work/imports.diff"; then
        echo "$exe imports other functions than $(basename "$imports") lists ('>' new, '<' gone):"
        cat "$work/imports.diff"
        exit 1
    fi
    # The oldest Windows it is for loads it: XP (5.1) for 32 bits, XP x64 (5.2) for 64.
    version=$("$objdump" -p "$dir/$exe" | awk '/MajorSubsystemVersion/ { major = $2 } /MinorSubsystemVersion/ { minor = $2 } END { print major "." minor }')
    case $(basename "$zip") in
    *-win32.zip) want=5.1 ;;
    *) want=5.2 ;;
    esac
    [ "$version" = "$want" ] || { echo "$exe asks for Windows $version, not $want"; exit 1; }
    # A release's programs carry no time stamp, stripped as they are: two
    # builds of one source are the same bytes.
    if [ -f "$build" ]; then
        stamp=$(TZ=UTC0 "$objdump" -p "$dir/$exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
        [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || { echo "$exe is stamped $stamp"; exit 1; }
    fi
    echo "$exe: $(stat -c %s "$dir/$exe") bytes, needs $dlls, subsystem $version"
done
echo "$(basename "$zip") holds what it should"
