#!/usr/bin/env bash
# Configures a build tree: tools/configure.sh [debug|release] [build-dir] [i686|x86_64]
# (default debug into build/debug, for the architecture this machine runs:
# see wine-env.sh). Needs tools/setup.sh to have run.
#
# Every script configures its trees here, with these settings and no others
# (warnings are errors in every tree), so that the run command, the test
# command and the benchmarks share what each other compiled. A tree already
# configured with the same settings is left as it is: Ninja configures it
# again by itself when a CMake file changes.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ -z "${3:-}" ] || export LEDSUITE_ARCH=$3
. "$here/wine-env.sh"
type=${1:-debug}
case $type in debug) btype=Debug ;; release) btype=Release ;; *) echo "configure: debug or release" >&2; exit 2 ;; esac
dir=${2:-$root/build/$type$LEDSUITE_BUILD_SUFFIX}
declare -A dep
while IFS== read -r name prefix; do dep[$name]=$prefix; done < "$LEDSUITE_CACHE/deps-$LEDSUITE_ARCH.env"
launcher=()
if command -v ccache >/dev/null; then
  # The compiler cache's settings (ccache-env.sh) are part of the tree's
  # compile commands, so that every build of the tree keys its files alike:
  # the scripts' builds and a plain `ninja -C build/debug` (whose files a
  # later clone's run command would otherwise not find in the cache).
  ccache=(/usr/bin/env "CCACHE_BASEDIR=$CCACHE_BASEDIR" "CCACHE_NOHASHDIR=$CCACHE_NOHASHDIR" "CCACHE_NAMESPACE=$CCACHE_NAMESPACE" ccache)
  ccache=$(IFS=';' && echo "${ccache[*]}")
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$ccache" -DCMAKE_CXX_COMPILER_LAUNCHER="$ccache")
fi
toolchain="$root/cmake/toolchain-$LEDSUITE_ARCH-mingw.cmake"
settings=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_BUILD_TYPE=$btype
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh"
  -DLS_WERROR=ON
  -DLS_TEST_TIME_FACTOR="$LEDSUITE_TIME_FACTOR"
  -DLS_GTEST_PREFIX="${dep[googletest]}"
  -DLS_TINYXML2_PREFIX="${dep[tinyxml2]}"
  -DLS_FFMPEG_PREFIX="${dep[ffmpeg]}"
  "${launcher[@]}")
stamp="$dir/ledsuite-configured"
# One script at a time configures or builds a tree (a run command beside a
# test command): the lock lies beside the tree, which may be made anew here.
mkdir -p "$(dirname "$dir")"
exec 9>>"$dir.lock"
if ! flock -n 9; then
  echo "configure: waiting for another configure or build of ${dir#"$root"/} to end"
  flock 9
fi
if [ -f "$dir/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${settings[*]}" ]; then
  exit 0
fi
# A tree configured for the other architecture cannot be switched: start it anew.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
. "$here/progress.sh"
echo "configure: ${dir#"$root"/} ($type, $LEDSUITE_ARCH)"
rm -f "$stamp"
log=$(mktemp)
if ! ledsuite_watch "configure: ${dir#"$root"/}" : "$log" \
  cmake -S "$root" -B "$dir" -G Ninja --log-level=WARNING "${settings[@]}"; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
printf '%s' "${settings[*]}" >"$stamp"
