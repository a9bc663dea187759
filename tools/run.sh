#!/usr/bin/env bash
# The run command: installs what is missing, builds the program folder and
# starts the show editor from it under Wine (run-session.sh). Without a
# display it starts a private 24-bit Xvfb first (take a screenshot with
# tools/screenshot.sh). It returns when the program ends, and leaves no
# process behind: windows the program opened (a folder it showed) close
# with it.
#
# tools/run.sh [--debug] [--no-start] [Program.exe [arguments...]]  (default Vantrel.exe)
#   The release build users get (build/release), unless --debug asks for the
#   debug build the tests run (build/debug). Both trees are configured exactly
#   as the test command configures them, and only the programs, DLLs and data
#   folders are built: after the test command nothing is left to compile.
#   --no-start sets up and builds, and starts nothing.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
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
program=${1:-Vantrel.exe}
[ $# -gt 0 ] && shift
cd "$build/bin"
ledsuite_say_how run
echo "run: starting $program from ${build#"$root"/}/bin"
# Without a display the program gets a private Xvfb, in a sandbox with the
# machine's network and a /tmp of its own (the X server's socket folder and
# lock file end with it). Where 32-bit code is emulated, the program runs in
# the sandbox's namespaces in any case.
if [ -z "${DISPLAY:-}" ]; then
  exec bash "$here/sandbox.sh" --keep-network --own-tmp bash "$here/run-session.sh" "$program" "$@"
elif [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ]; then
  exec bash "$here/sandbox.sh" --keep-network bash "$here/run-session.sh" "$program" "$@"
fi
exec bash "$here/run-session.sh" "$program" "$@"
