# Sourced by check-run.sh: run commands that end otherwise. Killed outright
# (SIGKILL) while its private Xvfb starts, and while its program runs: the
# watcher ends what it started. A session whose desktop fails its check is
# made again, its X server included, and the program then starts; one whose
# desktop stays broken is given up with what failed, and nothing started.
# Finally, nothing the programs wrote shows in the program folder the tests
# read.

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
await_editor killed "$started"
kill_run "$started"
runs=()
within "the end of what a run command killed while its program ran had started" nothing_left

# The desktop fails its check in the first try (its process cannot start):
# the session is made again, its X server included, and the program starts.
LEDSUITE_RUN_DESKTOP_FAULT=1 start_run remade Vantrel.exe
remade=$started
await_editor "after its session was made again" "$remade"
said remade "run: the desktop of the session failed its check at desktop process: " ||
  fail "the run command did not say which check its session's desktop failed"
said remade "making the session again, its X server included (try 2 of 3)" ||
  fail "the run command did not say that it made its session again"
[ "$(grep -c '^run: started a private Xvfb' "$work/remade.out")" = 2 ] ||
  fail "the session made again kept its X server"
press_until "the show editor's end (made again), its main window closed," "$remade" editor_window alt+F4 ended "$remade"
[ "$status" = 0 ] || fail "the run command whose session was made again ended with status $status"
runs=()
within "the end of the session made again" nothing_left

# The desktop fails in every try: the command gives up, says what failed,
# and starts nothing.
LEDSUITE_RUN_DESKTOP_FAULT=99 LEDSUITE_RUN_TRIES=2 start_run broken Vantrel.exe
broken=$started
within "the end of a run command whose desktop stays broken" ended "$broken"
[ "$status" = "$LEDSUITE_BROKEN_SESSION_STATUS" ] ||
  fail "the run command whose desktop stays broken ended with status $status, not $LEDSUITE_BROKEN_SESSION_STATUS"
said broken "BROKEN RUN ENVIRONMENT: the run command's Wine session could not be made (2 tries)." ||
  fail "the run command whose desktop stays broken did not say so"
said broken "Its last try failed at desktop process: " || fail "the run command did not say which step failed"
said broken "Vantrel.exe was not started" || fail "the run command did not say that it started nothing"
said_nothing_internal broken
runs=()
within "the end of the session given up" nothing_left

[ "$(folder_state)" = "$bin_before" ] ||
  fail "the run commands' programs wrote into the program folder that the tests read: $(diff <(echo "$bin_before") <(folder_state) | head -n 5)"
