#!/usr/bin/env bash
# Runs the sandbox's checks (check-fresh-tmp.sh) from a copy of this
# checkout's scripts under /tmp, in a folder whose name has spaces: the
# scripts must work from a clone in any folder, and a clone under /tmp is
# the one that the sandbox's own /tmp hides. The copy is removed afterwards.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
copy=$(mktemp -d /tmp/ledsuite-elsewhere.XXXXXX)
trap 'rm -rf "$copy"' EXIT
clone="$copy/a clone of led suite"
mkdir "$clone"
cp -a "$here" "$clone/tools"
if ! out=$(bash "$clone/tools/check-fresh-tmp.sh" 2>&1); then
  echo "$out" >&2
  echo "elsewhere: the sandbox's checks fail from a clone in $clone" >&2
  exit 1
fi
echo "test: the sandbox's checks pass from a clone under /tmp in a folder with spaces"
