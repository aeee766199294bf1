#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error, no warning),
# then installs it with apt, tries the installed program and removes it
# again. With --lint-only (the CTest check) it stops after lintian. The
# install step needs root; it is skipped when velonyx is already installed,
# so that a user's own installation is never removed.
#   scripts/package_check.sh [--lint-only] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
lint_only=0
if [ "${1:-}" = --lint-only ]; then
  lint_only=1
  shift
fi
build=${1:-build}
skip=77  # CTest's "skipped"

command -v lintian >/dev/null || { echo "package_check: lintian is not installed"; exit $skip; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(find "$work" -maxdepth 1 -name 'velonyx_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "package_check: cpack made no package" >&2; exit 1; }

# Errors and warnings fail; informational tags are shown but do not.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log" || true
if grep -qE '^(E|W): ' "$work/lintian.log"; then
  echo "package_check: lintian reports errors or warnings" >&2
  exit 1
fi
echo "package_check: lintian: no errors, no warnings"
[ $lint_only -eq 1 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "package_check: installing needs root; stopped after lintian"
  exit 0
fi
if dpkg-query -W -f='${Status}' velonyx 2>/dev/null | grep -q "install ok installed"; then
  echo "package_check: velonyx is installed already; not installing over it"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  exit 1
}
status=0
/usr/bin/velonyx --version | grep -q '^Velonyx v' || { echo "package_check: velonyx --version failed" >&2; status=1; }
for f in /usr/share/man/man1/velonyx.1.gz /usr/share/thumbnailers/velonyx.thumbnailer \
         /usr/share/doc/velonyx/copyright /usr/share/applications/velonyx.desktop; do
  [ -f "$f" ] || { echo "package_check: $f missing after install" >&2; status=1; }
done
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velonyx >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  exit 1
}
[ ! -e /usr/bin/velonyx ] || { echo "package_check: /usr/bin/velonyx left after removal" >&2; status=1; }
[ $status -eq 0 ] && echo "package_check: installed, tried and removed"
exit $status
