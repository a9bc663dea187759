#!/usr/bin/env bash
# Runs ctest inside the sandbox that tools/test.sh made (sandbox.sh: only
# loopback, and the emulator where 32-bit code needs it; sandbox-run.sh:
# Xvfb, a fresh Wine prefix and its wineserver, and one more such session for
# each test that needs the keyboard focus or drives many windows and may run
# at the same time).
# Usage: sandbox-ctest.sh <build-dir> [ctest arguments...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1; shift
. "$here/wine-env.sh"
. "$here/progress.sh"
# Half as many jobs again as processors: an emulated test's processes also
# wait on each other (its program, Wine's server, the X server), and on a
# machine shared with other work each job's share of the processors grows
# with the number of jobs (8 jobs beside 8 busy processes left the emulated
# debug tests bound by processor time, 16.6 minutes for 125 minutes of work).
jobs=${LEDSUITE_TEST_JOBS:-$(($(nproc) * 3 / 2))}
listing=$(ctest --test-dir "$build" -N --show-only=json-v1) || {
  echo "test: ctest cannot list the tests of $build" >&2
  exit 1
}
# A long program runs as several entries <program>.<i>of<n> (ls_add_test's
# SHARDS): a regular expression of -R or -E that matches the program's name
# selects (or leaves out) all of its entries, so that -R '^<program>$' still
# runs the whole program.
args_file=$(mktemp)
python3 -c '
import json, re, sys
names = [t["name"] for t in json.load(sys.stdin)["tests"]]
shard = re.compile(r"^(.*)\.[0-9]+of[0-9]+$")
def program(name):
    m = shard.match(name)
    return m.group(1) if m else None
args, out, i = sys.argv[1:], [], 0
while i < len(args):
    arg = args[i]
    if arg in ("-R", "--tests-regex", "-E", "--exclude-regex") and i + 1 < len(args):
        pattern = args[i + 1]
        try:
            found = re.compile(pattern).search
        except re.error:
            found = None
        if found is not None:
            by_name = [n for n in names if found(n)]
            chosen = [n for n in names if found(n) or (program(n) and found(program(n)))]
            if chosen != by_name:
                pattern = "^(" + "|".join(re.escape(n) for n in chosen) + ")$"
        out += [arg, pattern]
        i += 2
        continue
    out.append(arg)
    i += 1
sys.stdout.write("".join(a + "\0" for a in out))' "$@" <<<"$listing" >"$args_file" || {
  echo "test: cannot read the ctest arguments $*" >&2
  rm -f "$args_file"
  exit 1
}
mapfile -d '' args <"$args_file"
rm -f "$args_file"
set -- "${args[@]}"
listing=$(ctest --test-dir "$build" -N --show-only=json-v1 "$@") || {
  echo "test: ctest cannot list the tests of $build" >&2
  exit 1
}
read -r tests focus < <(python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
focus = [t for t in tests if any(p["name"] == "RESOURCE_GROUPS" for p in t.get("properties", []))]
print(len(tests), len(focus))' <<<"$listing")
# The tests that need the keyboard focus (ls_test_needs_focus) and those that
# drive many windows (ls_add_test's SESSION) each take one session of their
# own, as many side by side as there are such tests, jobs, and memory for (a
# session's Xvfb, wineserver and desktop and its test program, about
# LEDSUITE_FOCUS_SESSION_MB; the prefixes lie on disk, see sandbox-tmp.sh).
per_session=${LEDSUITE_FOCUS_SESSION_MB:-1024}
available=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
sessions=$((available / per_session - 1))
((sessions <= focus)) || sessions=$focus
((sessions <= jobs)) || sessions=$jobs
((sessions >= 1 || focus == 0)) || sessions=1
sessions_file=()
if ((focus > 0)); then
  slotsfile=$(mktemp)
  python3 -c '
import json, sys
slots = [{"id": str(i), "slots": 1} for i in range(int(sys.argv[1]))]
print(json.dumps({"version": {"major": 1, "minor": 0}, "local": [{"focus": slots}]}))' "$sessions" >"$slotsfile"
  sessions_file=(--resource-spec-file "$slotsfile")
fi
how=
((focus == 0)) || how=" ($focus in sessions of their own: $sessions such sessions)"
echo "test: running $tests tests of ${build#"$(dirname "$here")"/} with $jobs jobs$how"
# The tests see the program folder through an overlay of the sandbox's own:
# what they write there goes with the sandbox, and a program that someone
# runs from that folder meanwhile (tools/run.sh) is not their first copy.
bin=$(cd "$build/bin" && pwd)
if [ -n "${LEDSUITE_SANDBOX_TMP_DIR:-}" ] && ! bash "$here/overlay.sh" "$bin" "$bin" "$(mktemp -d /tmp/ledsuite-bin.XXXXXX)"; then
  echo "test: the tests write into ${bin#"$(dirname "$here")"/} itself (the sandbox cannot mount an overlay there)"
fi
# Passed tests are not listed; failures are, with their output, as they come.
LEDSUITE_CTEST_SANDBOX=1 LEDSUITE_FOCUS_SESSIONS=$sessions LEDSUITE_DESKTOP_KEEPER="$(cd "$build" && pwd)/bin/desktop_keeper.exe" \
  bash "$here/sandbox-run.sh" ctest --test-dir "$build" --output-on-failure --timeout $((300 * LEDSUITE_TIME_FACTOR)) \
  -j "$jobs" "${sessions_file[@]}" "$@" 2>&1 \
  | ledsuite_ctest_progress test "$tests"
status=${PIPESTATUS[0]}
[ ${#sessions_file[@]} -eq 0 ] || rm -f "$slotsfile"
exit "$status"
