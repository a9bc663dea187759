#!/usr/bin/env bash
# Runs a command in the sandbox's own namespaces: a private network namespace
# with only loopback up (tests never reach a real network), a pid namespace
# whose processes all end with the sandbox, and, where this kernel refuses
# 32-bit code (LEDSUITE_RUN32=emulated, see wine-env.sh), a private
# binfmt_misc instance (in a user namespace of its own) that sends i386
# programs to qemu-i386. The machine's global binfmt_misc is never touched.
# Behind the private network the sandbox also has a /tmp of its own
# (sandbox-tmp.sh), so that the machine's /tmp is left as it was found.
# Usage: sandbox.sh [--keep-network | --run] <command> [arguments...]
#   --keep-network leaves the network and the machine's /tmp as they are
#   (the set-up's steps on the Wine prefix), and still ends every process
#   with the command.
#   --run is the run command's (run-session.sh): a person's program keeps
#   the network, the machine's /tmp (what the person saves there stays) and
#   a display, and only where 32-bit code is emulated does it get namespaces,
#   for the emulator alone. Its Wine processes may outlive the command: the
#   run commands of a machine share one Wine server, which the last of them
#   ends (run-session.sh).
# The sandbox dies with the process that started it: killed (SIGKILL, at any
# moment), it takes its pid namespace along, and so every Wine server, X
# server and program it started; the folder of its /tmp is then removed by
# the next sandbox.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
mode='test'
case ${1:-} in
  --keep-network) mode=keep-network ;;
  --run) mode=run ;;
esac

# The sandbox ends with its caller, however that ends: this script gets
# SIGKILL when its parent dies, and hands it on to its namespaces below.
if [ $mode != run ] && [ "${LEDSUITE_IN_SANDBOX:-0}" != 1 ] && [ "${LEDSUITE_SANDBOX_LINKED:-}" != $$ ]; then
  LEDSUITE_SANDBOX_LINKED=$$ exec setpriv --pdeathsig KILL bash "$0" "$@"
fi
unset LEDSUITE_SANDBOX_LINKED
[ $mode = test ] || shift

# Already inside (a sandboxed script that calls another): nothing to add.
[ "${LEDSUITE_IN_SANDBOX:-0}" = 1 ] && exec "$@"
export LEDSUITE_IN_SANDBOX=1

# Where the sandbox needs a user namespace (the emulator's binfmt_misc; a
# user other than root; the run command's private Xvfb for such a user), a
# machine that refuses one is named now, not by the first mount that fails.
if { [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ]; } \
  || { [ "$(id -u)" != 0 ] && { [ $mode = test ] || { [ $mode = run ] && [ -z "${DISPLAY:-}" ]; }; }; }; then
  refused=$(ledsuite_userns_refused)
  if [ -n "$refused" ]; then
    if [ $mode = run ]; then echo "run: $refused" >&2; else echo "sandbox: $refused" >&2; fi
    exit 1
  fi
fi

# The folder on disk that becomes the sandbox's /tmp (sandbox-tmp.sh), beside
# the cache: made here, removed when the sandbox ends. A sandbox holds the
# lock of its folder while any of its processes lives, so a folder that a
# sandbox ended by force left behind is removed by the next one.
own_tmp() {
  local base=$LEDSUITE_CACHE/sandbox-tmp lock
  mkdir -p "$base"
  for lock in "$base"/*.lock; do
    [ -e "$lock" ] || continue
    flock -n "$lock" rm -rf "${lock%.lock}" "$lock" 2>/dev/null || true
  done
  lock=$(mktemp "$base/XXXXXXXX.lock")
  exec 6>>"$lock"
  flock 6
  export LEDSUITE_SANDBOX_TMP_DIR=${lock%.lock}
  mkdir -p "$LEDSUITE_SANDBOX_TMP_DIR"
  # The sandbox's processes are gone when its namespace command returns.
  trap 'rm -rf "$LEDSUITE_SANDBOX_TMP_DIR" "$LEDSUITE_SANDBOX_TMP_DIR.lock"' EXIT
}

if [ "$LEDSUITE_RUN32" != emulated ] || [ "$LEDSUITE_ARCH" != i686 ]; then
  [ $mode = test ] || exec "$@"
  ns=(--net --mount --propagation private --pid --mount-proc --fork --kill-child)
  [ "$(id -u)" = 0 ] || ns=(--user --map-root-user "${ns[@]}")
  own_tmp
  # The command's status is the sandbox's (a failed test is no failed step).
  status=0
  setpriv --pdeathsig KILL unshare "${ns[@]}" -- bash -c 'bash "$0" && exec "$@"' "$here/sandbox-tmp.sh" "$@" || status=$?
  exit $status
fi

: "${LEDSUITE_QEMU_I386:?wine-env.sh names qemu-i386 where 32-bit code is emulated}"
# The i386 ELF entry: the magic and mask of Debian's qemu-user-binfmt. Flags:
# O hands qemu the open file, P keeps argv[0], F opens qemu-i386 now, so the
# entry works wherever the command later changes its root or mounts.
binfmt='mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  printf "%s" ":ledsuite-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$LEDSUITE_QEMU_I386:OPF" \
    >/proc/sys/fs/binfmt_misc/register'
if [ $mode = run ]; then
  # No pid namespace: the Wine server that this program's processes use is
  # shared with the other run commands' (which may live in namespaces of
  # their own), and it signals its programs by their process ids.
  exec unshare --user --map-root-user --mount bash -c "set -euo pipefail; $binfmt"'
  exec "$@"' sandbox "$@"
fi
export LEDSUITE_SANDBOX_TMP=$here/sandbox-tmp.sh LEDSUITE_SANDBOX_BINFMT=$binfmt
if [ $mode = test ]; then own_tmp; else unset LEDSUITE_SANDBOX_TMP_DIR; fi
net=()
[ $mode != test ] || net=(--net)
status=0
setpriv --pdeathsig KILL unshare --user --map-root-user --mount --pid --mount-proc --fork --kill-child "${net[@]}" bash -c '
  set -euo pipefail
  eval "$LEDSUITE_SANDBOX_BINFMT"
  ip link set lo up 2>/dev/null || true
  # This pid namespace hides the process ids that X servers of other
  # sandboxes wrote into their lock files, so those servers would look gone;
  # a /tmp of its own (sandbox-tmp.sh) gives the sandbox its own lock files
  # and X socket folder.
  [ -z "${LEDSUITE_SANDBOX_TMP_DIR:-}" ] || bash "$LEDSUITE_SANDBOX_TMP"
  "$@"
' sandbox "$@" || status=$?
exit $status
