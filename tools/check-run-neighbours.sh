# Sourced by check-run.sh: run commands side by side, as a person uses them:
# the show editor started by a run command; a second run command of it shows
# the program's own refusal on the same screen and ends when it is
# answered, leaving the first copy as it was; a run command of the layout
# editor beside it shows its windows and ends without touching the first;
# when the first ends, nothing that the run commands started is left (the
# programs, the desktop, the Wine server, the private Xvfb, the session's
# watcher).

# The first copy: the show editor, up to its main window.
start_run first Vantrel.exe
first=$started
await_editor first "$first"
first_pid=$editor first_window=$editor_window

# A second run command of it: the program's refusal, on the same screen.
start_run second Vantrel.exe
second=$started
await "the second show editor" "$second" program_started Vantrel.exe "$first_pid"
second_pid=$found
await "the second show editor's first window" "$second" x search --onlyvisible --pid "$second_pid"
window_of "$second_pid" 1 400 >/dev/null ||
  fail "the second show editor opened a window of its own beside the first instead of saying that it runs"
refusal() { window_of "$second_pid" 1 400; }
press_until "the second show editor's refusal, answered," "$second" refusal Return ended "$second"
[ "$status" = 0 ] || fail "the second run command ended with status $status after its refusal was answered"
kill -0 "$first_pid" 2>/dev/null || fail "the second run command ended the first show editor"
window_of "$first_pid" 1000 100000 >/dev/null || fail "the first show editor's main window is gone after the second run command"

# The layout editor beside it: its first dialog, its main window, its end.
start_run neighbour Pannex.exe
neighbour=$started
await "the layout editor" "$neighbour" program_started Pannex.exe
layout=$found
await "the layout editor's first dialog" "$neighbour" layout_other
press_until "the layout editor's main window, its first dialog answered," "$neighbour" layout_other Return layout_alone
press_until "the layout editor's end, its main window closed," "$neighbour" layout_frame alt+F4 ended "$neighbour"
[ "$status" = 0 ] || fail "the layout editor's run command ended with status $status"
kill -0 "$first_pid" 2>/dev/null || fail "the layout editor's run command ended the show editor"
[ "$(window_of "$first_pid" 1000 100000)" = "$first_window" ] ||
  fail "the show editor's main window is gone after the layout editor's run command"

# The first ends, and with it the session.
main_window() { echo "$first_window"; }
press_until "the show editor's end, its main window closed," "$first" main_window alt+F4 ended "$first"
[ "$status" = 0 ] || fail "the show editor's run command ended with status $status"
runs=()
left=$(grep -lsxF --null-data "WINEPREFIX=$work/prefix" /proc/[0-9]*/environ || true)
[ -z "$left" ] || fail "processes of the run prefix are left: $(for f in $left; do tr '\0' ' ' <"${f%/environ}/cmdline"; echo; done)"
! pgrep -x Xvfb >/dev/null || fail "the private Xvfb is left"
! pgrep -f 'run-session.sh --watch' >/dev/null || fail "the session's watcher is left"
[ ! -e "$session/display" ] || fail "the session still names a display"
