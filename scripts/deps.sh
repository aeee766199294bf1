#!/usr/bin/env bash
# Installs the Debian packages Velonyx needs to build, run and test, skipping
# those already there; with arguments, those packages instead. Runs apt-get as
# root, through sudo otherwise.
set -euo pipefail

packages=("$@")
[ $# -gt 0 ] || packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libgif-dev zlib1g-dev console-setup-linux
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-apps imagemagick xdotool fuse-emulator-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
