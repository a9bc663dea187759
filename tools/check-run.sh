#!/usr/bin/env bash
# Checks the run command's session (run-session.sh) with the real programs,
# as a person uses it, each concern in a file of its own:
#   check-run-neighbours.sh  a second copy of the show editor and the layout
#                            editor beside it; nothing left after the last
#   check-run-interrupts.sh  Ctrl+C, SIGTERM and a closed terminal ask every
#                            program of the run, each with its own question
#                            (the layout editor before the show editor, a
#                            dialog or menu waited for), Cancel keeps working and a
#                            later interruption asks again, a second Ctrl+C
#                            while a question is open ends them all
#   check-run-ends.sh        killed run commands leave nothing; a desktop that
#                            fails its check is made again, or given up with
#                            what failed; the tests' program folder untouched
# The language chosen in the show editor stays in the run command's program
# folder for its next run (check-run-interrupts.sh).
#
# It runs in the test sandbox (only loopback, a /tmp and processes of its
# own), without a display, on the debug build's program folder seen through
# an overlay (so that a show editor someone runs from that folder meanwhile
# is not the first copy), with a run prefix of its own (the tests' prefix
# through an overlay). The windows are found by their process
# (_NET_WM_PID) and driven with xdotool on the session's private display
# (check-run-support.sh).
# Usage: check-run.sh [build-dir]   (default build/debug)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/wine-env.sh"
if [ "${1:-}" != --in-sandbox ]; then
  build=$(cd "${1:-${LEDSUITE_BUILD_DIR:-$root/build/debug$LEDSUITE_BUILD_SUFFIX}}" && pwd)
  bash "$here/sandbox.sh" bash "$here/check-run.sh" --in-sandbox "$build"
  echo "test: a second run command of the show editor shows its refusal and leaves the first; the layout editor runs beside it; nothing is left after the last"
  echo "test: an interrupted run command (Ctrl+C, SIGTERM, its terminal closed) asks every program it started, the layout editor before the show editor, each with its own question, after Cancel again; a second Ctrl+C while a question is open ends them; a killed one leaves nothing; the program's settings stay out of the tests' folder"
  echo "test: a run command whose desktop fails its check makes its session again, and one whose desktop stays broken says what failed"
  exit 0
fi
build=$2
bound=$((120 * LEDSUITE_TIME_FACTOR))

work=$(mktemp -d /tmp/ledsuite-check-run.XXXXXX)
mounted=()
runs=()
cleanup() {
  local pid mount
  for pid in "${runs[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${runs[@]}"; do wait "$pid" 2>/dev/null || true; done
  for mount in "${mounted[@]}"; do umount "$mount" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# own_view <folder> <name>: the folder as $work/<name>, through an overlay
# or as a copy where none can be mounted.
own_view() {
  bash "$here/overlay.sh" --or-copy "$1" "$work/$2" "$work/$2.layer"
  ! mountpoint -q "$work/$2" || mounted+=("$work/$2")
}
own_view "$build/bin" bin
# The program folder that the tests read: what the run commands' programs
# write (the language, the single-instance mark, exchange files) must not
# show in it.
folder_state() { (cd "$work/bin" && find . -printf '%p %s %T@\n' | sort); }
bin_before=$(folder_state)
own_view "$WINEPREFIX" prefix
export LEDSUITE_RUN_WINEPREFIX=$work/prefix LEDSUITE_RUN_TRACE=1
unset DISPLAY
session=$work/prefix.session

. "$here/check-run-support.sh"

. "$here/check-run-neighbours.sh"
. "$here/check-run-interrupts.sh"
. "$here/check-run-ends.sh"
