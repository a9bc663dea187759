# Sourced by run-session.sh: the program's run under its keeper
# (run_keeper.exe), the run command's interruptions handed to the keeper, and
# the keeper's reports put into words on the terminal.
#
# Each interruption (Ctrl+C, SIGTERM, SIGHUP when the terminal is closed) is
# handed to the keeper ("ask INT", ...), which asks every program of the run
# to close as its close button does, one at a time, so that each asks its own
# question about unsaved work (see tests/support/run_rounds.h), and reports
# each step: the terminal says which program is asked, which waits for what
# (a dialog of its own, a program it started), and what a further Ctrl+C
# does before it can happen. A Ctrl+C while a question of that interruption
# is still open ends every program of the run without saving; once the user
# chose to keep working (Cancel), the next interruption asks again.
# Needs: session, folder, log, step_bound, try, and the state of the run:
# keeper, interrupted, asked, forced, hung_up, pending; fd 5 (the terminal).

# say <line>: a line on the command's standard error (fd 5 while it waits),
# unless the terminal is gone (after SIGHUP nothing reads it, and a write
# may fail).
say() {
  [ "$hung_up" = 1 ] || echo "$@" >&5 || true
}

# trace <line>: into the keeper's log, which the run command's check shows
# when it fails (LEDSUITE_RUN_TRACE).
trace() {
  [ -z "${LEDSUITE_RUN_TRACE:-}" ] || [ -z "${log:-}" ] || echo "run-session: $*" >>"$log"
}

# on_signal <INT|TERM|HUP>: the run command interrupted.
on_signal() {
  trace "SIG$1 (before: '$interrupted')"
  if [ "$1" = HUP ] && [ "$hung_up" = 0 ]; then
    hung_up=1
    exec 1>/dev/null 5>/dev/null
  fi
  # (after the terminal's "^C", on a line of its own)
  [ "$1" != INT ] || [ ! -t 5 ] || say ""
  # (the command's status and words follow the interruption that began it)
  [ -n "$interrupted" ] || interrupted=$1
  if [ "$forced" = 1 ] && [ "$1" = INT ]; then
    # The keeper was told to end the programs and has not: it is ended, and
    # the programs with it.
    kill -KILL "$keeper" 2>/dev/null
    return
  fi
  pending+=("$1")
  hand_over
}

# hand_over: the interruptions not yet handed to the keeper, once there is
# one to read them.
hand_over() {
  local kind
  [ "$keeper" != 0 ] || return 0
  for kind in "${pending[@]}"; do
    echo "ask $kind" >&4 2>/dev/null || trace "could not hand the keeper \"ask $kind\""
  done
  pending=()
}

# words <report>: the keeper's report (tab-separated fields) on the terminal.
words() {
  local kind a b c how end
  IFS=$'\t' read -r kind a b c <<<"$1"
  trace "report: $1"
  case $interrupted in
    INT) how="interrupted (Ctrl+C): " end="press Ctrl+C again" ;;
    TERM) how="terminated (SIGTERM): " end="send SIGINT (Ctrl+C)" ;;
    *) how='' end="press Ctrl+C" ;;
  esac
  # (the interruption named once, in its first line)
  [ -z "$asked" ] || how=''
  case $kind in asking | dialog | waits | menu) asked=1 ;; esac
  case $kind in
    asking)
      [ "$b" = - ] || a+=", which $b started,"
      [ "$c" = - ] || c=" ($c after it)"
      [ "$c" != - ] || c=''
      say "run: ${how}asking $a to close as its close button does$c; answer its question on its screen, or $end while it is open to end every program of this run without saving"
      ;;
    dialog)
      say "run: ${how}$a has its dialog \"$b\" open, now brought to the front: $a is asked to close once that dialog is closed ($end now to end every program of this run without saving)"
      ;;
    waits)
      say "run: ${how}$a waits for $b, which it started and which shows no window: each is asked once it can be ($end now to end every program of this run without saving)"
      ;;
    menu)
      say "run: ${how}$a has a menu open: it is asked to close once the menu is closed ($end now to end every program of this run without saving)"
      ;;
    refused) say "run: $a takes no close request now (a menu of its own may be open): it is asked again once it does" ;;
    closed) say "run: $a closed" ;;
    kept)
      say "run: $a keeps running (its question was answered so): the interruption is over, and Ctrl+C asks again"
      interrupted='' asked=''
      ;;
    still) say "run: still waiting for $a: answer its question (or close its dialog) on its screen, or $end to end every program of this run without saving" ;;
    forced)
      forced=1
      say "run: ending $a without saving (Ctrl+C again before the questions of this interruption were answered)"
      ;;
    desktop) desktop_failure=$a ;;
  esac
}

# run_keeper <desktop> <Program.exe> [arguments...]: the program, started by
# its keeper on the desktop, to its end; its status in `status`. The
# interruptions before the keeper was there are handed to it at once.
run_keeper() {
  local desktop=$1 fifo reports_fifo reports part line='' overrides=$WINEDLLOVERRIDES
  shift
  # The keeper reads the interruptions from a pipe that this command holds
  # open (fd 4) and writes its reports into another (read here).
  fifo=$(mktemp -u "$session/run.XXXXXX.in")
  reports_fifo=$(mktemp -u "$session/run.XXXXXX.out")
  mkfifo "$fifo" "$reports_fifo"
  exec 4<>"$fifo" 3<"$fifo" {reports}<>"$reports_fifo"
  rm -f "$fifo" "$reports_fifo"
  # (check-run.sh: a desktop whose process cannot start in the first tries)
  ((try > ${LEDSUITE_RUN_DESKTOP_FAULT:-0})) || overrides+=";explorer.exe=d"
  # Its own session (the terminal's Ctrl+C reaches this script, which hands
  # it on) and SIGKILL when this script dies, which ends the program too.
  (cd "$folder" && WINEDLLOVERRIDES=$overrides exec setsid setpriv --pdeathsig KILL \
    wine run_keeper.exe --wait "$step_bound" "$desktop" 1280x800 "$@") \
    <&3 >&"$reports" 2>>"$log" 3<&- 4>&- 5>&- 6>&- 7>&- 8>&- &
  keeper=$!
  exec 3<&-
  hand_over
  # The reports, as they come, until the keeper has ended (a line cut by
  # the timeout is kept for the rest).
  while kill -0 "$keeper" 2>/dev/null; do
    if IFS= read -r -t 1 -u "$reports" part; then
      words "$line$part"
      line=''
    else
      line+=$part
    fi
  done
  while IFS= read -r -t 0.2 -u "$reports" part; do
    words "$line$part"
    line=''
  done
  status=0
  wait "$keeper" || status=$?
  keeper=0
  exec 4>&- {reports}<&-
}
