#!/usr/bin/env bash
# Checks the run command's session (run-session.sh) with the real programs,
# as a person uses it: the show editor started by a run command; a second run
# command of it shows the program's own refusal on the same screen and ends
# when it is answered, leaving the first copy as it was; a run command of the
# layout editor beside it shows its windows and ends without touching the
# first; when the first ends, nothing that the run commands started is left
# (the programs, the desktop, the Wine server, the private Xvfb, the
# session's watcher). Then run commands interrupted as a person does: Ctrl+C
# on their terminal (terminal.py) brings up the show editor's save question
# on a changed project, and the answer ends the program and the command;
# SIGTERM does the same, and a Ctrl+C after it ends the program without the
# question; a closed terminal (SIGHUP) brings up the question, and the
# answer ends both. A run command killed outright (SIGKILL) while its Xvfb
# starts, or while its program runs, leaves nothing once the watcher acted.
# The language chosen in the show editor stays in the run command's program
# folder for its next run, and nothing the programs wrote shows in the
# program folder the tests read. Every wait is a bound far above the slow case, scaled
# by LEDSUITE_TIME_FACTOR, and each also ends as soon as a run command ends
# early; no verdict depends on how long a step takes.
#
# It runs in the test sandbox (only loopback, a /tmp and processes of its
# own), without a display, on the debug build's program folder seen through
# an overlay (so that a show editor someone runs from that folder meanwhile
# is not the first copy), with a run prefix of its own (the tests' prefix
# through an overlay). The windows are found by their process
# (_NET_WM_PID) and driven with xdotool on the session's private display.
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
  echo "test: an interrupted run command (Ctrl+C, SIGTERM, its terminal closed) lets the show editor ask to save, a second Ctrl+C ends it; a killed one leaves nothing; the program's settings stay out of the tests' folder"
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

fail() {
  local name
  echo "check-run: $*" >&2
  for name in "$work"/*.out; do
    [ -e "$name" ] || continue
    echo "--- the run command ${name##*/}:" >&2
    cat "$name" >&2
  done
  # What the screen showed: every visible window, its process and size.
  if [ -n "${display:-}" ]; then
    local window
    echo "--- the windows on $display:" >&2
    for window in $(DISPLAY=$display xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      echo "$window pid $(x getwindowpid "$window") \"$(x getwindowname "$window")\"" \
        "$(x getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" >&2
    done
  fi
  # What the keepers of the run commands still running were asked and did
  # (LEDSUITE_RUN_TRACE).
  for name in "$session"/run.*.log; do
    [ -e "$name" ] || continue
    echo "--- the keeper's log ${name##*/}:" >&2
    cat "$name" >&2
  done
  echo "--- the run prefix's processes:" >&2
  for name in $(grep -lsxF --null-data "WINEPREFIX=$work/prefix" /proc/[0-9]*/environ || true); do
    echo "${name%/environ}: $(tr '\0' ' ' <"${name%/environ}/cmdline" | cut -c1-200)" >&2
  done
  exit 1
}

