#!/usr/bin/env bash
# Runs a command inside the private network namespace that tools/test.sh or
# tools/bench.sh made (only loopback is up), with a 24-bit Xvfb and a
# persistent wineserver of a fresh Wine prefix (the wineserver owns the
# sockets of Wine programs, so it must live inside this namespace too).
# Usage: sandbox-run.sh <command> [arguments...]
#
# With LEDSUITE_FOCUS_SESSIONS=<n> (sandbox-ctest.sh) n more such sessions
# are made for the tests that need the keyboard focus
# (LEDSUITE_FOCUS_WINEPREFIX_<i>, LEDSUITE_FOCUS_DISPLAY_<i> for i from 0;
# wine-run.sh moves each such test into the session ctest handed it): any
# window that another test shows takes the foreground of its Wine server and
# the focus of its display, so a focus test needs a display and a Wine
# server to itself.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

ip link set lo up 2>/dev/null || true

template=$WINEPREFIX
prefixes=()
overlays=()
xvfbs=()

cleanup() {
  local prefix xvfb
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1; done
  for xvfb in "${xvfbs[@]}"; do
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  for prefix in "${overlays[@]}"; do umount "$prefix" 2>/dev/null; done
  [ ${#prefixes[@]} -eq 0 ] || rm -rf "${prefixes[@]}" "${prefixes[@]/%/.layer}"
}
trap cleanup EXIT

# new_prefix: a fresh Wine prefix (its path on stdout's variable
# new_prefix_path): the template seen through an overlay where the sandbox
# may mount one (each session's writes go to a layer of its own, and a
# session costs no copy of the template's 0.6 GB), else a copy.
new_prefix() {
  local prefix layer
  prefix=$(mktemp -d /tmp/ledsuite-wine.XXXXXX)
  layer=$prefix.layer
  prefixes+=("$prefix")
  if bash "$here/overlay.sh" "$template" "$prefix" "$layer"; then
    overlays+=("$prefix")
  elif ! cp -a "$template/." "$prefix/"; then
    echo "sandbox: cannot copy the Wine prefix $template to $prefix" >&2
    exit 1
  fi
  new_prefix_path=$prefix
}

# start_xvfb: a 24-bit Xvfb; its display in start_xvfb_display.
start_xvfb() {
  local displayfile
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -dpi 96 3>"$displayfile" >/dev/null 2>&1 &
  xvfbs+=($!)
  # It names its display once it takes connections, which on a loaded
  # machine can take seconds: wait for that, not for a fixed time.
  until [ -s "$displayfile" ]; do
    if ! kill -0 "${xvfbs[-1]}" 2>/dev/null; then
      echo "sandbox: Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
  start_xvfb_display=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
}

# The warm-up of the sessions. A session whose desktop came up wrong stays
# so: Wine's first GetDesktopWindow() waits a fixed 10 s for the desktop
# process (explorer), and when a loaded machine makes that process later,
# Wine makes a desktop that no process serves and every window of that
# session fails for the whole run. So the keeper starts the desktop process
# itself and waits for it, then checks the desktop (desktop_keeper.cpp); a
# session that fails any step is torn down and made again, at most
# LEDSUITE_WARMUP_TRIES times, and LEDSUITE_WARMUP_JOBS sessions warm up at
# once (thirteen at once under the emulator, each step's processes starved
# the others). When a session cannot be made the command is not run and the
# status is LEDSUITE_BROKEN_SESSION_STATUS: a broken test environment, which
# the test command reports as such, never as a test's verdict.
# LEDSUITE_DESKTOP_FAULT=<session>:<tries> (tools/check-desktop.sh) keeps the
# desktop process of that session (0 the main one) from starting in its first
# <tries> tries, as a late one would.
tries=${LEDSUITE_WARMUP_TRIES:-3}
warm_jobs=${LEDSUITE_WARMUP_JOBS:-4}
# Far above a slow start (about 40 s for a session among thirteen, emulated
# beside busy processes); only a stuck step meets it.
step_bound=$((120 * LEDSUITE_TIME_FACTOR))

# session_name <i>: how the messages name session i.
session_name() {
  if (($1 == 0)); then echo "the main test session"; else echo "focus test session $(($1 - 1))"; fi
}

# warm_up_once <i> <try>: the session's persistent Wine server, one warm-up
# process (wineboot) and its checked desktop, held by its keeper. On failure
# `failure` says which step failed and how.
warm_up_once() {
  local i=$1 try=$2 status=0 report report_line='' keeper fault=0 overrides=$WINEDLLOVERRIDES started
  if [ -n "${LEDSUITE_DESKTOP_FAULT:-}" ] && [ "${LEDSUITE_DESKTOP_FAULT%%:*}" = "$i" ] &&
    ((try <= ${LEDSUITE_DESKTOP_FAULT#*:})); then
    fault=1
  fi
  if ! kill -0 "${xvfbs[i]}" 2>/dev/null; then
    failure="X server: the session's Xvfb (display ${session_display[i]}) has ended"
    return 1
  fi
  # A persistent server and one warm-up process, detached from the command's
  # pipes (ctest waits for every process that holds its output pipe).
  wineserver -p3600 </dev/null >/dev/null 2>&1 9>&- || {
    failure="wine server: wineserver -p3600 failed (status $?)"
    return 1
  }
  started=$SECONDS
  { timeout -k 10 "$step_bound" wine wineboot </dev/null >/dev/null 9>&-; } 2>/dev/null || status=$?
  # Wine's server kills (SIGKILL) a process that is still there a second
  # after its last thread ended; under the emulator on a loaded machine a
  # wineboot that has done its work is often still leaving then. Such a kill
  # is no failure of wineboot: the desktop's checks below still judge the
  # session.
  if ((status == 124 || (status == 137 && SECONDS - started >= step_bound))); then
    failure="wineboot: wine wineboot did not end within $step_bound s"
    return 1
  elif ((status != 0 && status != 137)); then
    failure="wineboot: wine wineboot failed (status $status)"
    return 1
  fi
  # The first window of the session starts the desktop process (explorer),
  # which would inherit the output pipe of whichever program made it and keep
  # ctest waiting for that test until the end: start it here, detached.
  # Wine ends that process soon after the desktop's last program has gone;
  # the one a later program starts would hold that program's pipe, and the
  # desktop it makes again takes no windows. A keeper holds the desktop for
  # the whole run (ended with its wineserver); nothing starts before it says
  # the desktop is up and takes windows.
  if [ -z "${LEDSUITE_DESKTOP_KEEPER:-}" ] || [ ! -f "$LEDSUITE_DESKTOP_KEEPER" ]; then
    timeout -k 10 "$step_bound" wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 9>&- || {
      failure="desktop process: the desktop did not come up (status $?)"
      return 1
    }
    return 0
  fi
  ((fault == 0)) || overrides+=";explorer.exe=d"
  report=$(mktemp -u /tmp/ledsuite-desktop.XXXXXX)
  WINEDLLOVERRIDES=$overrides wine "$LEDSUITE_DESKTOP_KEEPER" "Z:${report//\//\\}" "$step_bound" \
    </dev/null >/dev/null 2>&1 9>&- &
  keeper=$!
  started=$SECONDS
  # The keeper reports once the desktop is up and checked, or has failed;
  # it stays while the session lives.
  until [ -e "$report" ]; do
    if ! kill -0 "$keeper" 2>/dev/null; then
      wait "$keeper"
      status=$?
      [ -e "$report" ] && break
      failure="desktop process: the desktop keeper ended (status $status) before it reported"
      return 1
    fi
    if ((SECONDS - started >= step_bound * 2)); then
      failure="desktop process: the desktop keeper did not report within $((step_bound * 2)) s"
      return 1
    fi
    sleep 0.05
  done
  read -r report_line <"$report" || true
  rm -f "$report"
  if [ "$report_line" != ready ]; then
    failure=${report_line#failed }
    return 1
  fi
}

# reset_session <i>: the session's Wine server and every process on it end,
# and its prefix is made again from the template.
reset_session() {
  local prefix=${session_prefix[$1]}
  wineserver -k </dev/null >/dev/null 2>&1 9>&-
  timeout -k 10 "$step_bound" wineserver -w </dev/null >/dev/null 2>&1 9>&-
  if mountpoint -q "$prefix"; then
    umount "$prefix" && rm -rf "$prefix.layer" && bash "$here/overlay.sh" "$template" "$prefix" "$prefix.layer"
  else
    rm -rf "$prefix" && mkdir -p "$prefix" && cp -a "$template/." "$prefix/"
  fi
}

# warm_up <i>: session i, made again after a failed try; run in the
# background, one per session.
warm_up() {
  local i=$1 try failure=''
  export WINEPREFIX=${session_prefix[i]} DISPLAY=${session_display[i]}
  for ((try = 1; try <= tries; try++)); do
    if ((try > 1)); then
      echo "sandbox: $(session_name "$i") failed at $failure; making it again (try $try of $tries)" >&2
      if ! reset_session "$i"; then
        failure="prefix: the session's Wine prefix $WINEPREFIX could not be made again"
        break
      fi
    fi
    warm_up_once "$i" "$try" && return 0
  done
  {
    echo "sandbox: ==================================================================="
    echo "sandbox: BROKEN TEST ENVIRONMENT: $(session_name "$i") could not be made ($tries tries)."
    echo "sandbox: Its last try failed at $failure."
    echo "sandbox: No test ran. This is no test's verdict: the machine could not bring up"
    echo "sandbox: a Wine session whose windows work (see tools/sandbox-run.sh)."
    echo "sandbox: ==================================================================="
  } >&2
  return 1
}

# The sessions: the main one, then one per focus session. Their prefixes and
# displays first, then their Wine servers and desktops, a few at a time.
sessions=${LEDSUITE_FOCUS_SESSIONS:-0}
session_prefix=() session_display=()
for ((i = 0; i <= sessions; i++)); do
  new_prefix
  start_xvfb
  session_prefix+=("$new_prefix_path")
  session_display+=("$start_xvfb_display")
done
warm_started=$SECONDS
declare -A warming=()
next=0
broken=0
while ((broken == 0 && next <= sessions)) || ((${#warming[@]} > 0)); do
  if ((broken == 0 && next <= sessions && ${#warming[@]} < warm_jobs)); then
    warm_up "$next" &
    warming[$!]=$next
    next=$((next + 1))
    continue
  fi
  ended=
  wait -n -p ended "${!warming[@]}"
  status=$?
  [ -n "$ended" ] || continue
  unset "warming[$ended]"
  if ((status != 0)) && ((broken == 0)); then
    broken=1
    # The others' work is of no use now: end them with their sessions.
    ((${#warming[@]} == 0)) || kill "${!warming[@]}" 2>/dev/null
  fi
done
((broken == 0)) || exit "$LEDSUITE_BROKEN_SESSION_STATUS"
if ((sessions > 0)); then
  echo "sandbox: $((sessions + 1)) test sessions up in $((SECONDS - warm_started)) s ($warm_jobs at a time)" >&2
fi
for ((i = 1; i <= sessions; i++)); do
  export "LEDSUITE_FOCUS_WINEPREFIX_$((i - 1))=${session_prefix[i]}" "LEDSUITE_FOCUS_DISPLAY_$((i - 1))=${session_display[i]}"
done
export WINEPREFIX=${session_prefix[0]} DISPLAY=${session_display[0]}
export LEDSUITE_WINEPREFIX=$WINEPREFIX

"$@"
