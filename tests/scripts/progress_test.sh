#!/usr/bin/env bash
# A long step of the scripts says what it does and how far it is about every
# 20 seconds (tools/progress.sh), at the period users get: a step of 25 s
# says so at least once, no sooner than 20 s after its start, and the step's
# output goes to its log while its status is the watch's.
# Usage: progress_test.sh <checkout>
set -euo pipefail
unset LEDSUITE_PROGRESS_EVERY
. "$1/tools/progress.sh"
fail() { echo "progress_test: $*" >&2; exit 1; }
[ "$LEDSUITE_PROGRESS_EVERY" = 20 ] || fail "the period is $LEDSUITE_PROGRESS_EVERY s, not 20 s"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe() { echo "probed $(wc -l <"$1") lines"; }
step() {
  echo "the step's own output"
  sleep 25
  return 3
}
status=0
ledsuite_watch "check: a long step" probe "$work/log" step 2>"$work/said" >"$work/out" || status=$?
[ "$status" = 3 ] || fail "the watch returned $status, not the step's 3"
[ ! -s "$work/out" ] || fail "the step's output reached standard output: $(cat "$work/out")"
grep -qx "the step's own output" "$work/log" || fail "the step's output is not in its log"
lines=$(grep -c '^check: a long step: probed 1 lines, [0-9]* s so far$' "$work/said" || true)
[ "$lines" -ge 1 ] || fail "a step of 25 s said nothing in the form expected: $(cat "$work/said")"
first=$(head -n 1 "$work/said" | sed 's/.*, \([0-9]*\) s so far$/\1/')
[ "$first" -ge 20 ] || fail "the first line came after $first s, before the period of 20 s"
echo "progress_test: a step of 25 s said how far it was $lines time(s), first after $first s"
