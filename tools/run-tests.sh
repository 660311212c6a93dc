#!/usr/bin/env bash
# Builds deckgeom three times (optimised, link-time optimised to catch One
# Definition Rule violations, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in the first and the last;
# the optimised build also builds and runs the micro-benchmarks once. Checks
# the folders' layering too. Installs
# what a fresh machine lacks first (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECKGEOM_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The folders are layered: no include runs back up.
tools/check-layers.py

# A link-time optimised build of the program, which fails on two different
# definitions of one name (-Wodr); it runs no tests.
cmake -S . -B build-lto -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECKGEOM_TESTS=OFF -DDECKGEOM_LTO_ODR=ON
cmake --build build-lto -j "$jobs" --target deckgeom

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDECKGEOM_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
