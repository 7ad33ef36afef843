#!/usr/bin/env bash
# Builds the programs and all tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test: the Linux build's (the
# programs in the sandbox, the manual page, the Debian package with lintian,
# the fuzz corpus replayed), then the Windows programs', cross-built with
# mingw-w64 and run under Wine.
#
# Run as root on Debian (outside a user namespace), it first installs with
# apt-get whatever of that it lacks, and says what. Otherwise it runs what it can, and its last line names
# the parts it skipped and why. Last, it runs the release script, which
# builds every package again, and checks what it made.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the tests need, and the part of them that each package serves.
packages=(
    cmake:linux make:linux g++:linux libgtest-dev:linux util-linux:linux
    clang:fuzz libclang-rt-14-dev:fuzz
    man-db:manual groff-base:manual
    dpkg-dev:package gzip:package lintian:package zip:package git:package
    g++-mingw-w64-x86-64-posix:windows g++-mingw-w64-i686-posix:windows
    wine64:windows wine:windows wine32:i386:windows unzip:windows
)

missing=()
if command -v dpkg >/dev/null; then
    for entry in "${packages[@]}"; do
        dpkg -s "${entry%:*}" >/dev/null 2>&1 || missing+=("${entry%:*}")
    done
fi
# Root inside a user namespace (unshare -U -r) is root in name only: it cannot
# install, and some tests skip their runs as another user there.
in_user_namespace() {
    local inside outside count
    read -r inside outside count </proc/self/uid_map 2>/dev/null || return 1
    [ "$inside $outside $count" != "0 0 4294967295" ]
}
cannot=""
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ] && ! in_user_namespace && command -v apt-get >/dev/null; then
        echo "tests/run.sh: installing ${missing[*]}"
        # 32-bit Wine, for the 32-bit Windows programs, is a package of i386.
        if [[ " ${missing[*]} " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
            echo "tests/run.sh: adding the i386 architecture to dpkg, for wine32"
            dpkg --add-architecture i386
        fi
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
        missing=()
    elif [ "$(id -u)" != 0 ]; then
        cannot="not root, so nothing was installed"
    elif in_user_namespace; then
        cannot="root only inside a user namespace, so nothing was installed"
    else
        cannot="no apt-get, so nothing was installed"
    fi
fi
lacks() {
    local part=$1 entry
    for entry in "${packages[@]}"; do
        [ "${entry##*:}" = "$part" ] || continue
        for p in "${missing[@]}"; do
            [ "$p" = "${entry%:*}" ] && return 0
        done
    done
    return 1
}
skipped=()

if lacks linux; then
    echo "tests/run.sh: cannot build the tests ($cannot): install ${missing[*]}" >&2
    exit 1
fi
compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null && ! lacks fuzz; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
else
    skipped+=("the fuzz corpus (no clang with its runtime)")
fi
in_user_namespace && [ "$(id -u)" = 0 ] && skipped+=("the program tests' runs as user nobody (not mapped in this user namespace)")
lacks manual && skipped+=("the manual page check (no man-db or groff)")
lacks package && skipped+=("the Debian package check (no dpkg-dev or lintian)")
cmake -S . -B build-test -DKORVAN_SANITIZE=ON "${compilers[@]}" >/dev/null
cmake --build build-test -j"$(nproc)"
exclude=()
lacks manual && exclude+=(manual_page)
lacks package && exclude+=(debian_package)
exclude_regex=$(IFS='|'; echo "${exclude[*]:-^$}")
ctest --test-dir build-test --output-on-failure -j"$(nproc)" -E "$exclude_regex"

# Both Windows builds, 64-bit and 32-bit, each under a Wine prefix of its width.
if ! lacks windows && command -v x86_64-w64-mingw32-g++-posix >/dev/null &&
    command -v i686-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    for toolchain in x86_64:build-test-win i686:build-test-win32; do
        cmake -S . -B "${toolchain#*:}" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-${toolchain%%:*}.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DKORVAN_LINUX_BUILD="$PWD/build-test" >/dev/null
        cmake --build "${toolchain#*:}" -j"$(nproc)"
        ctest --test-dir "${toolchain#*:}" --output-on-failure
    done
    # Every package a release ships, built by the release script and checked.
    if ! lacks package; then
        bash tests/release.sh "$PWD" "$PWD/build-test/libfakeclock.so"
    else
        skipped+=("the release script (no dpkg-dev or lintian)")
    fi
else
    skipped+=("the Windows programs (no mingw-w64 for both widths, or no Wine)")
fi

if [ ${#skipped[@]} -gt 0 ]; then
    [ "${CI:-}" = true ] && { echo "tests/run.sh: CI must run every test" >&2; exit 1; }
    echo "tests/run.sh: every test that ran passed; skipped${cannot:+ ($cannot)}: $(IFS=';'; echo "${skipped[*]}" | sed 's/;/; /g')"
else
    echo "tests/run.sh: every test passed"
fi
