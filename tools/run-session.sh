#!/usr/bin/env bash
# The run command's session (see run.sh): starts a program of the current
# folder under Wine, in the run command's own prefix (LEDSUITE_RUN_PREFIX, a
# copy of the tests' prefix that only run commands write), on a desktop
# window, and returns when the program has ended. What the program started on
# its way (a folder window that an export opened) ends with it, and nothing
# else: run_keeper.exe holds the program and what it starts in a job.
#
# Run commands at the same moment share the session, as programs on one
# Windows machine do: one Wine server (so a second copy of a program meets
# the first and says so, and another program of the suite runs beside it),
# one desktop window per display, and, for those without a display, one
# private Xvfb. The last run command to end ends the session: the Wine server
# with whatever still runs on it, and the private Xvfb. Should that command be
# killed, the session's watcher (started with the session, `--watch`) does it
# once no run command is left.
#
# The session's state lies beside the prefix ($LEDSUITE_RUN_PREFIX.session):
#   users    held (shared) by every run command from its start to its end
#   lock     held while a run command joins or leaves, or the session ends
#   running  held (shared) by every run command while its program runs
#   watcher  held by the watcher while it lives
#   display  the private Xvfb's display number, process id and start time
# Usage: run-session.sh <Program.exe> [arguments...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
template=$WINEPREFIX
export WINEPREFIX=$LEDSUITE_RUN_PREFIX
session=$WINEPREFIX.session
mkdir -p "$session"
exec 6>>"$session/users" 7>>"$session/lock" 8>>"$session/running"

# started_at <pid>: when the process started (in clock ticks since boot),
# which tells it from a later one that has its id.
started_at() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a stat <<<"$stat"
  echo "${stat[19]}"
}

# xvfb_running <pid> <start>: whether the session's X server still runs.
xvfb_running() {
  [ -n "$1" ] && [ -n "$2" ] && [ "$(started_at "$1")" = "$2" ]
}

# end_session [--from-watcher]: with the lock held and no run command left,
# ends whatever still runs on the run prefix's Wine server (Wine's own
# processes and the desktop, once the programs have gone), the private Xvfb
# and the watcher, so that the last run command returns with nothing left.
end_session() {
  local number='' pid='' start='' watcher=''
  wineserver -k </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  wineserver -w </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  read -r number pid start 2>/dev/null <"$session/display"
  if xvfb_running "$pid" "$start"; then
    kill "$pid" 2>/dev/null
    # The X server ends at once; the bound only keeps a stuck one from
    # holding the command.
    for _ in $(seq 100); do xvfb_running "$pid" "$start" || break; sleep 0.1; done
    ! xvfb_running "$pid" "$start" || kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$session/display" "$session"/run.*.log
  [ "${1:-}" != --from-watcher ] || return 0
  # The watcher and its flock wait (its own process group); once its lock is
  # free, it is gone.
  if ! flock -n "$session/watcher" true; then
    read -r watcher <"$session/watcher"
    kill -- "-$watcher" 2>/dev/null
    flock "$session/watcher" true
  fi
}

# watch: the watcher (its lock on fd 9, inherited): once no run command is
# left, and none is joining, it ends the session, which the last one could
# not when it was killed.
watch() {
  while :; do
    flock -x 6
    flock -u 6
    flock 7
    flock -n -x 8 && break
    flock -u 7
  done
  end_session --from-watcher
}

# prepare_prefix: with the lock held and no run command running, makes the
# run prefix a copy of the tests' prefix where it is missing or that prefix
# was made anew since, and gives it the set-up's later steps.
prepare_prefix() {
  local made copy
  rm -rf "$WINEPREFIX".new.*
  for made in "$template"/.ledsuite-ready-*; do
    if [ ! -e "$made" ] || [ -f "$WINEPREFIX/${made##*/}" ]; then continue; fi
    echo "run: making the run command's Wine prefix $WINEPREFIX from $template"
    copy=$(mktemp -d "$WINEPREFIX.new.XXXXXX")
    chmod 755 "$copy"
    # Not while a set-up makes that prefix anew (wine-prefix.sh).
    (
      exec 9>>"$template.lock"
      flock -s 9
      cp -a --reflink=auto "$template/." "$copy/"
    ) || return 1
    rm -rf "$WINEPREFIX"
    mv "$copy" "$WINEPREFIX"
  done
  LEDSUITE_WINEPREFIX=$WINEPREFIX bash "$here/wine-prefix.sh" 6>&- 7>&- 8>&-
}