# own_view <folder> <name>: the folder as $work/<name>, through an overlay
# (overlay.sh), or a copy where none can be mounted.
own_view() {
  if bash "$here/overlay.sh" "$1" "$work/$2" "$work/$2.layer"; then
    mounted+=("$work/$2")
  else
    cp -a "$1/." "$work/$2/"
  fi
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

# start_run <name> <Program.exe>: a run command in the background, its output
# in $work/<name>.out; its pid in `started`.
start_run() {
  (cd "$work/bin" && exec bash "$here/run-session.sh" "$2") >"$work/$1.out" 2>&1 &
  started=$!
  runs+=("$started")
}

# program_pids <Program.exe>: the process ids of that program's Wine
# processes, by their command line (after the emulator's and Wine's
# loader's paths, where those come first).
program_pids() {
  local proc arg name=${1,,}
  for proc in /proc/[0-9]*; do
    while IFS= read -r -d '' arg; do
      case ${arg##*/} in qemu-i386* | wine | wine-preloader) continue ;; esac
      arg=${arg##*[/\\]}
      [ "${arg,,}" != "$name" ] || echo "${proc#/proc/}"
      break
    done 2>/dev/null <"$proc/cmdline"
  done
}

# program_started <Program.exe> [pid]: a process of that program (other than
# the one given) runs; its id in `found`.
program_started() {
  found=$(program_pids "$1" | grep -vx "${2:-0}" | head -n 1)
  [ -n "$found" ]
}

x() { DISPLAY=$display xdotool "$@" 2>/dev/null || return 1; }

# window_of <pid> <min-width> <max-width>: a visible window of that process
# whose width lies within the bounds (the main window, or a message box).
window_of() {
  local window width
  for window in $(x search --onlyvisible --pid "$1" || true); do
    width=$(x getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    if [ -n "$width" ] && ((width >= $2 && width <= $3)); then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# await <what> <run-pid> <command...>: waits until the command succeeds; fails
# when the run command ends first or the bound passes.
await() {
  local what=$1 run=$2 waited=0
  shift 2
  until "$@" >/dev/null; do
    kill -0 "$run" 2>/dev/null || fail "$what: its run command ended first"
    ((waited < bound * 2)) || fail "$what: not within $bound s"
    sleep 0.5
    waited=$((waited + 1))
  done
}

# press_until <what> <run-pid> <finder> <key> <command...>: activates the
# window that the finder (a function) names with a click on its caption and
# presses the key (or keys, separated by spaces), again after a while if
# the command has not succeeded yet
# (a press that came before the window took input is lost), until the
# command succeeds; fails when the run command ends first (unless that is
# what the command waits for) or the bound passes.
press_until() {
  local what=$1 run=$2 finder=$3 key=$4 waited=0 window
  shift 4
  until "$@" >/dev/null; do
    kill -0 "$run" 2>/dev/null || fail "$what: its run command ended first"
    if ((waited % (20 * LEDSUITE_TIME_FACTOR) == 0)) && window=$("$finder") && [ -n "$window" ]; then
      x mousemove --window "$window" 40 8 click 1 || true
      # shellcheck disable=SC2086 # a list of keys
      x key $key || true
    fi
    ((waited < bound * 2)) || fail "$what: not within $bound s"
    sleep 0.5
    waited=$((waited + 1))
  done
}

# ended <run-pid>: the run command has ended; its status in `status`.
ended() {
  ! kill -0 "$1" 2>/dev/null || return 1
  status=0
  wait "$1" || status=$?
}

# The first copy: the show editor, up to its main window.
start_run first Vantrel.exe
first=$started
await "the first show editor" "$first" program_started Vantrel.exe
first_pid=$found
display_ready() { [ -s "$session/display" ] && read -r number _ <"$session/display" && display=:$number; }
await "the session's display" "$first" display_ready
await "the first show editor's main window" "$first" window_of "$first_pid" 600 100000
first_window=$(window_of "$first_pid" 600 100000)

# A second run command of it: the program's refusal, on the same screen.
start_run second Vantrel.exe
second=$started
await "the second show editor" "$second" program_started Vantrel.exe "$first_pid"
second_pid=$found
await "the second show editor's first window" "$second" x search --onlyvisible --pid "$second_pid"
window_of "$second_pid" 1 400 >/dev/null ||
  fail "the second show editor opened a window of its own beside the first instead of saying that it runs"
refusal() { window_of "$second_pid" 1 400; }
press_until "the second show editor's refusal, answered," "$second" refusal Return ended "$second"
[ "$status" = 0 ] || fail "the second run command ended with status $status after its refusal was answered"
kill -0 "$first_pid" 2>/dev/null || fail "the second run command ended the first show editor"
window_of "$first_pid" 600 100000 >/dev/null || fail "the first show editor's main window is gone after the second run command"

# The layout editor beside it: its first dialog, its main window, its end.
start_run neighbour Pannex.exe
neighbour=$started
await "the layout editor" "$neighbour" program_started Pannex.exe
layout_pid=$found
# Its frame is "Untitled - Pannex" in the user's language; its first dialog
# (the new layout's settings) is the other window it shows.
layout_frame() { x search --onlyvisible --pid "$layout_pid" --name 'Pannex$' | head -n 1; }
layout_dialog() {
  local window
  for window in $(x search --onlyvisible --pid "$layout_pid" || true); do
    [[ $(x getwindowname "$window") == *Pannex ]] || { echo "$window" && return 0; }
  done
  return 1
}
frame_alone() { [ -n "$(layout_frame)" ] && ! layout_dialog; }
await "the layout editor's first dialog" "$neighbour" layout_dialog
press_until "the layout editor's main window, its first dialog answered," "$neighbour" layout_dialog Return frame_alone
press_until "the layout editor's end, its main window closed," "$neighbour" layout_frame alt+F4 ended "$neighbour"
[ "$status" = 0 ] || fail "the layout editor's run command ended with status $status"
kill -0 "$first_pid" 2>/dev/null || fail "the layout editor's run command ended the show editor"
[ "$(window_of "$first_pid" 600 100000)" = "$first_window" ] ||
  fail "the show editor's main window is gone after the layout editor's run command"

# The first ends, and with it the session.
main_window() { echo "$first_window"; }
press_until "the show editor's end, its main window closed," "$first" main_window alt+F4 ended "$first"
[ "$status" = 0 ] || fail "the show editor's run command ended with status $status"
runs=()
left=$(grep -lsxF --null-data "WINEPREFIX=$work/prefix" /proc/[0-9]*/environ || true)
[ -z "$left" ] || fail "processes of the run prefix are left: $(for f in $left; do tr '\0' ' ' <"${f%/environ}/cmdline"; echo; done)"
! pgrep -x Xvfb >/dev/null || fail "the private Xvfb is left"
! pgrep -f 'run-session.sh --watch' >/dev/null || fail "the session's watcher is left"
[ ! -e "$session/display" ] || fail "the session still names a display"

# --- Interrupted run commands: the program asks before it goes. -----------

# start_terminal_run <name> <Program.exe>: a run command on a terminal of its
# own (terminal.py: SIGUSR1 types Ctrl+C there, SIGUSR2 closes it); the
# terminal's pid in `started`.
start_terminal_run() {
  (cd "$work/bin" && exec python3 "$here/terminal.py" bash "$here/run-session.sh" "$2") >"$work/$1.out" 2>&1 &
  started=$!
  runs+=("$started")
}

# nothing_left: no process of the run prefix, no Xvfb, no watcher.
nothing_left() {
  [ -z "$(grep -lsxF --null-data "WINEPREFIX=$work/prefix" /proc/[0-9]*/environ)" ] &&
    ! pgrep -x Xvfb && ! pgrep -f 'run-session.sh --watch'
}

# within <what> <command...>: waits until the command succeeds, within the
# bound.
within() {
  local what=$1 waited=0
  shift
  until "$@" >/dev/null; do
    ((waited < bound * 2)) || fail "$what: not within $bound s"
    sleep 0.5
    waited=$((waited + 1))
  done
}

# said <name> <text>: the run command <name> has printed the text.
said() { tr -d '\r' <"$work/$1.out" | grep -qF -- "$2"; }

# A show editor of a run command on a terminal, with its main window; its
# process id in `editor`, the window in `editor_window`.
start_editor() {
  start_terminal_run "$1" Vantrel.exe
  await "the show editor ($1)" "$started" program_started Vantrel.exe
  editor=$found
  await "the session's display ($1)" "$started" display_ready
  await "the show editor's main window ($1)" "$started" window_of "$editor" 600 100000
  editor_window=$(window_of "$editor" 600 100000)
}
editor_window() { echo "$editor_window"; }
# editor_alone: the show editor shows its main window and nothing else (no
# menu left open by keys that came before the window took them).
editor_alone() {
  local window
  for window in $(x search --onlyvisible --pid "$editor" || true); do
    [ "$window" = "$editor_window" ] || return 1
  done
}
# change_project: Settings > Four colours > the second mode, which changes the
# project, then no menu left open.
change_project() {
  x mousemove --window "$editor_window" 40 8 click 1 || true
  x key Escape Escape alt+s Down Down Right Down Return || true
  sleep $((2 * LEDSUITE_TIME_FACTOR))
  press_until "the show editor's menus closed" "$started" editor_window Escape editor_alone
}

# The show editor's save question: the box it shows on its main window
# (narrower than the main window), with the program's title.
save_question() {
  local window width
  for window in $(x search --onlyvisible --pid "$editor" || true); do
    [ "$window" != "$editor_window" ] || continue
    width=$(x getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    if [ -n "$width" ] && ((width < 600)) && [[ $(x getwindowname "$window") == Vantrel ]]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# The run command's program folder and the language file there.
own_softconf() {
  local file
  for file in "$work"/prefix.programs/*/Lang/SoftConf.ini; do
    [ -f "$file" ] && iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep -q '^Lang=..*' && return 0
  done
  return 1
}

# Ctrl+C, answered: the save question appears, and once it is answered the
# program ends and so does the run command. Before that, Settings > Language
# > English writes the language into the run command's program folder, and
# Settings > Four colours > the second mode changes the project.
start_editor interrupted
press_until "the language chosen in the show editor's Settings menu" "$started" editor_window \
  "Escape Escape alt+s Down Right Down Down Return" own_softconf
change_project
kill -USR1 "$started"
await "the save question after Ctrl+C" "$started" save_question
await "the run command's line on Ctrl+C" "$started" said interrupted "press Ctrl+C again to end it without saving"
kill -0 "$editor" 2>/dev/null || fail "the show editor ended on Ctrl+C without its save question"
press_until "the end of the show editor, its save question answered No," "$started" save_question n ended "$started"
[ "$status" = 130 ] || fail "the interrupted run command ended with status $status"
said interrupted "run: interrupted: Vantrel.exe closed" || fail "the interrupted run command did not say that the program closed"
runs=()
within "the end of the session after an interrupted run command" nothing_left

# SIGTERM, then Ctrl+C: the save question appears, and a Ctrl+C ends the
# program without it. The language chosen before is still the run command's.
start_editor terminated
own_softconf || fail "the language chosen in the run command's program folder is gone in its next run"
change_project
kill -TERM "$(pgrep -P "$started")"
await "the save question after SIGTERM" "$started" save_question
kill -USR1 "$started"
await "the end of the run command after a second signal (Ctrl+C)" "$started" ended "$started"
[ "$status" = 143 ] || fail "the terminated run command ended with status $status"
said terminated "run: ending Vantrel.exe without saving" || fail "the run command did not say that Ctrl+C ends the program"
runs=()
! kill -0 "$editor" 2>/dev/null || fail "the show editor runs on after the second signal"
within "the end of the session after a forced end" nothing_left

# The terminal closed (SIGHUP): the save question appears on the screen and,
# answered, ends the program and the run command, which writes to no dead
# terminal.
start_editor hung-up
change_project
kill -USR2 "$started"
sleep 1
run_pid=$(pgrep -P "$started" || true)
[ -n "$run_pid" ] || fail "the run command ended when its terminal was closed"
await "the save question after the terminal was closed" "$run_pid" save_question
press_until "the end of the show editor, its save question answered No after SIGHUP," "$started" save_question n ended "$started"
[ "$status" = 129 ] || fail "the run command whose terminal was closed ended with status $status"
runs=()
within "the end of the session after SIGHUP" nothing_left

# Killed outright (SIGKILL) while its private Xvfb starts, and while its
# program runs: the watcher ends what it started.
# (bash's notice of the killed job would name its command line)
kill_run() { { kill -KILL "$1" && wait "$1"; } 2>/dev/null || true; }
start_run killed-early Vantrel.exe
killed=$started
waited=0
until pgrep -x Xvfb >/dev/null; do
  kill -0 "$killed" 2>/dev/null || fail "the run command ended before its Xvfb started"
  ((waited < bound * 20)) || fail "no Xvfb within $bound s"
  sleep 0.05
  waited=$((waited + 1))
done
kill_run "$killed"
runs=()
within "the end of what a run command killed while its Xvfb started had started" nothing_left
start_run killed Vantrel.exe
await "the show editor (killed)" "$started" program_started Vantrel.exe
editor=$found
await "the session's display (killed)" "$started" display_ready
await "the show editor's main window (killed)" "$started" window_of "$editor" 600 100000
kill_run "$started"
runs=()
within "the end of what a run command killed while its program ran had started" nothing_left

[ "$(folder_state)" = "$bin_before" ] ||
  fail "the run commands' programs wrote into the program folder that the tests read: $(diff <(echo "$bin_before") <(folder_state) | head -n 5)"
