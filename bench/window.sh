#!/usr/bin/env bash
# The window's start-up time, idle memory, responsiveness during a run and
# run time against tintery-cli, on a virtual X server of its own (no window
# manager, so the root window reports the first MapNotify).
#   bench/window.sh BUILD_DIR [PICTURE] [STARTS]
set -euo pipefail
build=${1:-build}
picture=${2:-}
starts=${3:-20}
work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "$picture" ]; then
  # A 12-megapixel JPEG, as bench/compare makes its pictures.
  "$build/bin/encode_floor" --make "$work" >/dev/null
  picture=$(ls "$work"/*.jpg | head -1)
fi
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>&3 &
xvfb=$!
read -r -t 10 number <&3
export DISPLAY=":$number"
"$build/bin/window_bench" "$build/bin/tintery" "$build/bin/tintery-cli" "$picture" "$starts"
