#!/usr/bin/env bash
# Builds the programs and all tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test. Uses clang where it is
# installed, so that the fuzz target is built and its corpus replayed too.
set -euo pipefail
cd "$(dirname "$0")/.."

compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B build-test -DKORVAN_SANITIZE=ON "${compilers[@]}" >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
