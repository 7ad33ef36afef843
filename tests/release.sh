#!/usr/bin/env bash
# The release script builds every package into one folder, with the names
# the README gives, and checksums that match; each package holds what the
# docs say it holds. Run again in another zone, umask and locale, it makes
# the same bytes.
#
#   release.sh SOURCE-DIR FAKECLOCK
set -euo pipefail
source=$1
fakeclock=$2
out=$(mktemp -d) again=$(mktemp -d)
trap 'rm -rf "$out" "$again"' EXIT

(umask 002 && TZ=NPT-5:45 LC_ALL=C bash "$source/packaging/release.sh" "$out")
version=$(sed -n 's/^project(korvan VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
deb=korvan_${version}_amd64.deb win32=korvan-$version-win32.zip win64=korvan-$version-win64.zip
for f in "$deb" "$win32" "$win64"; do
    [ -s "$out/$f" ] || { echo "the release lacks $f"; exit 1; }
    grep -qF "$f" "$source/README.md" || { echo "the README does not name $f"; exit 1; }
done
# The README says how a checkout makes them, and stays short enough to be
# read through: the rest is the guide's and the manual page's.
grep -qF 'bash packaging/release.sh' "$source/README.md" || { echo "the README does not name the release script"; exit 1; }
size=$(wc -c <"$source/README.md")
[ "$size" -le 10240 ] || { echo "the README is $size bytes, more than 10240"; exit 1; }
[ "$(ls "$out" | wc -l)" = 4 ] || { echo "the release holds more than its packages:"; ls "$out"; exit 1; }
(cd "$out" && sha256sum --quiet -c SHA256SUMS)
echo "SHA256SUMS matches the packages"

(umask 077 && TZ=NST3:30NDT LC_ALL=C.UTF-8 bash "$source/packaging/release.sh" "$again") >/dev/null
if ! cmp -s "$out/SHA256SUMS" "$again/SHA256SUMS"; then
    echo "two runs of the release script made other bytes:"
    diff "$out/SHA256SUMS" "$again/SHA256SUMS" || true
    exit 1
fi
echo "a second run, in another zone, umask and locale, made the same bytes"

bash "$source/tests/package.sh" "$source" "$fakeclock" "$out/$deb"
bash "$source/tests/windows-zip.sh" "$out/$win32" i686-w64-mingw32-objdump "$source/tests/imports/win32.txt"
bash "$source/tests/windows-zip.sh" "$out/$win64" x86_64-w64-mingw32-objdump "$source/tests/imports/win64.txt"
echo "1 passed, 0 failed"
