#!/usr/bin/env bash
# The run command's session (see run.sh): starts a program of the current
# folder under Wine, in the run command's own prefix (LEDSUITE_RUN_PREFIX, a
# copy of the tests' prefix that only run commands write), on a desktop
# window, and returns when the program has ended. What the program started on
# its way (a folder window that an export opened) ends with it, and nothing
# else: run_keeper.exe holds the program and what it starts in a job.
# The program runs from a program folder of the run commands' own beside the
# prefix (links to the current folder's programs, copies of its data
# folders): what it writes there stays from run to run and never reaches the
# build's folder, which the tests read.
#
# Interrupted (Ctrl+C, SIGTERM, or SIGHUP when its terminal is closed), the
# command asks the program to close as its close button does, so that it
# asks about unsaved work on its screen, and waits for it; a second Ctrl+C
# ends it without asking. Killed outright, the command takes the keeper, and
# so the program, along (SIGKILL at its death), and the watcher ends the rest.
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
#            (the Xvfb also carries LEDSUITE_RUN_XVFB=<this folder> in its
#            environment, which finds it before it is named there)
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

# session_xvfbs: the process ids of the session's private X servers.
session_xvfbs() {
  local file
  for file in $(grep -lsxF --null-data "LEDSUITE_RUN_XVFB=$session" /proc/[0-9]*/environ); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}

# end_session [--from-watcher]: with the lock held and no run command left,
# ends whatever still runs on the run prefix's Wine server (Wine's own
# processes and the desktop, once the programs have gone), the private Xvfb
# and the watcher, so that the last run command returns with nothing left.
end_session() {
  local pid watcher=''
  wineserver -k </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  wineserver -w </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  # The private Xvfb, found by the mark in its environment: also one whose
  # run command was killed before it could name it in the display file.
  for pid in $(session_xvfbs); do kill "$pid" 2>/dev/null; done
  # The X server ends at once; the bound only keeps a stuck one from holding
  # the command.
  for _ in $(seq 100); do [ -n "$(session_xvfbs)" ] || break; sleep 0.1; done
  for pid in $(session_xvfbs); do kill -KILL "$pid" 2>/dev/null; done
  rm -f "$session/display" "$session"/run.*.log "$session"/xvfb.*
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
      # (ends with this command, should it be killed)
      exec setpriv --pdeathsig KILL cp -a --reflink=auto "$template/." "$copy/"
    ) || return 1
    rm -rf "$WINEPREFIX"
    mv "$copy" "$WINEPREFIX"
  done
  LEDSUITE_WINEPREFIX=$WINEPREFIX setpriv --pdeathsig KILL bash "$here/wine-prefix.sh" 6>&- 7>&- 8>&-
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
  numberfile=$(mktemp "$session/xvfb.XXXXXX")
  LEDSUITE_RUN_XVFB=$session setsid unshare "${ns[@]}" sh -c 'mount -t tmpfs -o mode=1777,size=8m ledsuite-run-x /tmp &&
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

# own_program_folder: the program folder of the run commands of the current
# folder (a build tree's bin): a folder of their own beside the run prefix
# (program-folder.sh), kept from run to run so that the settings a program
# writes there (its language, its hardware settings) stay, while the build's
# folder, which the tests read, stays as the build laid it. Its path in
# `folder`.
own_program_folder() {
  local bin=$PWD tree key
  tree=$(basename "$(dirname "$bin")")
  key=$(printf '%s' "$bin" | sha256sum)
  folder=$WINEPREFIX.programs/$tree-${key:0:12}
  [ -d "$folder" ] ||
    echo "run: the programs of $bin run from a program folder of the run command's own, $folder (what they write there, such as their settings, stays there for the next run)"
  mkdir -p "$folder" && printf '%s\n' "$bin" >"$folder.from" &&
    bash "$here/program-folder.sh" "$bin" "$folder" "$folder.laid" 6>&- 7>&- 8>&- || {
    echo "run: cannot make the run command's program folder $folder" >&2
    return 1
  }
}

# say <line>: a line on the command's standard error (fd 5 while it waits),
# unless the terminal is gone (after SIGHUP nothing reads it, and a write
# may fail).
say() {
  [ "$hung_up" = 1 ] || echo "$@" >&5 || true
}

