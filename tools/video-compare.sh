#!/usr/bin/env bash
# The video library's comparison with FFmpeg's decode over as many generated
# clips as asked (video_decoder/tests/compare/compare.py): each seed makes a
# clip with Debian's ffmpeg (every encoder whose decoder the library has,
# every container it opens, settings of picture order and syntax, damage),
# and the library's length, first far seeks, steps and ShowFrame pictures
# are held to ffmpeg's. Each clip that differs is told as it is found and
# kept in the output folder; its seed makes it again.
# Usage: tools/video-compare.sh [--seeds A-B[,C...]] [--jobs N] [--out DIR] [--release]
#   --seeds   the seeds (default 1000-1999)
#   --jobs    clips made at once (default: half the processors); probes run
#             half as many at once
#   --out     where the clips that differ are kept (default build/video-compare)
#   --release the release build's library (default: the debug build the
#             tests run, which traps undefined behaviour)
# The test command runs a fixed set of seeds (test_reelcore_ffmpeg_compare).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seeds=1000-1999 jobs=$(($(nproc) / 2)) out=$root/build/video-compare kind=debug
while [ $# -gt 0 ]; do
  case $1 in
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --release) kind=release; shift ;;
    *) echo "video-compare: unknown argument $1 (see the script's head)" >&2; exit 2 ;;
  esac
done
((jobs >= 1)) || jobs=1
bash "$here/setup.sh"
. "$here/wine-env.sh"
. "$here/progress.sh"
build=$root/build/$kind$LEDSUITE_BUILD_SUFFIX
bash "$here/configure.sh" "$kind" "$build"
ledsuite_build video-compare "$build" reelcore_compare_probe
mkdir -p "$out"
echo "video-compare: seeds $seeds on the $kind build, $jobs at once; clips that differ go to $out"
# A child, not an exec: the sandbox ends with the process that started it.
status=0
bash "$here/sandbox.sh" bash "$here/sandbox-run.sh" python3 "$root/video_decoder/tests/compare/compare.py" run \
  --probe "$build/bin/reelcore_compare_probe.exe" --run "$here/wine-run.sh" --seeds "$seeds" --jobs "$jobs" \
  --out "$out" || status=$?
exit $status
