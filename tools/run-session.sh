#!/usr/bin/env bash
# The run command's session (see run.sh): starts a program of the current
# folder under Wine in a desktop window, on a private Xvfb when there is no
# display, and returns when the program itself has ended, ending then
# whatever else runs on the prefix's Wine server (a folder window that the
# program opened, the desktop) and the private Xvfb.
# Usage: run-session.sh <Program.exe> [arguments...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
program=$1
shift
name=${program,,}
name=${name%.exe}
xvfb=
if [ -z "${DISPLAY:-}" ]; then
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  until [ -s "$displayfile" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "run: Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
  echo "run: started a private Xvfb on $DISPLAY"
fi

# program_running: whether a Wine process of this prefix runs the program:
# one whose Windows command line starts with it (a path or the plain name,
# any case). Its Linux command line is that one, or, under the emulator,
# that one after the emulator's and Wine's loader's paths.
program_running() {
  local proc arg
  for proc in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    while IFS= read -r -d '' arg; do
      case ${arg##*/} in qemu-i386* | wine | wine-preloader) continue ;; esac
      arg=${arg##*[/\\]}
      arg=${arg,,}
      [ "${arg%.exe}" != "$name" ] || return 0
      break
    done 2>/dev/null <"$proc/cmdline"
  done
  return 1
}

# The desktop window gives the program a Windows-looking frame (Xvfb has no
# window manager).
wine explorer /desktop=LedSuite,1280x800 "$program" "$@" &
desktop=$!
# Once the program has started, its end is the session's end. Before that the
# desktop ending (a program that could not start) ends the wait too.
seen=0
while kill -0 "$desktop" 2>/dev/null; do
  if program_running; then
    seen=1
  elif [ $seen = 1 ]; then
    break
  fi
  sleep 1
done
# The Wine server ends the programs still running on it and writes the
# prefix's settings as it ends.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
wait "$desktop" 2>/dev/null
if [ -n "$xvfb" ]; then
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
fi
exit 0
