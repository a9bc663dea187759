# Sourced by check-run.sh: starting run commands, finding the programs and
# their windows on the session's private display, driving them with xdotool,
# and waiting for what a step leads to. Every wait is a bound far above the
# slow case, scaled by LEDSUITE_TIME_FACTOR, and each also ends as soon as a
# run command ends early; no verdict depends on how long a step takes.
# Needs: here, work, session, bound; sets display once a run shows.

fail() {
  local name window
  echo "check-run: $*" >&2
  for name in "$work"/*.out; do
    [ -e "$name" ] || continue
    echo "--- the run command ${name##*/}:" >&2
    cat "$name" >&2
  done
  # What the screen showed: every visible window, its process and size.
  if [ -n "${display:-}" ]; then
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

# start_run <name> <Program.exe>: a run command in the background, its output
# in $work/<name>.out; its pid in `started`.
start_run() {
  (cd "$work/bin" && exec bash "$here/run-session.sh" "$2") >"$work/$1.out" 2>&1 &
  started=$!
  runs+=("$started")
}

# start_terminal_run <name> <Program.exe>: a run command on a terminal of its
# own (terminal.py: SIGUSR1 types Ctrl+C there, SIGUSR2 closes it); the
# terminal's pid in `started`.
start_terminal_run() {
  (cd "$work/bin" && exec python3 "$here/terminal.py" bash "$here/run-session.sh" "$2") >"$work/$1.out" 2>&1 &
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

display_ready() { [ -s "$session/display" ] && read -r number _ <"$session/display" && display=:$number; }

# window_of <pid> <min-width> <max-width> [title]: a visible window of that
# process whose width lies within the bounds (the main window, or a message
# box), and whose title is the one given.
window_of() {
  local window width
  for window in $(x search --onlyvisible --pid "$1" || true); do
    width=$(x getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    if [ -n "$width" ] && ((width >= $2 && width <= $3)) && { [ -z "${4:-}" ] || [ "$(x getwindowname "$window")" = "$4" ]; }; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# await_editor <what> <run-pid> [pid]: a show editor (other than the one
# given) up to its main window; its process id in `editor`, the window in
# `editor_window`.
await_editor() {
  await "the show editor ($1)" "$2" program_started Vantrel.exe "${3:-0}"
  editor=$found
  await "the session's display ($1)" "$2" display_ready
  await "the show editor's main window ($1)" "$2" window_of "$editor" 1000 100000
  editor_window=$(window_of "$editor" 1000 100000)
}
editor_window() { echo "$editor_window"; }

# The layout editor's windows (its process id in `layout`): its frame is
# "Untitled - Pannex" in the user's language; its first dialog (the new
# layout's settings), a menu or a question is another window it shows.
layout_frame() { x search --onlyvisible --pid "$layout" --name 'Pannex$' | head -n 1; }
layout_other() {
  local window
  for window in $(x search --onlyvisible --pid "$layout" || true); do
    [[ $(x getwindowname "$window") == *Pannex ]] || { echo "$window" && return 0; }
  done
  return 1
}
layout_alone() { [ -n "$(layout_frame)" ] && ! layout_other; }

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

# press_until <what> <run-pid> <finder> <key> <command...>: activates the
# window that the finder (a function) names with a click on its caption and
# presses the key (or keys, separated by spaces), again after a while if
# the command has not succeeded yet (a press that came before the window
# took input is lost), until the command succeeds; fails when the run
# command ends first (unless that is what the command waits for) or the
# bound passes.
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

# nothing_left: no process of the run prefix, no Xvfb, no watcher.
nothing_left() {
  [ -z "$(grep -lsxF --null-data "WINEPREFIX=$work/prefix" /proc/[0-9]*/environ)" ] &&
    ! pgrep -x Xvfb && ! pgrep -f 'run-session.sh --watch'
}

# start_stray: a Wine process of the run prefix that its Wine server never
# hears of, as one still starting when the session ends (forked by a Wine
# process and not yet made one): its connection to the server is a socket
# whose other end only this check holds, and never answers. That end is let
# go once the process has ended, or after four times the bound (so that a
# stray left behind fails the check's nothing_left); its pid in `stray`.
start_stray() {
  local out=$work/stray.pid
  rm -f "$out"
  setpriv --pdeathsig KILL python3 -c '
import os, socket, sys
ours, its = socket.socketpair()
pid = os.fork()
if pid == 0:
    ours.close()
    os.set_inheritable(its.fileno(), True)
    os.environ.update(WINEPREFIX=sys.argv[1], WINESERVERSOCKET=str(its.fileno()))
    os.chdir(sys.argv[1])
    os.execvp("wine", ["wine", "cmd.exe", "/c", "exit"])
its.close()
with open(sys.argv[2] + ".new", "w") as out:
    out.write(f"{pid}\n")
os.rename(sys.argv[2] + ".new", sys.argv[2])
ours.settimeout(float(sys.argv[3]))
try:
    while ours.recv(4096):
        pass
except OSError:
    sys.exit(0)
os.waitpid(pid, 0)
' "$work/prefix" "$out" $((4 * bound)) </dev/null >/dev/null 2>&1 &
  within "the stray Wine process started" test -s "$out"
  read -r stray <"$out"
  within "the stray Wine process started in the run prefix" \
    grep -qsxF --null-data "WINEPREFIX=$work/prefix" "/proc/$stray/environ"
}

# said <name> <text>: the run command <name> has printed the text.
said() { tr -d '\r' <"$work/$1.out" | grep -qF -- "$2"; }

# said_nothing_internal <name>: no line of the scripts' internals (a shell's
# notice of a killed job, a failed line) among the run command's lines.
said_nothing_internal() {
  ! tr -d '\r' <"$work/$1.out" | grep -vE '^(run_keeper|run-session): ' |
    grep -E '(^|: )line [0-9]+: |Killed|Terminated|failed at line' >&2 ||
    fail "the run command ($1) printed lines of its scripts' internals (above)"
}
