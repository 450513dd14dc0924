#!/usr/bin/env bash
# Many small files at once: tintery-cli -c hue -n 2 over a folder of small
# PNG and JPEG pictures with one worker and with two, run in turn K times;
# prints the median wall time of each and their ratio. A batch like this
# spends as much time reading and decoding files as writing variants, so it
# shows whether files overlap on the workers.
#
# usage: bench/many-files.sh [BUILD] [FILES] [RUNS]   (default build 500 5)
set -euo pipefail

BUILD=${1:-build}
FILES=${2:-500}
RUNS=${3:-5}
CLI=$BUILD/bin/tintery-cli
FLOOR=$BUILD/bin/encode_floor
for program in "$CLI" "$FLOOR"; do
  [[ -x $program ]] || { echo "many-files: $program is missing; build first" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/tintery-many.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$FLOOR" --make-many "$WORK/inputs" "$FILES" >/dev/null

# One timed run: the inputs linked into a fresh folder, the variants written
# beside them.
time_run() {
  local jobs=$1 dir=$WORK/run start end
  rm -rf "$dir"
  mkdir -p "$dir"
  ln "$WORK"/inputs/* "$dir"/
  start=$EPOCHREALTIME
  "$CLI" -q -j "$jobs" -c hue -n 2 "$dir"/small-* >/dev/null
  end=$EPOCHREALTIME
  local made
  made=$(find "$dir" -mindepth 2 -type f | wc -l)
  if ((made != FILES * 2)); then
    echo "many-files: -j $jobs wrote $made of $((FILES * 2)) variants" >&2
    exit 1
  fi
  python3 -c "print(f'{$end - $start:.4f}')"
}

declare -A TIMES=([1]="" [2]="")
for ((run = 1; run <= RUNS; ++run)); do
  for jobs in 1 2; do
    TIMES[$jobs]+="$(time_run "$jobs") "
  done
done
python3 - "${TIMES[1]}" "${TIMES[2]}" "$FILES" "$(nproc)" <<'PY'
import statistics, sys
one = [float(t) for t in sys.argv[1].split()]
two = [float(t) for t in sys.argv[2].split()]
m1, m2 = statistics.median(one), statistics.median(two)
print(f"{sys.argv[3]} small files (PNG 160x120, JPEG 320x240), -c hue -n 2, "
      f"median of {len(one)} runs, {sys.argv[4]} cores")
print(f"  -j 1  {m1:.3f} s")
print(f"  -j 2  {m2:.3f} s")
print(f"  -j 1 / -j 2 = {m1 / m2:.2f}")
PY
