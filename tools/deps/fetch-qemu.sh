#!/usr/bin/env bash
# Fetches Debian's qemu-user 10 (bookworm-backports) into the cache outside the
# checkout, for machines whose kernel refuses 32-bit code: the sandbox runs the
# 32-bit programs through its qemu-i386 (see tools/sandbox.sh). Bookworm's own
# qemu 7.2 cannot run Wine (it leaves the trap number at -1 in the signal
# context, and ignores MAP_FIXED_NOREPLACE).
#
# The machine's apt sources stay as they are: a private apt state lists only
# backports, `apt-get download` fetches the package and dpkg-deb unpacks it
# (the binaries are static, so they run from there). Nothing is installed.
# Prints the path of qemu-i386 on stdout.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../fail-step.sh"
. "$(dirname "$0")/../progress.sh"
cache=${LEDSUITE_CACHE:-$HOME/.cache/ledsuite}
want=${LEDSUITE_QEMU_VERSION:-1:10.0}
dir="$cache/qemu-user"
bin="$dir/root/usr/bin/qemu-i386"
if [ ! -f "$dir/.complete" ]; then
  # One set-up fetches; one beside it waits and finds the fetch done.
  mkdir -p "$cache"
  exec 9>>"$cache/qemu-user.lock"
  flock 9
fi
if [ ! -f "$dir/.complete" ]; then
  echo "setup: fetching qemu-user from bookworm-backports (this kernel cannot start 32-bit programs)" >&2
  rm -rf "$dir"
  mkdir -p "$dir/apt/lists/partial" "$dir/apt/archives/partial"
  # The machine's own Debian mirror, from its sources.
  uri=$(awk '/^URIs:/ && $2 ~ /debian\/?$/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '/^deb / && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  echo "deb $uri bookworm-backports main" >"$dir/apt/sources.list"
  o=(-o APT::Sandbox::User=root -o "Dir::Etc::sourcelist=$dir/apt/sources.list" -o Dir::Etc::sourceparts=- -o "Dir::State::Lists=$dir/apt/lists"
     -o "Dir::Cache::archives=$dir/apt/archives" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
  apt-get "${o[@]}" -qq update
  version=$(apt-cache "${o[@]}" madison qemu-user | awk -F'|' '$3 ~ /bookworm-backports/ {gsub(/ /, "", $2); print $2; exit}')
  case $version in
    "$want"*) ;;
    *) echo "setup: bookworm-backports offers qemu-user '$version', not $want" >&2; exit 1 ;;
  esac
  # qemu-user-static there holds only links; the binaries are in qemu-user.
  (cd "$dir" && ledsuite_watch "setup: downloading qemu-user $version" : "$dir/download.log" \
    apt-get "${o[@]}" -qq download "qemu-user=$version") || { cat "$dir/download.log" >&2; exit 1; }
  dpkg-deb -x "$dir"/qemu-user_*.deb "$dir/root"
  rm -f "$dir"/qemu-user_*.deb
  rm -rf "$dir/apt"
  "$bin" --version | head -n 1 >&2
  touch "$dir/.complete"
fi
echo "$bin"
