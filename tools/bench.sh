#!/usr/bin/env bash
# Runs every benchmark in the release build (build/release, the 32-bit build
# users get; where this kernel refuses 32-bit code, build/release-x86_64: see
# below), one after the other, under Wine in the same sandbox as the tests.
# Each benchmark prints its figures beside a reference job of the same size
# timed in the same run (for example a memset or a raw write of the same bytes).
# tools/bench.sh [name-filter]  runs only the benchmarks whose executable name
# contains the filter.
# tools/bench.sh --busy N [name-filter]  runs them with N busy processes
# beside them, each spinning on a processor of its own (started after the
# build, ended with the run): the figures of a loaded machine in one command.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"
if [ "${1:-}" = --in-sandbox ]; then
  # Inside the sandbox: run each benchmark from the program folder.
  build=$2 filter=$3 status=0
  cd "$build/bin"
  while read -r exe; do
    [ -n "$exe" ] || continue
    case $exe in *"$filter"*) ;; *) continue ;; esac
    echo "=== ${exe%.exe}"
    bash "$here/wine-run.sh" "./$exe" </dev/null 2>&1 || { echo "bench: ${exe%.exe} failed" >&2; status=1; }
  done <"$build/benchmarks.txt"
  exit $status
fi
busy=0
if [ "${1:-}" = --busy ]; then
  busy=${2:-}
  case $busy in '' | *[!0-9]*) echo "bench: --busy takes a number of processes" >&2; exit 2 ;; esac
  shift 2
fi
chosen_arch=${LEDSUITE_ARCH:-}
bash "$here/setup.sh"
. "$here/wine-env.sh"
if [ "$LEDSUITE_RUN32" = emulated ] && [ -z "$chosen_arch" ]; then
  # Emulated timings are no speed figures: where 32-bit code only runs under
  # the emulator, the benchmarks time the 64-bit build of the same sources.
  export LEDSUITE_ARCH=x86_64
  bash "$here/setup.sh"
  . "$here/wine-env.sh"
  echo "bench: this kernel cannot start 32-bit programs, and emulated timings are no speed figures:" \
    "the figures below are of the 64-bit release build under 64-bit Wine"
fi
ledsuite_say_how bench
build=${LEDSUITE_RELEASE_BUILD_DIR:-$root/build/release$LEDSUITE_BUILD_SUFFIX}
bash "$here/configure.sh" release "$build"
. "$here/progress.sh"
export LEDSUITE_ROOT=$root
ledsuite_build bench "$build" benchmarks
# The seek benchmark's clips, each made once into the cache
# (tools/bench-clips.sh; the list names them to the benchmark), and a folder
# of this run's own where the benchmark gives a clip a name no other run
# uses (the first open of a clip not read before). Each run holds its
# folder's lock: the run removes its folder, and a run ended by force leaves
# its folder to the next run to remove.
clips=$LEDSUITE_CACHE/bench
clip_list=$root/video_decoder/tests/bench-clips.txt
bash "$here/bench-clips.sh" "$clip_list" "$clips"
mkdir -p "$clips/runs"
for lock in "$clips/runs"/*.lock; do
  [ -e "$lock" ] || continue
  flock -n "$lock" rm -rf "${lock%.lock}" "$lock" 2>/dev/null || true
done
run_lock=$(mktemp "$clips/runs/XXXXXXXX.lock")
exec 7>>"$run_lock"
flock 7
run_folder=${run_lock%.lock}
mkdir -p "$run_folder"
trap 'rm -rf "$run_folder" "$run_lock"' EXIT
export LEDSUITE_BENCH_CLIP_LIST="Z:${clip_list//\//\\}" LEDSUITE_BENCH_CLIP_FOLDER="Z:${clips//\//\\}" \
  LEDSUITE_BENCH_RUN_FOLDER="Z:${run_folder//\//\\}"
# Each busy process spins until this script's process has ended.
for ((i = 0; i < busy; i++)); do
  (
    while kill -0 $$ 2>/dev/null; do
      for ((n = 0; n < 200000; n++)); do :; done
    done
  ) </dev/null >/dev/null 2>&1 &
done
[ "$busy" = 0 ] || echo "bench: $busy busy processes beside the benchmarks; load: $(uptime)"
# A child, not an exec: the sandbox ends with the process that started it,
# which is then this script rather than the shell that ran it.
status=0
bash "$here/sandbox.sh" bash "$here/sandbox-run.sh" bash "$here/bench.sh" --in-sandbox "$build" "${1:-}" || status=$?
exit $status
