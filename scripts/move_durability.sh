#!/usr/bin/env bash
# Checks on the real program, under strace and a virtual X display, that F6
# makes a move durable: each copy is flushed (fdatasync) before it takes its
# name, the target folder is flushed (fsync) after, and only then is the
# source erased; the attribute change before the erase never follows a link.
# One new target and one that replaces an existing file. Prints the calls seen.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/virtual_display.sh
scripts/build.sh --target velonyx >/dev/null
program=$(pwd)/build/velonyx
work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-move-XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/src" "$work/home"
head -c 200000 /dev/urandom >"$work/src/a rather long.scr"
head -c 5000 /dev/urandom >"$work/src/OLD.BIN"
head -c 1000 /dev/urandom >"$work/home/OLD.BIN"

start_virtual_display
# D: is the home folder: the right panel goes there with Alt-F2 d.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
(cd "$work/src" && exec strace -f -o "$work/trace" \
  -e trace=openat,fdatasync,fsync,linkat,rename,renameat2,unlink,chmod,fchmod,fchmodat "$program" /s1 \
  >/dev/null 2>&1) &
app_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Velonyx( |$)' 2>/dev/null | tail -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the program's window did not appear" >&2; exit 1; }
sleep 1
# The window found first may be replaced as the program sets its mode: find it again.
key() {
  xdotool key --window "$window" "$1" 2>/dev/null || {
    window=$(xdotool search --onlyvisible --name '^Velonyx( |$)' | tail -1)
    xdotool key --window "$window" "$1"
  }
  sleep 0.4
}
# "..", then both files selected; F6, Yes; Yes to the overwrite of OLD.BIN.
for k in alt+F2 d Insert Insert Insert F6 Return Return; do key "$k"; done
sleep 1
key Escape
wait "$app_pid" || true

calls=$(grep -E 'fdatasync|fsync|linkat|rename|unlink\(|chmod' "$work/trace" | grep -v ENOENT |
  sed -E 's/^[0-9]+ +//; s|'"$work"'/||g')
echo "$calls"
expected='fdatasync
linkat .*home/a rather long.scr
fsync
unlink src/a rather long.scr
fdatasync
linkat .*home/.velonyx-
rename .*home/OLD.BIN
fsync
unlink src/OLD.BIN'
got=$(echo "$calls" | grep -vE '^(fchmod|chmod)' | sed -E 's/^([a-z0-9]+)\(.*"([^"]*)"[^"]*\) = 0$/\1 \2/; s/^(fsync|fdatasync)\(.*/\1/')
fail=0
while IFS= read -r line; do
  echo "$got" | grep -qE "^$line" || { echo "missing: $line" >&2; fail=1; }
done <<<"$expected"
# The order: each copy is flushed, named and its folder flushed before the unlink.
order=$(echo "$got" | awk '{ print $1 }' | tr '\n' ' ')
case "$order" in
  *"fdatasync linkat fsync unlink fdatasync linkat rename fsync unlink"*) ;;
  *) echo "wrong order: $order" >&2; fail=1 ;;
esac
if echo "$calls" | grep -qE '^chmod\(.*src/'; then echo "an attribute change by path before the erase" >&2; fail=1; fi
[ -f "$work/home/OLD.BIN" ] && [ "$(stat -c %s "$work/home/OLD.BIN")" = 5000 ] || { echo "OLD.BIN was not moved" >&2; fail=1; }
[ ! -e "$work/src/OLD.BIN" ] && [ ! -e "$work/src/a rather long.scr" ] || { echo "a source is left" >&2; fail=1; }
[ "$fail" = 0 ] && echo "move durability: ok"
exit "$fail"
