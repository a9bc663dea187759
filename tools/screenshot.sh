#!/usr/bin/env bash
# Starts a program of the build under Wine on a private Xvfb, waits, saves a
# screenshot of the screen and ends the program.
# tools/screenshot.sh <out.png> <seconds> <Program.exe> [arguments...]
# The program runs from the debug build's folder (LEDSUITE_BUILD_DIR names
# another), in the test sandbox: its Xvfb, the program and the picture all
# live there, and its end ends them all.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "$1"); delay=$2; shift 2
. "$here/wine-env.sh"
build=${LEDSUITE_BUILD_DIR:-$root/build/debug$LEDSUITE_BUILD_SUFFIX}
cd "$build/bin"
# The sandbox's /tmp is its own: the picture goes out through a descriptor
# opened here, wherever the file is to lie.
exec 7>"$out"
bash "$here/sandbox.sh" bash -c '
  . "$0/xvfb.sh"
  delay=$1; shift 2
  ledsuite_start_xvfb /tmp 1280x800x24 || { echo "screenshot: $xvfb_failure" >&2; exit 1; }
  export DISPLAY=$xvfb_display
  wine explorer /desktop=LedSuite,1280x800 "$@" >/dev/null 2>&1 &
  sleep "$delay"
  import -window root png:- >&7
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true' "$here" "$delay" "$out" "$@" || { rm -f "$out"; exit 1; }
exec 7>&-
echo "screenshot: $out"
