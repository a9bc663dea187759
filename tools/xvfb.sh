# Sourced by every script that starts an X server (the test sessions, the run
# command's private display, the screenshot tool, the check of a fresh /tmp):
# one way to start an Xvfb and wait until it takes connections.

# ledsuite_start_xvfb <folder> <width>x<height>x<depth> [command prefix...]:
# starts a 96-dpi Xvfb (through the prefix, such as a namespace of its own)
# that listens on no TCP port, and waits until it names its display and
# takes a connection: on a loaded machine that can take seconds, so the wait
# is for that, not for a fixed time. Its display number is handed over
# through a file in <folder>, removed at once. The X server holds no file
# descriptor of its caller but the standard ones (no lock its caller holds).
# Sets xvfb_pid and xvfb_display (":N"); when it did not start, returns 1
# with what failed in xvfb_failure.
ledsuite_start_xvfb() {
  local folder=$1 screen=$2 file
  shift 2
  xvfb_failure=''
  if ! file=$(mktemp "$folder/ledsuite-xvfb.XXXXXX"); then
    xvfb_failure="no file for its display number could be made in $folder"
    return 1
  fi
  (
    exec 3>"$file"
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      ((fd <= 3)) || eval "exec $fd>&-"
    done
    exec "$@" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -dpi 96
  ) </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  until [ -s "$file" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      rm -f "$file"
      xvfb_failure="Xvfb ended before it named its display"
      return 1
    fi
    sleep 0.05
  done
  xvfb_display=:$(head -n 1 "$file")
  rm -f "$file"
  if ! xdpyinfo -display "$xvfb_display" >/dev/null 2>&1; then
    kill "$xvfb_pid" 2>/dev/null
    xvfb_failure="Xvfb named its display $xvfb_display but takes no connection there"
    return 1
  fi
}
