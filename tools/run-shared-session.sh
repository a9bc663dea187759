# Sourced by run-session.sh: the session that the run commands of a machine
# share (see there), its end, its watcher, the run prefix, the private Xvfb
# and the program folder of the run commands.
# Needs: here, session, template, WINEPREFIX; fds 6 (users), 7 (lock),
# 8 (running) open on the session's files.

# started_at <pid>: when the process started (in clock ticks since boot),
# which tells it from a later one that has its id.
started_at() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a stat <<<"$stat"
  echo "${stat[19]}"
}

# xvfb_running <pid> <start>: whether the session's X server still runs.
xvfb_running() {
  [ -n "$1" ] && [ -n "$2" ] && [ "$(started_at "$1")" = "$2" ]
}

# session_xvfbs: the process ids of the session's private X servers.
session_xvfbs() {
  local file
  for file in $(grep -lsxF --null-data "LEDSUITE_RUN_XVFB=$session" /proc/[0-9]*/environ); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}

# wine_leftovers: the processes of the run prefix that are Wine's (its
# loader, its server, or the emulator that runs them), each as
# "<pid> <command line>"; the run command's own scripts and the Xvfb carry
# the prefix in their environment too, but run no Wine.
wine_leftovers() {
  local file pid exe qemu
  qemu=$(readlink -f "$LEDSUITE_QEMU_I386" 2>/dev/null) || qemu=$LEDSUITE_QEMU_I386
  for file in $(grep -lsxF --null-data "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case $exe in
      /usr/lib/wine/* | "$qemu" | */qemu-i386*) echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-200)" ;;
    esac
  done
}

# end_wine_leftovers: ends the Wine processes of the run prefix that its
# server's end did not reach: a process that was still starting (one that a
# Wine process had forked and not yet made a Wine process, which the server
# does not know; emulated beside busy processes, a services.exe of the
# prefix was seen to outlive its server by minutes),
# or a server that such a process started anew. They are killed until none
# is left; one that stays past the bound (a process the kernel holds) is
# named on the terminal, as it keeps the prefix busy.
end_wine_leftovers() {
  local left tries=$((50 * LEDSUITE_TIME_FACTOR))
  for ((; tries > 0; tries--)); do
    left=$(wine_leftovers)
    [ -n "$left" ] || return 0
    # shellcheck disable=SC2046 # a list of process ids
    kill -KILL $(cut -d' ' -f1 <<<"$left") 2>/dev/null
    sleep 0.1
  done
  {
    echo "run: WARNING: these Wine processes of the run prefix $WINEPREFIX stay after its session ended"
    echo "run: (killed, they did not end): end them by hand before the next run command:"
    sed 's/^/run:   /' <<<"$left"
  } 2>/dev/null >&5 || true
  return 1
}

# end_wine_and_x: with the lock held and no run command's program running,
# ends whatever still runs on the run prefix's Wine server (Wine's own
# processes and the desktop), and what the server's end did not reach, and
# the private Xvfb, also one whose run command was killed before it could
# name it in the display file.
end_wine_and_x() {
  local pid
  wineserver -k </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  # (bounded: a server that a process still starting has started anew waits
  # for that process, which end_wine_leftovers ends)
  timeout $((30 * LEDSUITE_TIME_FACTOR)) wineserver -w </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- 9>&-
  end_wine_leftovers
  for pid in $(session_xvfbs); do kill "$pid" 2>/dev/null; done
  # The X server ends at once; the bound only keeps a stuck one from holding
  # the command.
  for _ in $(seq 100); do [ -n "$(session_xvfbs)" ] || break; sleep 0.1; done
  for pid in $(session_xvfbs); do kill -KILL "$pid" 2>/dev/null; done
  rm -f "$session/display" "$session"/xvfb.*
}

# end_session [--from-watcher]: with the lock held and no run command left,
# ends the session: its Wine server, its Xvfb and the watcher, so that the
# last run command returns with nothing left.
end_session() {
  local watcher=''
  end_wine_and_x
  rm -f "$session"/run.*.log
  [ "${1:-}" != --from-watcher ] || return 0
  # The watcher and its flock wait (its own process group); once its lock is
  # free, it is gone.
  if ! flock -n "$session/watcher" true; then
    read -r watcher <"$session/watcher"
    kill -- "-$watcher" 2>/dev/null
    flock "$session/watcher" true
  fi
}

