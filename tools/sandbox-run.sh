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

. "$here/xvfb.sh"
. "$here/sandbox-sessions.sh"

template=$WINEPREFIX
state=$(mktemp -d /tmp/ledsuite-sessions.XXXXXX)
session_prefix=()

# The sessions' Wine servers, X servers and prefixes end with the command.
cleanup() {
  local prefix file display pid
  for prefix in "${session_prefix[@]}"; do WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1; done
  for file in "$state"/session.*; do
    read -r display pid 2>/dev/null <"$file" || continue
    kill "$pid" 2>/dev/null
  done
  for file in "$state"/session.*; do
    read -r display pid 2>/dev/null <"$file" || continue
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  done
  for prefix in "${session_prefix[@]}"; do ! mountpoint -q "$prefix" || umount "$prefix" 2>/dev/null; done
  [ ${#session_prefix[@]} -eq 0 ] || rm -rf "${session_prefix[@]}" "${session_prefix[@]/%/.layer}"
  rm -rf "$state"
}
trap cleanup EXIT

# Every session is warmed up (sandbox-sessions.sh), LEDSUITE_WARMUP_JOBS at
# once (thirteen at once under the emulator, each step's processes starved
# the others). When a session cannot be made the command is not run and the
# status is LEDSUITE_BROKEN_SESSION_STATUS: a broken test environment, which
# the test command reports as such, never as a test's verdict.
tries=${LEDSUITE_WARMUP_TRIES:-3}
warm_jobs=${LEDSUITE_WARMUP_JOBS:-4}
# Far above a slow start (about 40 s for a session among thirteen, emulated
# beside busy processes); only a stuck step meets it.
step_bound=$((120 * LEDSUITE_TIME_FACTOR))

# The sessions: the main one, then one per focus session. Their prefixes
# first (the template seen through an overlay where the sandbox may mount
# one, so that a session costs no copy of its 0.6 GB), then their X servers,
# Wine servers and desktops, a few at a time.
sessions=${LEDSUITE_FOCUS_SESSIONS:-0}
for ((i = 0; i <= sessions; i++)); do
  prefix=$(mktemp -d /tmp/ledsuite-wine.XXXXXX)
  session_prefix+=("$prefix")
  bash "$here/overlay.sh" --or-copy "$template" "$prefix" "$prefix.layer" || exit 1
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
session_display=()
for ((i = 0; i <= sessions; i++)); do
  read -r display _ <"$state/session.$i"
  session_display+=("$display")
done
for ((i = 1; i <= sessions; i++)); do
  export "LEDSUITE_FOCUS_WINEPREFIX_$((i - 1))=${session_prefix[i]}" "LEDSUITE_FOCUS_DISPLAY_$((i - 1))=${session_display[i]}"
done
export WINEPREFIX=${session_prefix[0]} DISPLAY=${session_display[0]}
export LEDSUITE_WINEPREFIX=$WINEPREFIX

"$@"
