#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once per machine.
# Safe to run again: it does nothing when everything is already there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/progress.sh"

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

PKGS=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm ccache wine wine32:i386 wine64 fonts-wine
      fonts-liberation fonts-wqy-microhei libxrender1:i386 libxcursor1:i386 libxrandr2:i386
      libxi6:i386 libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 xvfb xauth x11-apps x11-utils
      xdotool imagemagick cmake ninja-build dpkg-dev make locales git iproute2 util-linux
      clang-format pkg-config python3 ffmpeg)

for p in "${PKGS[@]}"; do have_pkg "$p" || need+=("$p"); done
# Set-ups at the same moment install one after the other (apt refuses a
# second install at once): the later finds the packages there.
locales_missing() {
  ! locale -a 2>/dev/null | grep -qi '^en_US.utf8$' || ! locale -a 2>/dev/null | grep -qi '^zh_CN.gbk$'
}
sources_missing() { ! apt-cache showsrc tinyxml2 2>/dev/null | grep -q '^Package:'; }
sources=have
sources_missing && sources=missing
if [ ${#need[@]} -gt 0 ] || locales_missing || [ $sources = missing ]; then
  lock=${LEDSUITE_CACHE:-$HOME/.cache/ledsuite}/setup-packages.lock
  mkdir -p "$(dirname "$lock")"
  exec 9>>"$lock"
  flock 9
  need=()
  for p in "${PKGS[@]}"; do have_pkg "$p" || need+=("$p"); done
  sources_missing || sources=have
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  ledsuite_watch "setup: reading the package lists" : "$log" apt-get update -qq || { cat "$log"; exit 1; }
  # How many packages the install brings (with what they depend on), so that
  # its progress can say how far it is.
  total=$(apt-get install -s --no-install-recommends "${need[@]}" 2>/dev/null | grep -c '^Inst ' || true)
  apt_probe() {
    local unpacked set_up
    unpacked=$(grep -c '^Unpacking ' "$1" || true)
    set_up=$(grep -c '^Setting up ' "$1" || true)
    if [ "$unpacked" = 0 ]; then echo "downloading"; else echo "$unpacked of $total unpacked, $set_up set up"; fi
  }
  echo "setup: installing $total packages"
  ledsuite_watch "setup: installing packages" apt_probe "$log" \
    apt-get install -y -qq --no-install-recommends "${need[@]}" || { tail -n 30 "$log"; exit 1; }
  rm -f "$log"
fi

# Locales the tests pin: the Western and the Chinese ANSI code pages.
if ! locale -a 2>/dev/null | grep -qi '^en_US.utf8$'; then
  localedef -i en_US -f UTF-8 en_US.UTF-8
fi
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.gbk$'; then
  localedef -i zh_CN -f GBK zh_CN.GBK || true
fi

# Debian source entries, only if apt cannot see source packages yet.
if [ $sources = missing ]; then
  cat > /etc/apt/sources.list.d/ledsuite-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update -qq
fi
