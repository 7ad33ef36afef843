#!/usr/bin/env bash
# Builds the programs and all tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test. Uses clang where it is
# installed, so that the fuzz target is built and its corpus replayed too.
# Where mingw-w64 and Wine are installed, it then cross-builds the Windows
# programs and runs their tests under Wine (in CI they must be installed).
set -euo pipefail
cd "$(dirname "$0")/.."

compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B build-test -DKORVAN_SANITIZE=ON "${compilers[@]}" >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"

if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    cmake -S . -B build-test-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-test-win -j"$(nproc)"
    ctest --test-dir build-test-win --output-on-failure
elif [ "${CI:-}" = true ]; then
    echo "tests/run.sh: mingw-w64 or Wine is missing" >&2
    exit 1
else
    echo "tests/run.sh: mingw-w64 or Wine is not installed: the Windows programs were not tested"
fi
