#!/usr/bin/env bash
# Fails when a C or C++ source of ours is not formatted by .clang-format.
# tools/format-check.sh --fix reformats them instead.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -gt 0 ] || exit 0
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  # clang-format itself exits non-zero on the first file it would change, so
  # the verdict is the list of files it names.
  bad=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 | grep -E '^[^ ].*: (error|warning):' | cut -d: -f1 | sort -u || true)
  if [ -n "$bad" ]; then
    printf 'not formatted: %s\n' $bad >&2
    exit 1
  fi
fi
