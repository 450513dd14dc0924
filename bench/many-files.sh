#!/usr/bin/env bash
# Many small files at once: tintery-cli -c hue -n 2 over a folder of small
# PNG and JPEG pictures with one worker and with two, run in turn K times;
# prints the median wall time of each and their ratio. A batch like this
# spends as much time reading and decoding files as writing variants, so it
# shows whether files overlap on the workers.
#
# When Xvfb is there, the window does the same batch (the files given on its
# command line, two variants stored as its setting) on both cores and held
# to one core (taskset), timed until the last variant is on disk.
#
# The files are written under $TMPDIR (default /tmp).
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

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tintery-many.XXXXXX")
XVFB=
trap '[[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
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

# The window on a virtual X server of its own, its settings and runtime
# folder in the work folder.
WINDOW=0
if [[ -x $BUILD/bin/tintery ]] && command -v Xvfb >/dev/null && command -v taskset >/dev/null; then
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 3>&3 &
  XVFB=$!
  if read -r -t 10 number <&3; then
    export DISPLAY=":$number"
    WINDOW=1
    mkdir -p "$WORK/config/Kelto/Kelto Tintery" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
  fi
fi

# One timed run of the window: started with the files, ended once every
# variant is there. $1 is "one" to hold it to one core.
window_run() {
  local dir=$WORK/run start end pid
  rm -rf "$dir"
  mkdir -p "$dir"
  ln "$WORK"/inputs/* "$dir"/
  printf '%s' '<savedata><Version>1.25</Version><MainWindow><Version>1.25</Version><ConvertTo>' \
    '<Hue NumOfSamples="2"></Hue></ConvertTo></MainWindow></savedata>' \
    >"$WORK/config/Kelto/Kelto Tintery/SaveData.xml"
  local pin=()
  [[ $1 == one ]] && pin=(taskset -c 0)
  start=$EPOCHREALTIME
  XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/runtime \
    "${pin[@]}" "$BUILD/bin/tintery" "$dir"/small-* >/dev/null 2>&1 &
  pid=$!
  # The files are done in order: a look at the last file's folder, with the
  # shell's own glob and a wait on a pipe that never speaks (no process
  # started per look, which on two cores would take time from the window),
  # then one count confirms every variant.
  local last
  last=$(ls "$WORK/inputs" | tail -n 1)
  local deadline=$((SECONDS + 300)) seen
  while true; do
    seen=("$dir/$last (Hue)"/*)
    if ((${#seen[@]} >= 2)) && [[ -e ${seen[0]} ]] &&
        (($(find "$dir" -mindepth 2 -type f 2>/dev/null | wc -l) >= FILES * 2)); then
      break
    fi
    if ((SECONDS > deadline)) || ! kill -0 "$pid" 2>/dev/null; then
      echo "many-files: the window did not write every variant" >&2
      kill "$pid" 2>/dev/null
      exit 1
    fi
    read -r -t 0.01 -u 4 || true
  done
  end=$EPOCHREALTIME
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  python3 -c "print(f'{$end - $start:.4f}')"
}

# A pipe nothing is written to: reading it with a timeout is a pause that
# starts no process.
exec 4<> <(:)

declare -A TIMES=([1]="" [2]="" [w1]="" [w2]="")
for ((run = 1; run <= RUNS; ++run)); do
  for jobs in 1 2; do
    TIMES[$jobs]+="$(time_run "$jobs") "
  done
  if ((WINDOW)); then
    TIMES[w1]+="$(window_run one) "
    TIMES[w2]+="$(window_run both) "
  fi
done
python3 - "${TIMES[1]}" "${TIMES[2]}" "$FILES" "$(nproc)" "${TIMES[w1]}" "${TIMES[w2]}" <<'PY'
import statistics, sys
def med(text):
    values = [float(t) for t in text.split()]
    return statistics.median(values) if values else None
m1, m2 = med(sys.argv[1]), med(sys.argv[2])
print(f"{sys.argv[3]} small files (PNG 160x120, JPEG 320x240), hue, 2 variants each, "
      f"median of {len(sys.argv[1].split())} runs, {sys.argv[4]} cores")
print(f"  tintery-cli -j 1  {m1:.3f} s")
print(f"  tintery-cli -j 2  {m2:.3f} s")
print(f"  -j 1 / -j 2 = {m1 / m2:.2f}")
w1, w2 = med(sys.argv[5]), med(sys.argv[6])
if w1 is not None and w2 is not None:
    print(f"  window held to one core  {w1:.3f} s (start to last variant)")
    print(f"  window on every core     {w2:.3f} s")
    print(f"  one core / every core = {w1 / w2:.2f}")
else:
    print("  (the window was not timed: needs Xvfb, taskset and build/bin/tintery)")
PY
