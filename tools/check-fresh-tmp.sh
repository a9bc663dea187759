#!/usr/bin/env bash
# Checks the sandbox against a machine where no X server has ever run, and
# that it leaves the machine's /tmp as it found it: in a private mount
# namespace whose /tmp is empty (no /tmp/.X11-unix; the checkout and the
# cache bound back in where they lie under /tmp), the sandbox starts an Xvfb
# as the tests do, the Xvfb takes a connection, and afterwards that /tmp
# holds exactly what it held before.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
case ${1:-} in
  --xvfb)
    # In the sandbox: an X server as the test sessions start one.
    . "$here/xvfb.sh"
    if ! ledsuite_start_xvfb /tmp 320x200x24; then
      echo "fresh-tmp: the sandbox's Xvfb did not start: $xvfb_failure" >&2
      exit 1
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    exit 0
    ;;
  --empty-tmp)
    # In a mount namespace of our own: an empty /tmp with what lives under
    # the real one bound back in. mount -c hands the kernel the descriptors'
    # links as they are: mount(8) would turn them into the paths they name,
    # which the new /tmp has just hidden.
    exec 8<"$root" 9<"$LEDSUITE_CACHE"
    mount -t tmpfs -o mode=1777 ledsuite-fresh-tmp /tmp
    case $root in /tmp/*) mkdir -p "$root" && mount -c --bind /proc/self/fd/8 "$root" ;; esac
    case $LEDSUITE_CACHE in /tmp/*) mkdir -p "$LEDSUITE_CACHE" && mount -c --bind /proc/self/fd/9 "$LEDSUITE_CACHE" ;; esac
    exec 8<&- 9<&-
    if [ ! -f "$here/sandbox.sh" ]; then
      echo "fresh-tmp: the checkout is not reachable in the empty /tmp" >&2
      exit 1
    fi
    if [ -e /tmp/.X11-unix ]; then
      echo "fresh-tmp: /tmp is not empty" >&2
      exit 1
    fi
    # What /tmp holds, down to the bound folders (not into them).
    listing() { find /tmp -xdev -printf '%M %u %p\n' | sort; }
    before=$(listing)
    bash "$here/sandbox.sh" bash "$here/check-fresh-tmp.sh" --xvfb
    after=$(listing)
    if [ "$before" != "$after" ]; then
      echo "fresh-tmp: the sandbox changed the machine's /tmp:" >&2
      diff <(echo "$before") <(echo "$after") | sed -n 's/^[<>] /  /p' >&2
      exit 1
    fi
    exit 0
    ;;
esac
. "$here/wine-env.sh"
if [ "$(id -u)" = 0 ]; then
  unshare --mount --propagation private bash "$here/check-fresh-tmp.sh" --empty-tmp
else
  unshare --user --map-root-user --mount --propagation private bash "$here/check-fresh-tmp.sh" --empty-tmp
fi
echo "test: the sandbox starts its X server on a /tmp that never had one, from ${root}, and leaves /tmp as it was"
