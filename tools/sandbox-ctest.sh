#!/usr/bin/env bash
# Runs ctest inside the sandbox that tools/test.sh made (sandbox.sh: only
# loopback, and the emulator where 32-bit code needs it; sandbox-run.sh:
# Xvfb, a fresh Wine prefix and its wineserver, and a second such session for
# the tests that need the keyboard focus).
# Usage: sandbox-ctest.sh <build-dir> [ctest arguments...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1; shift
. "$here/wine-env.sh"
. "$here/progress.sh"
jobs=${LEDSUITE_TEST_JOBS:-$(nproc)}
tests=$(ctest --test-dir "$build" -N "$@" | sed -n 's/^Total Tests: *//p')
echo "test: running ${tests:-the} tests of ${build#"$(dirname "$here")"/} with $jobs jobs"
# Passed tests are not listed; failures are, with their output, as they come.
LEDSUITE_FOCUS_SESSION=1 LEDSUITE_DESKTOP_KEEPER="$(cd "$build" && pwd)/bin/desktop_keeper.exe" \
  bash "$here/sandbox-run.sh" ctest --test-dir "$build" --output-on-failure --timeout $((300 * LEDSUITE_TIME_FACTOR)) -j "$jobs" "$@" 2>&1 \
  | ledsuite_ctest_progress test "${tests:-?}"
exit "${PIPESTATUS[0]}"