# private_display: the session's private Xvfb (started if none runs), on a
# display that only an abstract socket names: the X server has a /tmp of its
# own (its socket folder and lock file stay there), and the run commands keep
# the machine's /tmp.
private_display() {
  local number='' pid='' start='' numberfile ns=(--mount)
  read -r number pid start 2>/dev/null <"$session/display"
  if xvfb_running "$pid" "$start"; then
    DISPLAY=:$number
    echo "run: shows on the private Xvfb :$number, which another run command started"
    return 0
  fi
  [ "$(id -u)" = 0 ] || ns=(--user --map-root-user --mount)
  numberfile=$(mktemp)
  setsid unshare "${ns[@]}" sh -c 'mount -t tmpfs -o mode=1777,size=8m ledsuite-run-x /tmp &&
    exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp' \
    3>"$numberfile" </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- &
  pid=$!
  until [ -s "$numberfile" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      rm -f "$numberfile"
      echo "run: Xvfb did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  number=$(head -n 1 "$numberfile")
  rm -f "$numberfile"
  echo "$number $pid $(started_at "$pid")" >"$session/display"
  DISPLAY=:$number
  echo "run: started a private Xvfb on :$number (the run commands without a display share it)"
}

# run <Program.exe> [arguments...]: joins the session, runs the program to its
# end, and leaves the session (ending it when it is the last).
run() {
  local program=$1 display desktop log keeper status interrupted
  shift
  flock -s 6
  flock 7
  if flock -n -x 8; then
    prepare_prefix || exit 1
  fi
  flock -s 8
  # The watcher holds the lock of its file, which names its process (the
  # leader of its process group) while it lives.
  exec 9>>"$session/watcher"
  if flock -n 9; then
    setsid bash "$here/run-session.sh" --watch </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- &
    echo $! >"$session/watcher"
  fi
  exec 9>&-
  if [ -z "${DISPLAY:-}" ]; then
    private_display || exit 1
    export DISPLAY
  fi
  flock -u 7

  # One desktop window per display (Wine draws a desktop's windows on the
  # display of the process that made it), named after the display but for the
  # usual first one: ":0.0" and "unix:0" are ":0".
  display=${DISPLAY#unix}
  [[ $display =~ ^(.*:[0-9]+)\.[0-9]+$ ]] && display=${BASH_REMATCH[1]}
  desktop=LedSuite
  [ "$display" = :0 ] || desktop="LedSuite $display"
  # The keeper and the Wine processes it brings up write into a file, not into
  # this command's output: the shared ones (the desktop, Wine's own) outlive
  # this command and would keep a pipe that it writes open.
  log=$(mktemp "$session/run.XXXXXX.log")
  # Its own session (the terminal's Ctrl+C reaches this script, which ends the
  # program) and SIGKILL when this script dies, which ends the program too.
  setsid setpriv --pdeathsig KILL wine run_keeper.exe "$desktop" 1280x800 "$program" "$@" \
    </dev/null >"$log" 2>&1 6>&- 7>&- 8>&- &
  keeper=$!
  interrupted=0
  trap 'interrupted=1; kill -KILL "$keeper" 2>/dev/null' INT TERM HUP
  status=0
  # (bash's notice of a killed job would name the keeper's command line)
  exec 5>&2 2>/dev/null
  while kill -0 "$keeper"; do
    wait "$keeper"
    status=$?
  done
  exec 2>&5 5>&-
  trap - INT TERM HUP
  grep -v '^$' "$log" >&2
  rm -f "$log"
  flock 7
  flock -u 8
  if flock -n -x 8; then
    end_session
  fi
  flock -u 7
  if [ $interrupted = 1 ]; then
    echo "run: interrupted: $program was ended" >&2
    exit 130
  fi
  case $status in
    0) ;;
    255) echo "run: $program could not be started" >&2; exit 1 ;;
    *) echo "run: $program ended with status $status" ;;
  esac
  return 0
}

# Read whole before it runs: a run command lasts as long as its program, and
# this file may be changed meanwhile (a checkout).
if [ "${1:-}" = --watch ]; then watch; else run "$@"; fi; exit
