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

# warm_up <prefix> <display>: the session's persistent Wine server, one
# warm-up process and its desktop. Run in the background, one per session.
warm_up() {
  export WINEPREFIX=$1 DISPLAY=$2
  # A persistent server and one warm-up process, detached from the command's
  # pipes (ctest waits for every process that holds its output pipe).
  wineserver -p3600 </dev/null >/dev/null 2>&1 9>&-
  wine wineboot </dev/null >/dev/null 2>&1 9>&-
  # The first window of the session starts the desktop process (explorer),
  # which would inherit the output pipe of whichever program made it and keep
  # ctest waiting for that test until the end: start it here, detached.
  # Wine ends that process soon after the desktop's last program has gone;
  # the one a later program starts would hold that program's pipe, and the
  # desktop it makes again takes no windows. A keeper holds the desktop for
  # the whole run (ended with its wineserver); nothing starts before it says
  # the desktop is up.
  if [ -n "${LEDSUITE_DESKTOP_KEEPER:-}" ] && [ -f "$LEDSUITE_DESKTOP_KEEPER" ]; then
    local ready keeper
    ready=$(mktemp -u /tmp/ledsuite-desktop.XXXXXX)
    wine "$LEDSUITE_DESKTOP_KEEPER" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 9>&- &
    keeper=$!
    # The keeper never ends by itself: waiting for its file is waiting for
    # the desktop, however long a loaded machine takes.
    until [ -e "$ready" ]; do
      if ! kill -0 "$keeper" 2>/dev/null; then
        echo "sandbox: the desktop did not start (its keeper ended)" >&2
        exit 1
      fi
      sleep 0.05
    done
    rm -f "$ready"
  else
    wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 9>&-
  fi
}

# The sessions: the main one, then one per focus session. Their prefixes and
# displays first, then their Wine servers and desktops, all at once.
sessions=${LEDSUITE_FOCUS_SESSIONS:-0}
session_prefix=() session_display=()
for ((i = 0; i <= sessions; i++)); do
  new_prefix
  start_xvfb
  session_prefix+=("$new_prefix_path")
  session_display+=("$start_xvfb_display")
done
warmers=()
for ((i = 0; i <= sessions; i++)); do
  warm_up "${session_prefix[i]}" "${session_display[i]}" &
  warmers+=($!)
done
for warmer in "${warmers[@]}"; do
  wait "$warmer" || exit 1
done
for ((i = 1; i <= sessions; i++)); do
  export "LEDSUITE_FOCUS_WINEPREFIX_$((i - 1))=${session_prefix[i]}" "LEDSUITE_FOCUS_DISPLAY_$((i - 1))=${session_display[i]}"
done
export WINEPREFIX=${session_prefix[0]} DISPLAY=${session_display[0]}
export LEDSUITE_WINEPREFIX=$WINEPREFIX

"$@"
