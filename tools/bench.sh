#!/usr/bin/env bash
# Throughput benchmark: builds deckgeom in release mode (build-release),
# generates a large deck (tools/gendeck.py, fixed seed), runs it, and prints
# wall time, report MB/s, report rows per second and peak memory next to the
# time `cat` takes to copy the same report bytes to a file: the I/O floor
# of this machine, measured in the same run. Each is timed RUNS times (default
# 3) and the best time is kept, since shared machines are noisy.
#
#   tools/bench.sh [PROBLEMS] [RUNS]     (PROBLEMS default 330: a report of about 60 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
problems=${1:-330}
runs=${2:-3}

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKGEOM_TESTS=OFF >/dev/null
cmake --build build-release --target deckgeom peak-rss >/dev/null

work=build-release/throughput
mkdir -p "$work"
python3 tools/gendeck.py --seed 1 --problems "$problems" --out "$work/deck.cards"

now() { date +%s%N; }
best_run=0
best_cat=0
for ((k = 1; k <= runs; k++)); do
  rm -f "$work/deck.rpt" "$work/copy.rpt"
  t0=$(now)
  build-release/peak-rss "$work/peak.kib" build-release/deckgeom "$work/deck.cards" "$work/deck.rpt" </dev/null
  t1=$(now)
  cat "$work/deck.rpt" >"$work/copy.rpt"
  t2=$(now)
  run_ns=$((t1 - t0))
  cat_ns=$((t2 - t1))
  if ((best_run == 0 || run_ns < best_run)); then best_run=$run_ns; fi
  if ((best_cat == 0 || cat_ns < best_cat)); then best_cat=$cat_ns; fi
done

bytes=$(stat -c %s "$work/deck.rpt")
rows=$(tr -cd '\r' <"$work/deck.rpt" | wc -c)  # every report line ends with CR
errors=$(grep -c 'ERROR' "$work/deck.rpt" || true)
peak_kib=$(cat "$work/peak.kib")
deck_bytes=$(stat -c %s "$work/deck.cards")
python3 - "$problems" "$deck_bytes" "$bytes" "$rows" "$errors" "$peak_kib" "$best_run" "$best_cat" <<'PY'
import sys
problems, deck, size, rows, errors, peak, run_ns, cat_ns = map(int, sys.argv[1:])
run_s, cat_s = run_ns / 1e9, cat_ns / 1e9
mb = size / 1e6
print(f"deck            {problems} problems, {deck / 1e6:.1f} MB of cards, {errors} error lines")
print(f"report          {mb:.1f} MB, {rows} rows")
print(f"deckgeom        {run_s:.3f} s   {mb / run_s:8.1f} MB/s   {rows / run_s / 1e6:.2f} M rows/s   peak memory {peak / 1024:.1f} MiB")
print(f"cat (I/O floor) {cat_s:.3f} s   {mb / cat_s:8.1f} MB/s")
print(f"ratio           {run_s / cat_s:.1f}x the I/O floor")
PY
