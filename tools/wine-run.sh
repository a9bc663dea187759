#!/usr/bin/env bash
# The cross-compiling emulator of ctest: runs one Windows program under Wine.
# The ANSI code page follows the locale, pinned to en_US.UTF-8 (1252) unless a
# test asks for another through LEDSUITE_LOCALE (zh_CN.GBK gives 936).
here=$(cd "$(dirname "$0")" && pwd)
# A test that needs the keyboard focus (LEDSUITE_FOCUS=1) runs in the focus
# session that ctest handed it (CTEST_RESOURCE_GROUP_0_FOCUS="id:<n>,slots:1",
# see sandbox-ctest.sh), where no other test's window can take it.
if [ "${LEDSUITE_FOCUS:-0}" = 1 ] && [[ ${CTEST_RESOURCE_GROUP_0_FOCUS:-} =~ ^id:([0-9]+), ]]; then
  prefix_var=LEDSUITE_FOCUS_WINEPREFIX_${BASH_REMATCH[1]} display_var=LEDSUITE_FOCUS_DISPLAY_${BASH_REMATCH[1]}
  if [ -z "${!prefix_var:-}" ]; then
    echo "wine-run: ctest handed focus session ${BASH_REMATCH[1]}, which the sandbox did not start" >&2
    exit 1
  fi
  export LEDSUITE_WINEPREFIX=${!prefix_var} DISPLAY=${!display_var}
fi
. "$here/wine-env.sh"
export LC_ALL=${LEDSUITE_LOCALE:-en_US.UTF-8}
# A test that writes the program folder's settings (LEDSUITE_OWN_PROGRAM_FOLDER=1,
# ls_add_test's SHARED_CONFIG) runs from a program folder of its own: copies
# of the folders it writes (Config, Lang, Files, and TF: the exchange files
# and layouts its programs save there, which other entries' tests write and
# delete at the same time) beside links to everything else. The programs
# find their folder by their own path, so the test and every program it
# starts from there read and write only these copies. The folder lies in the
# sandbox's /tmp and goes with it.
if [ "${LEDSUITE_OWN_PROGRAM_FOLDER:-0}" = 1 ]; then
  program=$1
  shift
  bin=$(cd "$(dirname "$program")" && pwd)
  own=$(mktemp -d "${TMPDIR:-/tmp}/ledsuite-program.XXXXXX") || exit 1
  bash "$here/program-folder.sh" "$bin" "$own" - Config Lang Files TF || {
    echo "wine-run: cannot make the program folder of its own $own" >&2
    exit 1
  }
  cd "$own" || exit 1
  exec wine "$own/${program##*/}" "$@"
fi
exec wine "$@"
