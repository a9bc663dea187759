#!/usr/bin/env bash
# The run command: installs what is missing, builds the program folder and
# starts the show editor from it under Wine (run-session.sh), in a Wine
# prefix of the run command's own. Without a display it shows on a private
# 24-bit Xvfb (take a screenshot with xwd or import on the display it names).
# It returns when the program ends, and leaves no process behind that it
# started: windows the program opened (a folder it showed) close with it.
# Ctrl+C (or SIGTERM, or the terminal closed) asks every program of the run
# to close as its close button does, each with its own question about
# unsaved work, and waits; Cancel keeps working, and only a Ctrl+C while a
# question of that interruption is open ends them without saving (see
# run-session.sh). The program runs from a program folder of the run
# command's own (under ~/.cache/ledsuite, kept from run to run), so the
# settings it writes never reach the build's folder.
# Run commands at the same moment share one Wine server and desktop, as
# programs on one Windows machine do: a second copy of a program refuses to
# start beside the first as the program itself does, another program of the
# suite runs beside it, and neither touches the other.
#
# tools/run.sh [--debug] [--no-start] [Program.exe [arguments...]]  (default Vantrel.exe)
#   The release build users get (build/release), unless --debug asks for the
#   debug build the tests run (build/debug). Both trees are configured exactly
#   as the test command configures them, and only the programs, DLLs and data
#   folders (and the keeper that starts the program) are built: after the
#   test command nothing is left to compile.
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
ledsuite_build run "$build" run_command
[ $start = 1 ] || exit 0
program=${1:-Vantrel.exe}
[ $# -gt 0 ] && shift
cd "$build/bin"
ledsuite_say_how run
echo "run: starting $program of ${build#"$root"/}/bin (from the run command's own program folder)"
# Where 32-bit code is emulated, the program runs in namespaces of its own
# that give it the emulator (and nothing else: the network, /tmp and the
# display are the machine's).
exec bash "$here/sandbox.sh" --run bash "$here/run-session.sh" "$program" "$@"