# on_signal <INT|TERM|HUP>: the run command interrupted. The first signal
# asks the program to close as its close button does (the keeper posts
# WM_CLOSE), so that it asks about unsaved work on its screen, and the
# command waits for it; a Ctrl+C after that ends it without asking.
on_signal() {
  [ -z "${LEDSUITE_RUN_TRACE:-}" ] || [ -z "${log:-}" ] || echo "run-session: SIG$1 (before: '$interrupted')" >>"$log"
  if [ "$1" = HUP ] && [ "$hung_up" = 0 ]; then
    hung_up=1
    exec 1>/dev/null 5>/dev/null
  fi
  if [ -z "$interrupted" ]; then
    interrupted=$1
    [ "$keeper" = 0 ] || ask_to_close
  elif [ "$1" = INT ] && [ "$forced" = 0 ]; then
    forced=1
    [ ! -t 5 ] || say ""
    say "run: ending $program without saving"
    kill -KILL "$keeper" 2>/dev/null
  fi
}

# ask_to_close: hands the keeper the request and says so.
ask_to_close() {
  if ! echo close >&4 2>/dev/null && [ -n "${LEDSUITE_RUN_TRACE:-}" ] && [ -n "${log:-}" ]; then
    echo "run-session: could not hand the keeper \"close\"" >>"$log"
  fi
  # (after the terminal's "^C", on a line of its own)
  [ "$interrupted" != INT ] || [ ! -t 5 ] || say ""
  case $interrupted in
    INT) say "run: interrupted (Ctrl+C): asking $program to close as its close button does; answer its questions on its screen, or press Ctrl+C again to end it without saving" ;;
    TERM) say "run: terminated (SIGTERM): asking $program to close as its close button does; answer its questions on its screen, or press Ctrl+C (SIGINT) to end it without saving" ;;
  esac
}

# run <Program.exe> [arguments...]: joins the session, runs the program to its
# end, and leaves the session (ending it when it is the last).
run() {
  local display desktop log status fifo folder
  program=$1 keeper=0 interrupted='' forced=0 hung_up=0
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
  own_program_folder || exit 1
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
  # The keeper reads its commands ("close") from a pipe that this command
  # holds open (fd 4).
  fifo=$(mktemp -u "$session/run.XXXXXX.in")
  mkfifo "$fifo"
  exec 4<>"$fifo" 3<"$fifo"
  rm -f "$fifo"
  # A terminal or pipe that is gone fails a write instead of ending the
  # command, which still has a program to wait for.
  trap '' PIPE
  exec 5>&2
  trap 'on_signal INT' INT
  trap 'on_signal TERM' TERM
  trap 'on_signal HUP' HUP
  # Its own session (the terminal's Ctrl+C reaches this script, which asks
  # the program to close) and SIGKILL when this script dies, which ends the
  # program too.
  (cd "$folder" && exec setsid setpriv --pdeathsig KILL wine run_keeper.exe "$desktop" 1280x800 "$program" "$@") \
    <&3 >"$log" 2>&1 3<&- 4>&- 5>&- 6>&- 7>&- 8>&- &
  keeper=$!
  exec 3<&-
  # Interrupted before the keeper was there: the program is asked as soon
  # as it can be.
  [ -z "$interrupted" ] || ask_to_close
  status=0
  # (bash's notice of a killed job would name the keeper's command line)
  exec 2>/dev/null
  while kill -0 "$keeper"; do
    wait "$keeper"
    status=$?
  done
  exec 2>&5 4>&-
  trap - INT TERM HUP
  [ "$hung_up" = 1 ] || grep -v '^$' "$log" >&2 || true
  rm -f "$log"
  flock 7
  flock -u 8
  if flock -n -x 8; then
    end_session
  fi
  flock -u 7
  if [ -n "$interrupted" ]; then
    if [ "$forced" = 1 ]; then
      say "run: interrupted: $program was ended without saving"
    else
      say "run: interrupted: $program closed"
    fi
    case $interrupted in INT) exit 130 ;; HUP) exit 129 ;; *) exit 143 ;; esac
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
