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
# The seek benchmark's clips: three minutes of 1080p H.264 with B-frames, with
# closed groups of pictures, open groups (x264's open-gop) and a periodic
# intra refresh, each made once into the cache by the packaged encoder
# (Debian's ffmpeg, which only the benchmarks use; without it those
# benchmarks say so and are left out) and named to them by a variable.
bench_clip() { # bench_clip <variable> <file> [x264 parameters]
  local clip=$LEDSUITE_CACHE/bench/$2
  if [ ! -f "$clip" ] && command -v ffmpeg >/dev/null; then
    mkdir -p "$(dirname "$clip")"
    echo "bench: making a seek benchmark's clip ($2: 1080p H.264, 3 minutes) with ffmpeg"
    ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=180 -c:v libx264 -preset veryfast \
      -g 250 -bf 2 ${3:+-x264-params "$3"} -pix_fmt yuv420p "$clip.part.mp4" && mv "$clip.part.mp4" "$clip"
  fi
  [ ! -f "$clip" ] || export "$1=Z:${clip//\//\\}"
}
bench_clip LEDSUITE_BENCH_H264 h264-1080p-180s.mp4
bench_clip LEDSUITE_BENCH_H264_OPEN_GOP h264-1080p-180s-open-gop.mp4 open-gop=1
bench_clip LEDSUITE_BENCH_H264_INTRA_REFRESH h264-1080p-180s-intra-refresh.mp4 intra-refresh=1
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
