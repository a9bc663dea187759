# Sourced by sandbox-run.sh: the warm-up of one test session (an Xvfb, a Wine
# prefix, its persistent Wine server and its checked desktop), made afresh
# after a failed try.
#
# A session whose desktop came up wrong stays so: Wine's first
# GetDesktopWindow() waits a fixed 10 s for the desktop process (explorer),
# and when a loaded machine makes that process later, Wine makes a desktop
# that no process serves and every window of that session fails for the
# whole run. So the keeper starts the desktop process itself and waits for
# it, then checks the desktop (desktop_check.h); a session that fails any
# step is torn down whole (its Wine server with everything on it, its Xvfb,
# its prefix's writes) and made again, at most LEDSUITE_WARMUP_TRIES times.
# Faults for the harness's own check (tools/check-desktop.sh), each
# <session>:<tries> (0 the main session) for its first <tries> tries:
# LEDSUITE_DESKTOP_FAULT keeps the desktop process from starting, as a late
# one would; LEDSUITE_XVFB_FAULT ends the session's Xvfb, as a crashed X
# server would.
# Needs: template, session_prefix[], step_bound, tries, state (a folder
# where each session's display and Xvfb are noted for sandbox-run.sh).

# session_name <i>: how the messages name session i.
session_name() {
  if (($1 == 0)); then echo "the main test session"; else echo "focus test session $(($1 - 1))"; fi
}

# fault <LEDSUITE_..._FAULT value> <i> <try>: whether the fault applies.
fault() {
  [ -n "$1" ] && [ "${1%%:*}" = "$2" ] && (($3 <= ${1#*:}))
}

# xvfb_gone: the session's Xvfb has ended (sets `failure`).
xvfb_gone() {
  kill -0 "$xvfb_pid" 2>/dev/null && return 1
  failure="X server: the session's Xvfb (display $DISPLAY) has ended"
}

# warm_up_once <i> <try>: the session's Xvfb, its persistent Wine server, one
# warm-up process (wineboot) and its checked desktop, held by its keeper. On
# failure `failure` says which step failed and how.
warm_up_once() {
  local i=$1 try=$2 status=0 report report_line='' keeper overrides=$WINEDLLOVERRIDES started
  if ! ledsuite_start_xvfb /tmp 1024x768x24; then
    failure="X server: $xvfb_failure"
    return 1
  fi
  echo "$xvfb_display $xvfb_pid" >"$state/session.$i"
  export DISPLAY=$xvfb_display
  if fault "${LEDSUITE_XVFB_FAULT:-}" "$i" "$try"; then
    kill "$xvfb_pid"
    while kill -0 "$xvfb_pid" 2>/dev/null; do sleep 0.05; done
  fi
  ! xvfb_gone || return 1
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
  ! xvfb_gone || return 1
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
  ! fault "${LEDSUITE_DESKTOP_FAULT:-}" "$i" "$try" || overrides+=";explorer.exe=d"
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
# its Xvfb ends, and its prefix is made again from the template.
reset_session() {
  local prefix=${session_prefix[$1]} display pid
  wineserver -k </dev/null >/dev/null 2>&1 9>&-
  timeout -k 10 "$step_bound" wineserver -w </dev/null >/dev/null 2>&1 9>&-
  if read -r display pid 2>/dev/null <"$state/session.$1"; then
    kill "$pid" 2>/dev/null
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    rm -f "$state/session.$1"
  fi
  ! mountpoint -q "$prefix" || umount "$prefix" || return 1
  rm -rf "$prefix" "$prefix.layer" && bash "$here/overlay.sh" --or-copy "$template" "$prefix" "$prefix.layer"
}

# warm_up <i>: session i, made again after a failed try; run in the
# background, one per session.
warm_up() {
  local i=$1 try failure=''
  export WINEPREFIX=${session_prefix[i]}
  for ((try = 1; try <= tries; try++)); do
    if ((try > 1)); then
      echo "sandbox: $(session_name "$i") failed at $failure; making it again, its X server included (try $try of $tries)" >&2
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
    echo "sandbox: a Wine session whose windows work (what to do: README, \"How the tests run\")."
    echo "sandbox: ==================================================================="
  } >&2
  return 1
}
