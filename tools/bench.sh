#!/usr/bin/env bash
# Throughput benchmark: builds deckgeom in release mode (build-release),
# generates a large deck (tools/gendeck.py, fixed seed), runs it, and prints
# wall time, report MB/s, report rows per second and peak memory next to the
# time `cat` takes to copy the same report bytes to a file: the I/O floor
# of this machine, measured in the same run. The deck is run twice over:
# with the report alone, and with every output beside it (--csv, --pnezd,
# --landxml, --svg, --dxf); both figures and both ratios are printed. Each is
# timed RUNS times (default 3) and the best time is kept, since shared
# machines are noisy.
#
#   tools/bench.sh [PROBLEMS] [RUNS]     (PROBLEMS default 330: a report of about 60 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
problems=${1:-330}
runs=${2:-3}

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKGEOM_TESTS=OFF >/dev/null
cmake --build build-release --target deckgeom peak-rss >/dev/null

work=build-release/throughput
mkdir -p "$work"
python3 tools/gendeck.py --seed 1 --problems "$problems" --out "$work/deck.cards"

now() { date +%s%N; }
all_outputs=(--csv "$work/deck.csv" --pnezd "$work/deck.txt" --landxml "$work/deck.xml" --svg "$work/svg"
  --dxf "$work/deck.dxf")
best_run=0
best_all=0
best_cat=0
for ((k = 1; k <= runs; k++)); do
  rm -rf "$work/deck.rpt" "$work/copy.rpt" "$work/all.rpt" "$work"/deck.{csv,txt,xml,dxf} "$work/svg"
  t0=$(now)
  build-release/peak-rss "$work/peak.kib" build-release/deckgeom "$work/deck.cards" "$work/deck.rpt" </dev/null
  t1=$(now)
  cat "$work/deck.rpt" >"$work/copy.rpt"
  t2=$(now)
  build-release/peak-rss "$work/peak-all.kib" build-release/deckgeom "${all_outputs[@]}" \
    "$work/deck.cards" "$work/all.rpt" </dev/null
  t3=$(now)
  run_ns=$((t1 - t0))
  cat_ns=$((t2 - t1))
  all_ns=$((t3 - t2))
  if ((best_run == 0 || run_ns < best_run)); then best_run=$run_ns; fi
  if ((best_cat == 0 || cat_ns < best_cat)); then best_cat=$cat_ns; fi
  if ((best_all == 0 || all_ns < best_all)); then best_all=$all_ns; fi
done
# The same report either way, but for the time of day in its page headers.
untimed() { sed -E 's/^([^0-9]*)[0-9]{2}:[0-9]{2}:[0-9]{2}/\1hh:mm:ss/' "$1"; }
cmp -s <(untimed "$work/deck.rpt") <(untimed "$work/all.rpt") ||
  { echo "the report differs with the outputs beside it" >&2; exit 1; }

bytes=$(stat -c %s "$work/deck.rpt")
rows=$(tr -cd '\r' <"$work/deck.rpt" | wc -c)  # every report line ends with CR
errors=$(grep -c 'ERROR' "$work/deck.rpt" || true)
peak_kib=$(cat "$work/peak.kib")
peak_all_kib=$(cat "$work/peak-all.kib")
outputs_bytes=$(du -cb "$work"/deck.{csv,txt,xml,dxf} "$work/svg" | tail -1 | cut -f1)
deck_bytes=$(stat -c %s "$work/deck.cards")
python3 - "$problems" "$deck_bytes" "$bytes" "$rows" "$errors" "$peak_kib" "$best_run" "$best_cat" \
  "$best_all" "$peak_all_kib" "$outputs_bytes" <<'PY'
import sys
problems, deck, size, rows, errors, peak, run_ns, cat_ns, all_ns, peak_all, outputs = map(int, sys.argv[1:])
run_s, cat_s, all_s = run_ns / 1e9, cat_ns / 1e9, all_ns / 1e9
mb = size / 1e6
print(f"deck            {problems} problems, {deck / 1e6:.1f} MB of cards, {errors} error lines")
print(f"report          {mb:.1f} MB, {rows} rows")
print(f"deckgeom        {run_s:.3f} s   {mb / run_s:8.1f} MB/s   {rows / run_s / 1e6:.2f} M rows/s   peak memory {peak / 1024:.1f} MiB")
print(f"cat (I/O floor) {cat_s:.3f} s   {mb / cat_s:8.1f} MB/s")
print(f"ratio           {run_s / cat_s:.1f}x the I/O floor")
print(f"every output    {all_s:.3f} s   {mb / all_s:8.1f} MB/s of report, {outputs / 1e6:.1f} MB beside it   "
      f"peak memory {peak_all / 1024:.1f} MiB")
print(f"ratio           {all_s / run_s:.1f}x the report alone")
PY
