#!/usr/bin/env bash
# Removes what `cmake --install` wrote, as listed in its install manifest:
#
#   scripts/uninstall.sh MANIFEST PREFIX
#
# Every listed file (or link) below $DESTDIR$PREFIX is removed; a listed path
# outside it is left alone and reported. Afterwards the icon theme's size
# folders that held our icons (share/icons/hicolor/<size>/apps and
# share/icons/hicolor/<size>) are removed when they are empty. DESTDIR is
# honoured as `cmake --install` honours it: the manifest lists the paths
# without it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 MANIFEST PREFIX" >&2
  exit 2
fi
manifest=$1
prefix=${2%/}
destdir=${DESTDIR:-}
destdir=${destdir%/}

if [ ! -f "$manifest" ]; then
  echo "Nothing to uninstall: $manifest is missing (run make install first)." >&2
  exit 1
fi

root="$destdir$prefix"
hicolor="$root/share/icons/hicolor"
status=0
declare -A icon_folders=()

while IFS= read -r listed || [ -n "$listed" ]; do
  [ -n "$listed" ] || continue
  # Older CMake versions wrote the manifest with DESTDIR in front.
  if [ -n "$destdir" ] && [[ "$listed" == "$destdir"/* ]]; then
    path=$listed
  else
    path="$destdir$listed"
  fi
  if [[ "$path" != "$root"/* || "$path" == */../* || "$path" == */.. ]]; then
    echo "Not below $root, left alone: $path" >&2
    status=1
    continue
  fi
  if [ -e "$path" ] || [ -L "$path" ]; then
    rm -f -- "$path"
    echo "Removed: $path"
  fi
  case "$path" in
    "$hicolor"/*/apps/*) icon_folders["$(dirname -- "$path")"]=1 ;;
  esac
done <"$manifest"

for apps in "${!icon_folders[@]}"; do
  rmdir -- "$apps" 2>/dev/null || continue
  rmdir -- "$(dirname -- "$apps")" 2>/dev/null || true
done
exit $status
