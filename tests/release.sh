#!/usr/bin/env bash
# The release script builds every package into one folder, with the names
# the README gives, and checksums that match; each package holds what the
# docs say it holds.
#
#   release.sh SOURCE-DIR FAKECLOCK
set -euo pipefail
source=$1
fakeclock=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

bash "$source/packaging/release.sh" "$out"
version=$(sed -n 's/^project(korvan VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
deb=korvan_${version}_amd64.deb win32=korvan-$version-win32.zip win64=korvan-$version-win64.zip
for f in "$deb" "$win32" "$win64"; do
    [ -s "$out/$f" ] || { echo "the release lacks $f"; exit 1; }
    grep -qF "$f" "$source/README.md" || { echo "the README does not name $f"; exit 1; }
done
[ "$(ls "$out" | wc -l)" = 4 ] || { echo "the release holds more than its packages:"; ls "$out"; exit 1; }
(cd "$out" && sha256sum --quiet -c SHA256SUMS)
echo "SHA256SUMS matches the packages"

bash "$source/tests/package.sh" "$source" "$fakeclock" "$out/$deb"
bash "$source/tests/windows-zip.sh" "$out/$win32" i686-w64-mingw32-objdump "$source/tests/imports/win32.txt"
bash "$source/tests/windows-zip.sh" "$out/$win64" x86_64-w64-mingw32-objdump "$source/tests/imports/win64.txt"
echo "1 passed, 0 failed"