# watch: the watcher (its lock on fd 9, inherited): once no run command is
# left, and none is joining, it ends the session, which the last one could
# not when it was killed.
watch() {
  while :; do
    flock -x 6
    flock -u 6
    flock 7
    flock -n -x 8 && break
    flock -u 7
  done
  end_session --from-watcher
}

# start_watcher: the session's watcher, unless one runs. It holds the lock
# of its file, which names its process (the leader of its process group)
# while it lives.
start_watcher() {
  exec 9>>"$session/watcher"
  if flock -n 9; then
    setsid bash "$here/run-session.sh" --watch </dev/null >/dev/null 2>&1 6>&- 7>&- 8>&- &
    echo $! >"$session/watcher"
  fi
  exec 9>&-
}

# prepare_prefix: with the lock held and no run command running, makes the
# run prefix a copy of the tests' prefix where it is missing or that prefix
# was made anew since, and gives it the set-up's later steps.
prepare_prefix() {
  local made copy
  rm -rf "$WINEPREFIX".new.*
  for made in "$template"/.ledsuite-ready-*; do
    if [ ! -e "$made" ] || [ -f "$WINEPREFIX/${made##*/}" ]; then continue; fi
    echo "run: making the run command's Wine prefix $WINEPREFIX from $template"
    copy=$(mktemp -d "$WINEPREFIX.new.XXXXXX")
    chmod 755 "$copy"
    # Not while a set-up makes that prefix anew (wine-prefix.sh).
    (
      exec 9>>"$template.lock"
      flock -s 9
      # (ends with this command, should it be killed)
      exec setpriv --pdeathsig KILL cp -a --reflink=auto "$template/." "$copy/"
    ) || return 1
    rm -rf "$WINEPREFIX"
    mv "$copy" "$WINEPREFIX"
  done
  LEDSUITE_WINEPREFIX=$WINEPREFIX setpriv --pdeathsig KILL bash "$here/wine-prefix.sh" 6>&- 7>&- 8>&-
}

# private_display: the session's private Xvfb (started if none runs), on a
# display that only an abstract socket names: the X server has a /tmp of its
# own (its socket folder and lock file stay there), and the run commands keep
# the machine's /tmp. Sets DISPLAY.
private_display() {
  local number='' pid='' start='' ns=(--mount)
  read -r number pid start 2>/dev/null <"$session/display"
  if xvfb_running "$pid" "$start"; then
    DISPLAY=:$number
    echo "run: shows on the private Xvfb :$number, which another run command started"
    return 0
  fi
  [ "$(id -u)" = 0 ] || ns=(--user --map-root-user --mount)
  ledsuite_start_xvfb "$session" 1280x800x24 env "LEDSUITE_RUN_XVFB=$session" setsid unshare "${ns[@]}" \
    sh -c 'mount -t tmpfs -o mode=1777,size=8m ledsuite-run-x /tmp && exec "$@"' sh || {
    echo "run: the private X server did not start: $xvfb_failure" >&2
    return 1
  }
  echo "${xvfb_display#:} $xvfb_pid $(started_at "$xvfb_pid")" >"$session/display"
  DISPLAY=$xvfb_display
  echo "run: started a private Xvfb on $DISPLAY (the run commands without a display share it)"
}

# own_program_folder: the program folder of the run commands of the current
# folder (a build tree's bin): a folder of their own beside the run prefix
# (program-folder.sh), kept from run to run so that the settings a program
# writes there (its language, its hardware settings) stay, while the build's
# folder, which the tests read, stays as the build laid it. Its path in
# `folder`.
own_program_folder() {
  local bin=$PWD tree key
  tree=$(basename "$(dirname "$bin")")
  key=$(printf '%s' "$bin" | sha256sum)
  folder=$WINEPREFIX.programs/$tree-${key:0:12}
  [ -d "$folder" ] ||
    echo "run: the programs of $bin run from a program folder of the run command's own, $folder (what they write there, such as their settings, stays there for the next run)"
  mkdir -p "$folder" && printf '%s\n' "$bin" >"$folder.from" &&
    bash "$here/program-folder.sh" "$bin" "$folder" "$folder.laid" 6>&- 7>&- 8>&- || {
    echo "run: cannot make the run command's program folder $folder" >&2
    return 1
  }
}
