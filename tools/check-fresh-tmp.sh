#!/usr/bin/env bash
# Checks that the test sandbox starts on a machine where no X server has ever
# run: in a private mount namespace whose /tmp is empty (no /tmp/.X11-unix;
# the checkout bound back in where it lies under /tmp), the sandbox starts an
# Xvfb as the tests do and the Xvfb takes a connection.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/wine-env.sh"
export LEDSUITE_ROOT=$root
unshare --mount --propagation private bash -c '
  set -euo pipefail
  exec 8<"$1" 9<"$LEDSUITE_CACHE"
  mount -t tmpfs -o mode=1777 ledsuite-fresh-tmp /tmp
  for dir in "$1" "$LEDSUITE_CACHE"; do
    case $dir in /tmp/*) mkdir -p "$dir" ;; esac
  done
  case $1 in /tmp/*) mount --bind /proc/self/fd/8 "$1" ;; esac
  case $LEDSUITE_CACHE in /tmp/*) mount --bind /proc/self/fd/9 "$LEDSUITE_CACHE" ;; esac
  [ ! -e /tmp/.X11-unix ] || { echo "fresh-tmp: /tmp is not empty" >&2; exit 1; }
  bash "$2/sandbox.sh" bash -c '"'"'
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 320x200x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 400); do [ -s "$displayfile" ] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.05; done
    display=$(head -n1 "$displayfile" 2>/dev/null || true)
    kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
    [ -n "$display" ] || { echo "fresh-tmp: the sandbox'"'"'s Xvfb did not start" >&2; exit 1; }
  '"'"'
' fresh "$root" "$here"
echo "test: the sandbox starts an X server on a /tmp that never had one"
