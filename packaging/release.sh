#!/usr/bin/env bash
# Builds, from this checkout, every package a release ships, into one folder:
# the Debian package, the Windows zips of 32 and 64 bits, and SHA256SUMS.
#
#   bash packaging/release.sh [FOLDER]      dist/ by default
#
# Needs what the builds need: CMake, g++, dpkg-dev, groff, and mingw-w64 for
# both widths (tests/run.sh installs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-dist}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

step() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; echo "release: $name failed" >&2; exit 1; }
}
step linux cmake -S . -B "$work/linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKORVAN_FUZZ=OFF -DKORVAN_BENCH=OFF
step linux-build cmake --build "$work/linux" -j"$(nproc)"
step deb cpack -G DEB --config "$work/linux/CPackConfig.cmake" -B "$work/packages"
for arch in i686 x86_64; do
    step "$arch" cmake -S . -B "$work/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    step "$arch-build" cmake --build "$work/$arch" -j"$(nproc)"
    step "$arch-zip" cpack -G ZIP --config "$work/$arch/CPackConfig.cmake" -B "$work/packages"
done
rm -f "$out"/korvan_*.deb "$out"/korvan-*-win*.zip "$out/SHA256SUMS"
cp "$work"/packages/korvan_*.deb "$work"/packages/korvan-*-win*.zip "$out/"
(cd "$out" && sha256sum korvan_*.deb korvan-*-win*.zip >SHA256SUMS)
echo "release: in $out"
(cd "$out" && ls korvan_*.deb korvan-*-win*.zip SHA256SUMS)
