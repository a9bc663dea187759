#!/usr/bin/env bash
# Checks the warm-up of the test sessions (sandbox-run.sh) against a desktop
# that comes up broken, with the real Wine and the debug tree's
# desktop_keeper.exe, in the test sandbox:
#   - the keeper's check knows the desktop that Wine makes when its desktop
#     process (explorer) is late (here: cannot start at all), and no window
#     can be made on that desktop;
#   - a session whose first try comes up so is torn down and made again,
#     says so, and the command then runs with every session's desktop sound;
#   - so is a session whose X server ended during its first try: it is made
#     again with an X server of its own, not the one that ended;
#   - a session that stays broken stops the test command's sandbox
#     (sandbox-ctest.sh) before ctest: a loud message naming the session and
#     the step, and the broken-environment status.
# The desktop process is kept from starting by a DLL override of Wine
# (LEDSUITE_DESKTOP_FAULT), not by any fake: the detection is Wine's own
# state. No verdict depends on how long a step takes.
# Usage: check-desktop.sh [build-dir]   (default build/debug)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/wine-env.sh"
if [ "${1:-}" != --in-sandbox ]; then
  build=$(cd "${1:-${LEDSUITE_BUILD_DIR:-$root/build/debug$LEDSUITE_BUILD_SUFFIX}}" && pwd)
  bash "$here/sandbox.sh" bash "$here/check-desktop.sh" --in-sandbox "$build"
  echo "test: a test session whose desktop comes up broken, or whose X server ends, is found and made again whole; one that stays broken stops the tests as a broken environment"
  exit 0
fi
build=$2
keeper=$build/bin/desktop_keeper.exe
work=$(mktemp -d /tmp/ledsuite-check-desktop.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  local name
  echo "check-desktop: $*" >&2
  for name in "$work"/*.out; do
    [ -e "$name" ] || continue
    echo "--- ${name##*/}:" >&2
    cat "$name" >&2
  done
  exit 1
}

# check_sessions <file>: in the sandbox, each session's desktop checked by
# the keeper's own check; one line per session into <file>.
cat >"$work/check-sessions.sh" <<'EOF'
set -u
out=$1
check() {
  local report
  report=$(mktemp -u /tmp/ledsuite-desktop-check.XXXXXX)
  WINEPREFIX=$1 DISPLAY=$2 wine "$LEDSUITE_DESKTOP_KEEPER" --check "Z:${report//\//\\}" </dev/null >/dev/null 2>&1
  echo "$? $(cat "$report" 2>/dev/null)" >>"$out"
  rm -f "$report"
}
check "$WINEPREFIX" "$DISPLAY"
for ((i = 0; i < ${LEDSUITE_FOCUS_SESSIONS:-0}; i++)); do
  prefix=LEDSUITE_FOCUS_WINEPREFIX_$i display=LEDSUITE_FOCUS_DISPLAY_$i
  check "${!prefix}" "${!display}"
done
EOF

# 1. The desktop Wine makes when the session's first GetDesktopWindow()
# finds no desktop process in time: the check starts a session's Wine server
# again, so that its own GetDesktopWindow() is that first one.
status=0
LEDSUITE_DESKTOP_KEEPER=$keeper bash "$here/sandbox-run.sh" bash -c '
  wineserver -k; wineserver -w; wineserver -p60 || exit
  report=$(mktemp -u /tmp/ledsuite-desktop-check.XXXXXX)
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;explorer.exe=d" wine "$0" --check "Z:${report//\//\\}" </dev/null >/dev/null 2>&1
  echo "$? $(cat "$report" 2>/dev/null)" >"$1"
' "$keeper" "$work/late.result" >"$work/late.out" 2>&1 || status=$?
((status == 0)) || fail "the sandbox with a late desktop process failed (status $status)"
read -r code line <"$work/late.result" || true
case "$code $line" in
  # The report names every check that failed: on that desktop no window
  # can be made, which is why the session must not be used.
  "3 failed desktop process: the desktop window belongs to process"*"; window creation: "*) ;;
  *) fail "the keeper's check did not find the desktop without its process: status and report: $code $line" ;;
esac

# made_again <name> <fault variable> <what failed>: focus session 0 meets the
# fault in its first try; it is made again, its X server included, says so,
# and then every session's desktop takes windows.
made_again() {
  local status=0
  env LEDSUITE_DESKTOP_KEEPER="$keeper" LEDSUITE_FOCUS_SESSIONS=1 "$2=1:1" \
    bash "$here/sandbox-run.sh" bash "$work/check-sessions.sh" "$work/$1.result" >"$work/$1.out" 2>&1 || status=$?
  ((status == 0)) || fail "the sandbox with a session to make again ($1) failed (status $status)"
  grep -q "^sandbox: focus test session 0 failed at $3; making it again, its X server included (try 2 of " "$work/$1.out" ||
    fail "the sandbox did not say that it made focus test session 0 again ($1)"
  [ "$(cat "$work/$1.result")" = "0 ready
0 ready" ] || fail "a session made again ($1) is not sound: $(cat "$work/$1.result" 2>/dev/null)"
}

# 2. The first try comes up without its desktop process.
made_again remade LEDSUITE_DESKTOP_FAULT "desktop process: .*"
# 3. The first try's X server ends, as a crashed one would.
made_again new-x LEDSUITE_XVFB_FAULT "X server: the session's Xvfb (display :[0-9]*) has ended"

# 4. The main session never comes up: the test command's sandbox stops
# before ctest, loudly, with the broken-environment status.
status=0
LEDSUITE_DESKTOP_FAULT=0:99 LEDSUITE_WARMUP_TRIES=2 \
  bash "$here/sandbox-ctest.sh" "$build" -R '^test_framework_ui$' >"$work/broken.out" 2>&1 || status=$?
((status == LEDSUITE_BROKEN_SESSION_STATUS)) ||
  fail "a session that stays broken ended the tests with status $status, not $LEDSUITE_BROKEN_SESSION_STATUS"
grep -q "BROKEN TEST ENVIRONMENT: the main test session could not be made (2 tries)" "$work/broken.out" ||
  fail "a session that stays broken was not named"
grep -q "Its last try failed at desktop process: " "$work/broken.out" || fail "the failed step was not named"
! grep -q "tests passed\|Test project" "$work/broken.out" || fail "ctest ran on a broken session"
