# Sourced by the scripts: a long step says what it does and how far it is
# about every 20 seconds (LEDSUITE_PROGRESS_EVERY), one line at a time, instead
# of one line per compiled file or nothing for minutes.

LEDSUITE_PROGRESS_EVERY=${LEDSUITE_PROGRESS_EVERY:-20}

# ledsuite_duration <seconds>: "45 s" or "3 min 20 s".
ledsuite_duration() {
  if (($1 < 60)); then echo "$1 s"; else echo "$(($1 / 60)) min $(($1 % 60)) s"; fi
}

# Ends a process and everything it started (a build's compilers, a test's
# Wine programs), deepest first.
ledsuite_kill_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do ledsuite_kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}

# ledsuite_watch <label> <probe> <log> <command...>: runs the command (a
# program or a shell function) with its output in <log>; while it runs,
# prints "<label>: <what the probe says>, <time so far>" every
# LEDSUITE_PROGRESS_EVERY seconds on standard error (standard output may be
# a script's answer, as build-deps.sh's is). A shell function given as the
# command stops at its first failure only when ledsuite_watch is not called
# in a condition (bash ignores `set -e` there): call it plainly between
# `set +e` and `set -e` and read its status from $?. The probe is a function given the log's
# path (":" for none). Returns the command's status; an interrupted script
# ends the command too.
ledsuite_watch() {
  local label=$1 probe=$2 log=$3 pid status=0 started=$SECONDS next how
  shift 3
  (
    set -e
    "$@"
  ) >"$log" 2>&1 &
  pid=$!
  # shellcheck disable=SC2064 # the pid is meant to be fixed now
  trap "ledsuite_kill_tree $pid; exit 130" INT TERM
  next=$((SECONDS + LEDSUITE_PROGRESS_EVERY))
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if ((SECONDS >= next)); then
      how=$("$probe" "$log" 2>/dev/null || true)
      echo "$label: ${how:+$how, }$(ledsuite_duration $((SECONDS - started))) so far" >&2
      next=$((SECONDS + LEDSUITE_PROGRESS_EVERY))
    fi
  done
  wait "$pid" || status=$?
  trap - INT TERM
  return $status
}

# Probe of a Ninja build's log: its last "[done/all]" line.
ledsuite_ninja_probe() {
  local last
  last=$(grep -oE '^\[[0-9]+/[0-9]+\]' "$1" | tail -n 1)
  [ -n "$last" ] || return 0
  last=${last#[}
  last=${last%]}
  echo "${last%/*} of ${last#*/} steps done"
}

# ledsuite_build <tool> <dir> [target]: builds a tree (or one target of it)
# with its progress every LEDSUITE_PROGRESS_EVERY seconds and one line at the
# end with what it compiled; a failed build shows its errors instead of the
# progress lines and ends the script.
ledsuite_build() {
  local tool=$1 dir=$2 target=${3:-} log status=0 started=$SECONDS compiled cached name
  name=${dir#"${LEDSUITE_ROOT:-$PWD}"/}
  log=$(mktemp)
  # One build of a tree at a time (configure.sh takes the same lock): a run
  # command beside a test command's build waits for it. The build's own
  # processes hold the lock too, so a build whose script was killed is
  # waited for until it has ended.
  local lock
  exec {lock}>>"$dir.lock"
  if ! flock -n "$lock"; then
    echo "$tool: waiting for another configure or build of $name to end"
    flock "$lock"
  fi
  echo "$tool: building $name${target:+ ($target)}"
  # ccache notes how it served each file (a hit still runs the preprocessor
  # where the source names the checkout's own path, as unity units do).
  CCACHE_STATSLOG=$log.ccache ledsuite_watch "$tool: building $name" ledsuite_ninja_probe "$log" \
    cmake --build "$dir" ${target:+--target "$target"} || status=$?
  if [ $status -ne 0 ]; then
    grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" | tail -n 200
    rm -f "$log" "$log.ccache"
    echo "$tool: build of $name failed" >&2
    exit 1
  fi
  compiled=$(grep -cE '^\[[0-9]+/[0-9]+\] Building (C|CXX|RC) object' "$log" || true)
  cached=$(grep -cE '^(direct|preprocessed)_cache_hit$' "$log.ccache" 2>/dev/null || true)
  rm -f "$log" "$log.ccache"
  exec {lock}>&-
  local from_cache=
  ((compiled == 0)) || from_cache=" (${cached:-0} of them taken from the compiler cache)"
  echo "$tool: built $name${target:+ ($target)} in $(ledsuite_duration $((SECONDS - started))), $compiled files compiled$from_cache"
}

# ledsuite_ctest_progress <label> <tests>: filters ctest's output. Passed tests and
# start lines are left out; failures, their output and the summary pass
# through; every LEDSUITE_PROGRESS_EVERY seconds one line says how many tests
# are done of all and which are still running.
ledsuite_ctest_progress() {
  local label=$1 total=$2 line= part status done=0 failed=0 started=$SECONDS next more
  local -A running=()
  next=$((SECONDS + LEDSUITE_PROGRESS_EVERY))
  while :; do
    if IFS= read -r -t 2 part; then
      line+=$part
      if [[ $line =~ ^\ *Start\ +[0-9]+:\ (.+)$ ]]; then
        running[${BASH_REMATCH[1]}]=1
      elif [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test\ +#[0-9]+:\ ([^ ]+)\  ]]; then
        done=${BASH_REMATCH[1]}
        unset "running[${BASH_REMATCH[3]}]"
        if [[ $line != *" Passed "* ]]; then
          failed=$((failed + 1))
          printf '%s\n' "$line"
        fi
      elif [[ $line != "Internal ctest changing"* ]]; then
        printf '%s\n' "$line"
      fi
      line=
    else
      status=$?
      if ((status > 128)); then
        line+=$part # timed out in the middle of a line: keep what came
      else
        [ -z "$line$part" ] || printf '%s\n' "$line$part"
        break
      fi
    fi
    if ((SECONDS >= next)) && ((${#running[@]} > 0)); then
      local names=("${!running[@]}") shown
      more=
      if ((${#names[@]} > 3)); then more=" and $((${#names[@]} - 3)) more"; fi
      shown=$(printf '%s, ' "${names[@]:0:3}")
      echo "$label: $done of $total tests done, $failed failed; running ${shown%, }$more;" \
        "$(ledsuite_duration $((SECONDS - started))) so far"
      next=$((SECONDS + LEDSUITE_PROGRESS_EVERY))
    fi
  done
}
