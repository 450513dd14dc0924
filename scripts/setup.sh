#!/usr/bin/env bash
# Makes sure the Debian packages the build, the tests and the benchmarks need
# are installed. As root it installs what is missing; otherwise it prints the
# one apt-get line to run and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libjpeg62-turbo-dev libpng-dev zlib1g-dev
  libx11-dev libcairo2-dev libpango1.0-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-noto-cjk fonts-tlwg-loma-otf fonts-lohit-deva
  fonts-noto-color-emoji
  libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev libxrandr-dev libxfixes-dev openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
