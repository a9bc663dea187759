#!/usr/bin/env bash
# The run command: installs what is missing, builds the program folder and
# starts the show editor from it under Wine. Without a display it starts a
# 24-bit Xvfb first (take a screenshot with tools/screenshot.sh).
#
# tools/run.sh [--debug] [--no-start] [Program.exe [arguments...]]  (default Vantrel.exe)
#   The release build users get (build/release), unless --debug asks for the
#   debug build the tests run (build/debug). Both trees are configured exactly
#   as the test command configures them, and only the programs, DLLs and data
#   folders are built: after the test command nothing is left to compile.
#   --no-start sets up and builds, and starts nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
type=release start=1
while [ $# -gt 0 ]; do
  case $1 in
    --debug) type=debug ;;
    --no-start) start=0 ;;
    *) break ;;
  esac
  shift
done
bash "$here/setup.sh"
. "$here/wine-env.sh"
. "$here/progress.sh"
export LEDSUITE_ROOT=$root
if [ $type = release ]; then
  build=${LEDSUITE_RELEASE_BUILD_DIR:-$root/build/release$LEDSUITE_BUILD_SUFFIX}
else
  build=${LEDSUITE_BUILD_DIR:-$root/build/debug$LEDSUITE_BUILD_SUFFIX}
fi
bash "$here/configure.sh" $type "$build"
ledsuite_build run "$build" programs
[ $start = 1 ] || exit 0
if [ -z "${DISPLAY:-}" ]; then
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
  echo "run: started Xvfb on $DISPLAY"
fi
program=${1:-Vantrel.exe}
[ $# -gt 0 ] && shift
cd "$build/bin"
ledsuite_say_how run
echo "run: starting $program from ${build#"$root"/}/bin"
# The desktop window gives the program a Windows-looking frame (Xvfb has no
# window manager). Where 32-bit code is emulated, the program runs in the
# sandbox's namespaces (its network as it is), and the Wine server is waited
# for before the namespace ends, so that the prefix's settings are written.
if [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ]; then
  exec bash "$here/sandbox.sh" --keep-network bash -c 'wine explorer /desktop=LedSuite,1280x800 "$@"; wineserver -w' run "$program" "$@"
fi
exec wine explorer /desktop=LedSuite,1280x800 "$program" "$@"
