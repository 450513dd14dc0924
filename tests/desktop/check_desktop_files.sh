#!/usr/bin/env bash
# Checks the window program's desktop integration.
#
#   check_desktop_files.sh validate SOURCE-DIR
#     The launcher entry and the catalogue description pass their validators
#     and agree with each other, and the manual pages format without warnings.
#     Exits 77 (skipped) when a validator is not installed, after running the
#     ones that are.
#
#   check_desktop_files.sh install SOURCE-DIR BUILD-DIR WINDOW-TARGET(0|1)
#     `cmake --install` of the build into a temporary DESTDIR puts every file
#     where the desktop looks for it (tintery itself only when WINDOW-TARGET
#     is 1, i.e. the build defines it), and scripts/uninstall.sh then removes
#     all of it and nothing else. The build's own install manifest is kept
#     as it was.
set -uo pipefail

APP_ID=example.tintery.Tintery
ICON_SIZES=(16 22 24 32 48 64 128 256)
FORMAT_TYPES=(image/jpeg image/png image/bmp image/gif image/vnd.microsoft.icon)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
entry_value() {
  sed -n "s/^$2=//p" "$1" | head -n 1
}

check_entry_and_description() {
  local desktop=$1 metainfo=$2
  [ "$(entry_value "$desktop" Icon)" = "$APP_ID" ] || fail "Icon= is not $APP_ID"
  [ "$(entry_value "$desktop" Exec)" = "tintery %F" ] || fail "Exec= is not 'tintery %F'"
  [ "$(entry_value "$desktop" StartupWMClass)" = "tintery" ] || fail "StartupWMClass= is not tintery"
  local types
  types=";$(entry_value "$desktop" MimeType)"
  for type in "${FORMAT_TYPES[@]}"; do
    [[ "$types" == *";$type;"* ]] || fail "MimeType= lacks $type"
  done
  grep -q "<id>$APP_ID</id>" "$metainfo" || fail "the description's id is not $APP_ID"
  grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the description does not launch $APP_ID.desktop"
  for binary in tintery tintery-cli; do
    grep -q "<binary>$binary</binary>" "$metainfo" || fail "the description does not provide $binary"
  done
}

validate() {
  local source=$1 said missing=()
  local desktop="$source/resources/desktop/$APP_ID.desktop"
  local metainfo="$source/resources/desktop/$APP_ID.metainfo.xml"
  check_entry_and_description "$desktop" "$metainfo"
  if command -v desktop-file-validate >/dev/null; then
    # It prints its findings and exits 0 even for some of them: any output fails.
    said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$said" ] || fail "desktop-file-validate: $said"
  else
    missing+=(desktop-file-validate)
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
  else
    missing+=(appstreamcli)
  fi
  if command -v groff >/dev/null; then
    # The manual pages format without a warning.
    for page in tintery tintery-cli; do
      said=$(groff -man -Tutf8 -ww -z "$source/docs/man/$page.1" 2>&1) || fail "groff failed on $page.1"
      [ -z "$said" ] || fail "groff on $page.1: $said"
    done
  else
    missing+=(groff)
  fi
  [ "$failures" -eq 0 ] || exit 1
  if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: ${missing[*]} not installed"
    exit 77
  fi
}

