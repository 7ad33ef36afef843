#!/usr/bin/env bash
# Builds, from this checkout, every package a release ships, into one folder:
# the Debian package, the Windows zips of 32 and 64 bits, and SHA256SUMS.
#
#   bash packaging/release.sh [FOLDER]      dist/ by default
#
# Every run on one checkout makes the same bytes, whatever the caller's zone,
# umask and locale: the packages' dates are those of the last commit, or
# SOURCE_DATE_EPOCH where it is set.
#
# Needs what the builds need: CMake, g++, dpkg-dev, groff, git, zip, and
# mingw-w64 for both widths (tests/run.sh installs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-dist}")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    # A checkout that another user owns is this one all the same, where git
    # would refuse it as of dubious ownership. Where git still cannot tell,
    # its own words say why.
    said=$(mktemp)
    SOURCE_DATE_EPOCH=$(git -c safe.directory="$(pwd -P)" log -1 --format=%ct 2>"$said") || {
        cat "$said" >&2
        rm -f "$said"
        echo "release: no time of the last commit from git; set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
    rm -f "$said"
fi
# A zip's dates are local time, and umask and locale reach the files' modes
# and the texts.
export SOURCE_DATE_EPOCH TZ=UTC0 LC_ALL=C
umask 022
version=$(sed -n 's/^project(korvan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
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
# CPack dates the package's files by SOURCE_DATE_EPOCH.
step deb cpack -G DEB --config "$work/linux/CPackConfig.cmake" -B "$work/packages"
for arch in i686:32 x86_64:64; do
    folder=korvan-$version-win${arch#*:}
    arch=${arch%:*}
    step "$arch" cmake -S . -B "$work/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    step "$arch-build" cmake --build "$work/$arch" -j"$(nproc)"
    # The zip's files as CPack would pack them. Stripping a Windows program
    # writes SOURCE_DATE_EPOCH, or the time of the run, into its header; 0 is
    # what the linker left there: no time stamp.
    step "$arch-install" env SOURCE_DATE_EPOCH=0 cmake --install "$work/$arch" --strip --prefix "$work/$arch-zip/$folder"
    # Packed in the order of their names, each dated by SOURCE_DATE_EPOCH,
    # with no extra fields: those hold each file's times of access and change.
    (cd "$work/$arch-zip" && find "$folder" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} + &&
        find "$folder" -type f | sort | zip -q -X -D "$work/packages/$folder.zip" -@)
done
rm -f "$out"/korvan_*.deb "$out"/korvan-*-win*.zip "$out/SHA256SUMS"
cp "$work"/packages/korvan_*.deb "$work"/packages/korvan-*-win*.zip "$out/"
(cd "$out" && sha256sum korvan_*.deb korvan-*-win*.zip >SHA256SUMS)
echo "release: in $out"
(cd "$out" && ls korvan_*.deb korvan-*-win*.zip SHA256SUMS)
