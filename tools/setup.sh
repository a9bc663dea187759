#!/usr/bin/env bash
# Everything a fresh Debian 12 machine lacks for building and testing the
# suite: packages, the third-party libraries for the target (cached outside the
# checkout) and the Wine prefix. Quick when everything is already there.
# Several set-ups may run at once (two run commands, a run and a test
# command): each step either writes under a name of its own and renames, or
# holds a lock while it makes what the others then find made.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup-packages.sh"
# After the packages: which Windows runs here depends on the 32-bit C library.
. "$here/wine-env.sh"
mkdir -p "$LEDSUITE_CACHE"
# The 32-bit libraries always (the release build users get), the run
# architecture's too where it differs.
archs=(i686)
[ "$LEDSUITE_ARCH" = i686 ] || archs+=("$LEDSUITE_ARCH")
for arch in "${archs[@]}"; do
  envfile="$LEDSUITE_CACHE/deps-$arch.env"
  new=$(mktemp "$envfile.XXXXXX")
  bash "$here/deps/build-deps.sh" "$arch" >"$new"
  chmod 644 "$new"
  mv "$new" "$envfile"
done
if [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ]; then
  # 32-bit Wine starts only under the emulator, in the sandbox's namespaces.
  LEDSUITE_QEMU_I386=$(bash "$here/deps/fetch-qemu.sh")
  export LEDSUITE_QEMU_I386
  bash "$here/sandbox.sh" --keep-network bash "$here/wine-prefix.sh"
else
  bash "$here/wine-prefix.sh"
fi
