#!/usr/bin/env bash
# Run by sandbox.sh as the first step inside the sandbox's own mount
# namespace: gives the sandbox a /tmp of its own, so that nothing it makes
# there (the X servers' socket folder and lock files, the copies of the Wine
# prefix, the tests' scratch files) reaches the machine's /tmp, and the
# machine's /tmp is after a run as it was before.
# What the machine's /tmp holds when the sandbox starts is bound back in
# under the same names: a checkout or a cache that lies there, a file the
# command was handed. The X socket folder and the X lock files are not: the
# sandbox's X servers, behind its private network, have their own, and a
# machine where no X server has ever run has no socket folder at all. Nor is
# the folder where Wine keeps its servers' sockets (named in the prefix's
# file "wineserver", and the same for the run command's copy and for every
# session's overlay of it): the sandbox's Wine servers would leave theirs in
# the machine's /tmp.
# The new /tmp is a folder on disk that sandbox.sh made for this sandbox
# (LEDSUITE_SANDBOX_TMP_DIR): its Wine prefixes' layers and the tests'
# scratch files take no memory, however little the machine has.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
: "${LEDSUITE_SANDBOX_TMP_DIR:?sandbox.sh names the folder for /tmp}"
# The machine's /tmp stays reachable through this descriptor once the new
# /tmp hides it.
exec 8</tmp
chmod 1777 "$LEDSUITE_SANDBOX_TMP_DIR"
mount --bind "$LEDSUITE_SANDBOX_TMP_DIR" /tmp
wine_sockets=$(cat "${WINEPREFIX:-}/wineserver" 2>/dev/null || true)
shopt -s dotglob nullglob
for entry in /proc/self/fd/8/*; do
  name=${entry##*/}
  case $name in .X11-unix | .X*-lock) continue ;; esac
  [ "$name" != "$wine_sockets" ] || continue
  # mount -c hands the kernel the descriptor's link as it is: mount(8)
  # would otherwise turn it into the path it names, which the new /tmp has
  # just hidden, and bind the empty new folder onto itself.
  if [ -L "$entry" ]; then
    ln -s -- "$(readlink -- "$entry")" "/tmp/$name"
  elif [ -d "$entry" ]; then
    mkdir -- "/tmp/$name" && mount -c --rbind "$entry" "/tmp/$name"
  elif [ -e "$entry" ]; then
    : >"/tmp/$name" && mount -c --bind "$entry" "/tmp/$name"
  fi || [ ! -e "$entry" ] || {
    # Gone meanwhile is fine; present and not bound is not.
    echo "sandbox: cannot bind /tmp/$name into the sandbox's /tmp" >&2
    exit 1
  }
done
exec 8<&-
mkdir -m 1777 /tmp/.X11-unix
