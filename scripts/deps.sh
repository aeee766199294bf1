#!/usr/bin/env bash
# Installs the Debian packages Velonyx needs, skipping those already there:
# with --build what building and running the program need, without
# arguments that and the test tools too; with package names, those instead.
# Runs apt-get as root, through sudo otherwise.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libxrender-dev libxext-dev libxi-dev libpng-dev libgif-dev zlib1g-dev console-setup-linux
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-apps imagemagick xdotool openbox lintian mandoc
)

if [ "${1:-}" = --build ]; then
  packages=("${build_packages[@]}")
elif [ $# -gt 0 ]; then
  packages=("$@")
else
  packages=("${build_packages[@]}" "${test_packages[@]}")
fi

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
