#!/usr/bin/env bash
# The test command: installs what is missing, builds everything (warnings are
# errors) and runs every test of the 32-bit debug build under Wine in the
# sandbox (only loopback; where this kernel refuses 32-bit code, under the
# emulator in the sandbox's own namespaces: see wine-env.sh and sandbox.sh).
# Extra arguments go to ctest (for example: -R framework).
# A full run (no arguments) also builds the release configuration's programs
# and DLLs (build/release) and checks that each program starts to its first
# window and closes, and each DLL loads with its exports, and runs the test
# programs labelled release_run (those that drive the show editor's frame,
# see ls_test_in_release) against the release build's code, after the debug
# tests. LEDSUITE_RELEASE=1 adds both to a run with arguments,
# LEDSUITE_RELEASE=0 leaves them out of a full run.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"
bash "$here/setup.sh"
bash "$here/format-check.sh"
. "$here/wine-env.sh"
. "$here/progress.sh"
export LEDSUITE_ROOT=$root
ledsuite_say_how test
build=${LEDSUITE_BUILD_DIR:-$root/build/debug$LEDSUITE_BUILD_SUFFIX}
release_build=${LEDSUITE_RELEASE_BUILD_DIR:-$root/build/release$LEDSUITE_BUILD_SUFFIX}
if [ $# -eq 0 ]; then release=${LEDSUITE_RELEASE:-1}; else release=${LEDSUITE_RELEASE:-0}; fi

sandbox() {
  bash "$here/sandbox.sh" bash "$here/sandbox-ctest.sh" "$@"
}

bash "$here/configure.sh" debug "$build"
ledsuite_build test "$build"
if [ "$release" = 1 ]; then
  bash "$here/configure.sh" release "$release_build"
  ledsuite_build test "$release_build" release_check
  ledsuite_build test "$release_build" release_tests
  if [ "$LEDSUITE_ARCH" != i686 ]; then
    # A run of the 64-bit build (LEDSUITE_ARCH=x86_64): the 32-bit release
    # build users get is still built, warnings as errors.
    bash "$here/configure.sh" release "$root/build/release" i686
    ledsuite_build test "$root/build/release" release_check
  fi
fi

status=0
failed=()
# failed_step <name> <status>: remembers a failed step, so that the run ends
# with the list of what failed instead of a bare status.
failed_step() {
  failed+=("$1")
  [ "$status" -ne 0 ] || status=$2
}
if [ "$release" = 1 ] && [ -z "${LEDSUITE_BUILD_DIR:-}${LEDSUITE_RELEASE_BUILD_DIR:-}" ]; then
  # The run command configures and builds these very trees: it must find
  # them as they are and compile nothing.
  bash "$here/check-trees.sh" || failed_step "the run command's check of the trees (check-trees.sh)" 1
fi
if [ "$release" = 1 ]; then
  # The 32-bit DLLs' export tables against their .def files, read here
  # without running them.
  echo "test: export tables of the 32-bit release build"
  ctest --test-dir "$root/build/release" -L exports --output-on-failure || failed_step "the export tables" 1
fi
# The sandbox on a machine where no X server has ever run (no /tmp/.X11-unix),
# leaving the machine's /tmp as it was.
bash "$here/check-fresh-tmp.sh" || failed_step "the fresh /tmp check (check-fresh-tmp.sh)" 1
# The same from a second copy of the scripts under /tmp, in a folder whose
# name has spaces, where many people first try a project.
bash "$here/check-elsewhere.sh" || failed_step "the check from a clone elsewhere (check-elsewhere.sh)" 1
# The compiler cache those clones share hands none of them another's paths.
bash "$here/check-shared-cache.sh" || failed_step "the shared compiler cache check (check-shared-cache.sh)" 1
if [ $# -eq 0 ]; then
  # Benchmark commands side by side make the seek benchmark's clips once and
  # whole; its list of clips names every decoder of the project's FFmpeg.
  bash "$here/check-bench-clips.sh" || failed_step "the benchmark clips check (check-bench-clips.sh)" 1
  # Run commands side by side: a second copy of the show editor and the
  # layout editor beside it, with the real programs of the debug tree.
  bash "$here/check-run.sh" "$build" || failed_step "the run command's check of a second copy and a neighbour (check-run.sh)" 1
  # A test session whose desktop comes up broken is made again, and one that
  # stays broken stops the tests as a broken environment.
  bash "$here/check-desktop.sh" "$build" || failed_step "the check of broken test sessions (check-desktop.sh)" 1
fi
# The trees compile a target's sources eight to a unit (LS_UNITY_BUILD): no
# name may mean one function in one source and another in the next.
echo "test: function names of the debug tree's units"
python3 "$here/check-unity-names.py" "$build" || failed_step "the unit-name check (check-unity-names.py)" 1
# sandbox_step <what> <status> <build> [ctest arguments...]: the sandbox's
# tests of a tree; a failure is remembered with <status>, and a sandbox whose
# Wine sessions could not be made as a broken test environment (no test ran).
sandbox_step() {
  local what=$1 step_status=$2 result=0
  shift 2
  sandbox "$@" || result=$?
  if [ "$result" -eq "$LEDSUITE_BROKEN_SESSION_STATUS" ]; then
    failed_step "$what: NOT RUN, the test environment is broken (a Wine session without a working desktop, see above)" "$result"
  elif [ "$result" -ne 0 ]; then
    failed_step "$what (status $result)" "${step_status:-$result}"
  fi
}
sandbox_step "the tests of ${build#"$root"/}" '' "$build" "$@"
if [ "$release" = 1 ]; then
  echo "test: start-up check of the release build"
  sandbox_step "the start-up check of ${release_build#"$root"/}" 1 "$release_build" -L startup
  echo "test: the frame's tests on the release build"
  sandbox_step "the frame's tests on ${release_build#"$root"/}" 1 "$release_build" -L release_run
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
else
  echo "test: every step passed"
fi
exit $status