# PNG: the signature, then the IHDR chunk with width and height (big-endian).
png_side() {
  local file=$1
  [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || return 1
  local width height
  width=$(od -An -tu4 --endian=big -j 16 -N 4 "$file" | tr -d ' ')
  height=$(od -An -tu4 --endian=big -j 20 -N 4 "$file" | tr -d ' ')
  [ "$width" = "$height" ] || return 1
  echo "$width"
}

install_and_uninstall() {
  local source=$1 build=$2 window_target=$3
  # Global, for the exit trap.
  work=$(mktemp -d)
  manifest="$build/install_manifest.txt"
  # `cmake --install` writes the build's install manifest: keep the one a
  # real `make install` left, so that `make uninstall` still finds it.
  if [ -f "$manifest" ]; then cp -p "$manifest" "$work/kept-manifest"; fi
  restore() {
    if [ -f "$work/kept-manifest" ]; then cp -p "$work/kept-manifest" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
  }
  trap restore EXIT

  local prefix=/usr/local
  local dest="$work/dest"
  local root="$dest$prefix"
  # An icon of another program in one of our size folders: it and its folder stay.
  mkdir -p "$root/share/icons/hicolor/48x48/apps"
  echo other >"$root/share/icons/hicolor/48x48/apps/other.png"

  if ! DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install failed"
    exit 1
  fi
  cp "$manifest" "$work/manifest"

  local expected=(
    "share/applications/$APP_ID.desktop"
    "share/metainfo/$APP_ID.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$APP_ID.svg"
    share/man/man1/tintery.1
    share/man/man1/tintery-cli.1
  )
  for size in "${ICON_SIZES[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
  done
  for file in "${expected[@]}"; do
    [ -s "$root/$file" ] || fail "not installed: $file"
  done
  local programs=(tintery-cli)
  [ "$window_target" = 1 ] && programs+=(tintery)
  for program in "${programs[@]}"; do
    [ -x "$root/bin/$program" ] || fail "not installed as a program: bin/$program"
  done

  for size in "${ICON_SIZES[@]}"; do
    local icon="$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
    [ -f "$icon" ] || continue
    local side
    side=$(png_side "$icon") || side="not a square PNG"
    [ "$side" = "$size" ] || fail "${size}x${size} icon: $side"
  done
  grep -q "<svg" "$root/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "the scalable icon is not SVG"
  check_entry_and_description "$root/share/applications/$APP_ID.desktop" \
    "$root/share/metainfo/$APP_ID.metainfo.xml"
  if command -v appstreamcli >/dev/null; then
    # The installed tree as a software catalogue reads it: description,
    # launcher entry and icon found together.
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree failed"
  fi

  # The manifest lists every file the install wrote, so the uninstall can
  # remove them all.
  while IFS= read -r -d '' file; do
    [ "$file" = "$root/share/icons/hicolor/48x48/apps/other.png" ] && continue
    grep -qxF -- "${file#"$dest"}" "$work/manifest" || fail "installed but not in the manifest: $file"
  done < <(find "$dest" \( -type f -o -type l \) -print0)

  if ! DESTDIR="$dest" bash "$source/scripts/uninstall.sh" "$work/manifest" "$prefix" >"$work/uninstall.log" 2>&1; then
    cat "$work/uninstall.log" >&2
    fail "uninstall failed"
  fi
  local left
  left=$(find "$dest" \( -type f -o -type l \) ! -path "$root/share/icons/hicolor/48x48/apps/other.png")
  [ -z "$left" ] || fail "left after the uninstall: $left"
  [ -f "$root/share/icons/hicolor/48x48/apps/other.png" ] || fail "the uninstall removed another program's icon"
  for size in "${ICON_SIZES[@]}"; do
    [ "$size" = 48 ] && continue
    [ ! -e "$root/share/icons/hicolor/${size}x${size}" ] || fail "empty icon folder left: ${size}x${size}"
  done
  [ ! -e "$root/share/icons/hicolor/scalable" ] || fail "empty icon folder left: scalable"

  # A manifest line that leads out of DESTDIR/PREFIX is refused, not followed.
  echo keep >"$work/outside"
  printf '%s\n' "$prefix/../../../outside" >"$work/escaping-manifest"
  if DESTDIR="$dest" bash "$source/scripts/uninstall.sh" "$work/escaping-manifest" "$prefix" \
    >/dev/null 2>&1; then
    fail "the uninstall accepted a path outside the prefix"
  fi
  [ -f "$work/outside" ] || fail "the uninstall removed a file outside the prefix"

  [ "$failures" -eq 0 ] || exit 1
}

case "${1:-}" in
  validate) validate "$2" ;;
  install) install_and_uninstall "$2" "$3" "$4" ;;
  *)
    echo "usage: $0 validate SOURCE-DIR | install SOURCE-DIR BUILD-DIR WINDOW-TARGET" >&2
    exit 2
    ;;
esac
