#!/usr/bin/env bash
# Runs a command in the sandbox's own namespaces: a private network namespace
# with only loopback up (tests never reach a real network), and, where this
# kernel refuses 32-bit code (LEDSUITE_RUN32=emulated, see wine-env.sh), a
# user, mount and pid namespace whose private binfmt_misc instance sends i386
# programs to qemu-i386. The machine's global binfmt_misc is never touched.
# Behind the private network the sandbox also has a /tmp of its own
# (sandbox-tmp.sh), so that the machine's /tmp is left as it was found.
# Usage: sandbox.sh [--keep-network] <command> [arguments...]
#   --keep-network leaves the network as it is (tools/run.sh: the program a
#   person starts by hand).
# Every process of an emulated sandbox ends with it: its pid namespace is
# killed when the command returns (SIGTERM does not end it; SIGKILL to its
# unshare does).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
net=(--net)
if [ "${1:-}" = --keep-network ]; then net=(); shift; fi
if [ ${#net[@]} -eq 0 ]; then export LEDSUITE_SANDBOX_KEEP_NETWORK=1; else unset LEDSUITE_SANDBOX_KEEP_NETWORK; fi

# Already inside (a sandboxed script that calls another): nothing to add.
[ "${LEDSUITE_IN_SANDBOX:-0}" = 1 ] && exec "$@"
export LEDSUITE_IN_SANDBOX=1
if [ "$LEDSUITE_RUN32" != emulated ] || [ "$LEDSUITE_ARCH" != i686 ]; then
  [ ${#net[@]} -gt 0 ] || exec "$@"
  ns=(--net --mount --propagation private)
  [ "$(id -u)" = 0 ] || ns=(--user --map-root-user "${ns[@]}")
  exec unshare "${ns[@]}" -- bash -c 'bash "$0" && exec "$@"' "$here/sandbox-tmp.sh" "$@"
fi

: "${LEDSUITE_QEMU_I386:?wine-env.sh names qemu-i386 where 32-bit code is emulated}"
# The i386 ELF entry: the magic and mask of Debian's qemu-user-binfmt. Flags:
# O hands qemu the open file, P keeps argv[0], F opens qemu-i386 now, so the
# entry works wherever the command later changes its root or mounts.
export LEDSUITE_SANDBOX_TMP=$here/sandbox-tmp.sh
exec unshare --user --map-root-user --mount --pid --mount-proc --fork --kill-child "${net[@]}" bash -c '
  set -euo pipefail
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  printf "%s" ":ledsuite-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$LEDSUITE_QEMU_I386:OPF" \
    >/proc/sys/fs/binfmt_misc/register
  ip link set lo up 2>/dev/null || true
  # This pid namespace hides the process ids that X servers of other
  # sandboxes wrote into their lock files, so those servers would look gone;
  # a /tmp of its own (sandbox-tmp.sh) gives the sandbox its own lock files
  # and X socket folder. A person'"'"'s program (--keep-network) keeps the
  # machine'"'"'s /tmp: it reaches the machine'"'"'s display, and what the person
  # saves there stays.
  [ -n "${LEDSUITE_SANDBOX_KEEP_NETWORK:-}" ] || bash "$LEDSUITE_SANDBOX_TMP"
  "$@"
' sandbox "$@"
