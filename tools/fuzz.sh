#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each one for SECONDS
# (default 60) from its seed corpus. Exits non-zero on any finding (crash,
# hang, leak, sanitizer report); the reproducer is left in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)
cxx=${CXX_FUZZ:-clang++}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DDECKGEOM_FUZZ=ON -DDECKGEOM_TESTS=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_deck fuzz_card_fields

mkdir -p build-fuzz/findings
status=0
for target in deck:fuzz_deck fields:fuzz_card_fields; do
  corpus=${target%%:*}
  binary=${target#*:}
  # New inputs go to a scratch corpus; the seeds in the tree stay read-only.
  work=build-fuzz/corpus-$corpus
  mkdir -p "$work"
  dict=()
  if [ "$corpus" = deck ]; then dict=(-dict=fuzz/deck.dict); fi
  echo "== $binary for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "build-fuzz/$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build-fuzz/findings/$binary-" -print_final_stats=1 \
       "${dict[@]}" "$work" "fuzz/corpus/$corpus"; then
    echo "!! $binary found a fault; see build-fuzz/findings/" >&2
    status=1
  fi
done
exit $status
