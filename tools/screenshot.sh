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
  delay=$1; shift 2
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  until [ -s "$displayfile" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
  wine explorer /desktop=LedSuite,1280x800 "$@" >/dev/null 2>&1 &
  sleep "$delay"
  import -window root png:- >&7
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true' screenshot "$delay" "$out" "$@" || { rm -f "$out"; exit 1; }
exec 7>&-
echo "screenshot: $out"
