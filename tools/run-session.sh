#!/usr/bin/env bash
# The run command's session (see run.sh): starts a program of the current
# folder under Wine, in the run command's own prefix (LEDSUITE_RUN_PREFIX, a
# copy of the tests' prefix that only run commands write), on a desktop
# window, and returns when the program has ended. What the program started on
# its way (a folder window that an export opened, the layout editor) ends
# with it, and nothing else: run_keeper.exe holds the program and what it
# starts in a job. The program runs from a program folder of the run
# commands' own beside the prefix (links to the current folder's programs,
# copies of its data folders): what it writes there stays from run to run
# and never reaches the build's folder, which the tests read.
#
# Before the program starts, its keeper brings up the desktop and checks it
# as the test sessions' desktops are checked (desktop_check.h); a session
# whose desktop fails is made again, its X server included, at most
# LEDSUITE_RUN_TRIES times (3), while no other run command's program uses it;
# then the command gives up and says what failed (status
# LEDSUITE_BROKEN_SESSION_STATUS, 90).
#
# Interrupted (Ctrl+C, SIGTERM, or SIGHUP when its terminal is closed), the
# command asks every program of the run to close as its close button does,
# each with its own question about unsaved work, and waits for them
# (run-interruptions.sh). Killed outright, the command takes the keeper, and
# so the programs, along (SIGKILL at its death), and the watcher ends the
# rest.
#
# Run commands at the same moment share the session, as programs on one
# Windows machine do: one Wine server (so a second copy of a program meets
# the first and says so, and another program of the suite runs beside it),
# one desktop window per display, and, for those without a display, one
# private Xvfb. The last run command to end ends the session: the Wine server
# with whatever still runs on it, and the private Xvfb. Should that command be
# killed, the session's watcher (started with the session, `--watch`) does it
# once no run command is left (run-shared-session.sh).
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
. "$here/xvfb.sh"
. "$here/run-shared-session.sh"
. "$here/run-interruptions.sh"
template=$WINEPREFIX
export WINEPREFIX=$LEDSUITE_RUN_PREFIX
session=$WINEPREFIX.session
mkdir -p "$session"
exec 6>>"$session/users" 7>>"$session/lock" 8>>"$session/running"
# Far above a slow start of the desktop's process (emulated beside busy
# processes); only a stuck one meets it.
step_bound=$((120 * LEDSUITE_TIME_FACTOR))

# leave: the run command leaves the session, and ends it when it is the last.
leave() {
  flock 7
  flock -u 8
  if flock -n -x 8; then
    end_session
  fi
  flock -u 7
}

# remake_session: after the desktop failed its check, and while no other run
# command's program uses the session: its Wine server and private Xvfb end,
# so that the next try makes them afresh. Fails (1) when others use it, or
# (2) when the new X server does not start.
remake_session() {
  local result=1
  flock 7
  flock -u 8
  if flock -n -x 8; then
    result=0
    end_wine_and_x
    [ -n "$user_display" ] || private_display >&5 2>&5 || result=2
  fi
  flock -s 8
  flock -u 7
  return $result
}

# desktop_name: one desktop window per display (Wine draws a desktop's
# windows on the display of the process that made it), named after the
# display but for the usual first one: ":0.0" and "unix:0" are ":0".
desktop_name() {
  local display=${DISPLAY#unix}
  [[ $display =~ ^(.*:[0-9]+)\.[0-9]+$ ]] && display=${BASH_REMATCH[1]}
  if [ "$display" = :0 ]; then echo LedSuite; else echo "LedSuite $display"; fi
}

# give_up <why>: the session could not be made; nothing was started.
give_up() {
  leave
  say "run: ==================================================================="
  say "run: BROKEN RUN ENVIRONMENT: the run command's Wine session could not be made ($try tries)."
  say "run: Its last try failed at $desktop_failure.$1"
  say "run: $program was not started: this machine could not bring up a Wine desktop whose"
  say "run: windows work (what to do: README, \"How the tests run\")."
  say "run: ==================================================================="
  exit "$LEDSUITE_BROKEN_SESSION_STATUS"
}

# run <Program.exe> [arguments...]: joins the session, runs the program to its
# end, and leaves the session (ending it when it is the last).
run() {
  local status folder log tries try remade user_display=${DISPLAY:-}
  program=$1 keeper=0 interrupted='' asked='' forced=0 hung_up=0 pending=() desktop_failure=''
  shift
  flock -s 6
  flock 7
  if flock -n -x 8; then
    prepare_prefix || exit 1
  fi
  flock -s 8
  start_watcher
  if [ -z "$user_display" ]; then
    private_display || exit 1
    export DISPLAY
  fi
  own_program_folder || exit 1
  flock -u 7

  # The keeper and the Wine processes it brings up write into a file, not into
  # this command's output: the shared ones (the desktop, Wine's own) outlive
  # this command and would keep a pipe that it writes open.
  log=$(mktemp "$session/run.XXXXXX.log")
  # A terminal or pipe that is gone fails a write instead of ending the
  # command, which still has a program to wait for.
  trap '' PIPE
  # From here on the command's own lines go to fd 5 (say): bash's notices
  # (a job it had to kill) never reach the terminal.
  exec 5>&2 2>/dev/null
  trap 'on_signal INT' INT
  trap 'on_signal TERM' TERM
  trap 'on_signal HUP' HUP
  tries=${LEDSUITE_RUN_TRIES:-3}
  for ((try = 1; ; try++)); do
    desktop_failure=''
    run_keeper "$(desktop_name)" "$program" "$@"
    [ "$status" = 254 ] && [ -n "$desktop_failure" ] || break
    if [ -n "$interrupted" ]; then
      leave
      say "run: interrupted: $program was not started"
      exit 130
    fi
    ((try < tries)) || give_up ''
    remade=0
    remake_session || remade=$?
    ((remade != 1)) ||
      give_up " Other run commands' programs use the session, so it was not made again: end them and run again."
    ((remade != 2)) || give_up " Its X server could not be started again (above)."
    say "run: the desktop of the session failed its check at $desktop_failure; making the session again, its X server included (try $((try + 1)) of $tries)"
  done
  trap - INT TERM HUP
  [ "$hung_up" = 1 ] || grep -v '^$' "$log" >&5 || true
  rm -f "$log"
  leave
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
    255) say "run: $program could not be started"; exit 1 ;;
    *) say "run: $program ended with status $status" ;;
  esac
  return 0
}

# Read whole before it runs: a run command lasts as long as its program, and
# this file may be changed meanwhile (a checkout).
if [ "${1:-}" = --watch ]; then watch; else run "$@"; fi; exit
