#!/usr/bin/env bash
# Checks that the compiler cache shared between checkouts (ccache-env.sh)
# hands no checkout another's paths: a small unity-built project is compiled
# in a clone under a folder whose name has spaces, then in a second clone in
# another folder with the same (private) cache; once the first clone is gone,
# Ninja must find the second one's build complete. Otherwise every later build
# there compiles the objects again (and the run command's check of the trees
# fails).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
work=$(mktemp -d /tmp/ledsuite-cache-paths.XXXXXX)
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR=$work/ccache
make_clone() {
  mkdir -p "$1/tools" "$1/src"
  cp "$here/ccache-env.sh" "$1/tools/"
  printf 'cmake_minimum_required(VERSION 3.20)\nproject(cache_paths CXX)\nset(CMAKE_UNITY_BUILD ON)\nadd_library(probe STATIC src/a.cpp src/b.cpp)\n' >"$1/CMakeLists.txt"
  printf '#pragma once\ninline int Probe() { return 1; }\n' >"$1/src/probe.h"
  printf '#include "probe.h"\nint A() { return Probe(); }\n' >"$1/src/a.cpp"
  printf '#include "probe.h"\nint B() { return Probe() + 1; }\n' >"$1/src/b.cpp"
  (
    unset CCACHE_BASEDIR
    . "$1/tools/ccache-env.sh"
    cmake -S "$1" -B "$1/build" -G Ninja --log-level=WARNING -DCMAKE_TOOLCHAIN_FILE="$root_toolchain" \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$1/build" >/dev/null
  )
}
root_toolchain=$(dirname "$here")/cmake/toolchain-i686-mingw.cmake
first="$work/a clone with spaces/led suite"
second="$work/another/ledsuite"
make_clone "$first"
make_clone "$second"
rm -rf "$work/a clone with spaces"
if ! ninja -C "$second/build" -n -d explain 2>&1 | grep -q '^ninja: no work to do'; then
  ninja -C "$second/build" -n -d explain 2>&1 | grep 'explain' | head -n 5 >&2
  echo "shared-cache: a clone reused a compiled file that names another clone's folder" >&2
  exit 1
fi
echo "test: a clone in a folder with spaces hands no other clone its paths through the compiler cache"
