# Sourced by check-run.sh: run commands interrupted as a person does, on a
# terminal of their own (terminal.py), each with the real show editor and
# unsaved work:
#   - Ctrl+C brings up the show editor's save question; Cancel keeps it
#     running, and a later Ctrl+C asks again (it ends nothing); No ends it and
#     the command;
#   - SIGTERM brings up the question, and a Ctrl+C while it is open ends the
#     program without saving, as the terminal said it would;
#   - a closed terminal (SIGHUP) brings up the question, and the answer ends
#     both;
#   - with the layout editor open (Layout > New Layout, four lamps wired),
#     Ctrl+C asks the layout editor first and the show editor only once the
#     layout editor has gone; a second Ctrl+C while the layout editor's
#     question is open ends both, as the terminal said;
#   - with a dialog of the show editor open (Settings > Hardware settings),
#     the terminal says that the show editor waits for that dialog, and the
#     question comes once the dialog is closed by a key;
#   - with a menu of the show editor open, the question comes once the menu
#     is closed, and takes a click.
# No run command prints a line of its scripts' internals.

# A show editor of a run command on a terminal, with its main window; its
# process id in `editor`, the window in `editor_window`.
start_editor() {
  start_terminal_run "$1" Vantrel.exe
  await_editor "$1" "$started"
}
# editor_menus <count>: the show editor shows its main window and that many
# menus (windows of its own) over it; editor_alone: no menu left open by keys
# that came before the window took them.
editor_menus() {
  local window shown=0
  for window in $(x search --onlyvisible --pid "$editor" || true); do
    [ "$window" = "$editor_window" ] || shown=$((shown + 1))
  done
  [ "$shown" = "$1" ]
}
editor_alone() { editor_menus 0; }
# change_project: Settings > Four colours > the second mode, which changes the
# project, then no menu left open. Each key goes to a menu already on the
# screen: keys typed before the window takes them are lost, and a project
# left unchanged would close without its question.
change_project() {
  press_until "the show editor's Settings menu" "$started" editor_window "Escape Escape alt+s" editor_menus 1
  x key Down Down Right || true
  await "the show editor's Four colours menu" "$started" editor_menus 2
  x key Down Return || true
  await "the show editor's menus closed after a mode was chosen" "$started" editor_alone
}

# The show editor's save question: the box it shows on its main window, with
# the program's title and three buttons (wider than its one-button notes).
save_question() { window_of "$editor" 300 599 Vantrel; }
# A box of the show editor, whatever it says.
editor_box() { window_of "$editor" 1 599 Vantrel; }

# The run command's program folder and the language file there.
own_softconf() {
  local file
  for file in "$work"/prefix.programs/*/Lang/SoftConf.ini; do
    [ -f "$file" ] && iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep -q '^Lang=..*' && return 0
  done
  return 1
}

# open_layout_editor: Layout > New Layout in the show editor: the layout
# editor (its pid in `layout`), its first dialog answered, its main window in
# `layout_window`, and four lamps wired on its first port (the port's menu,
# Wiring > Manual wiring, four clicks in the layout), not saved.
open_layout_editor() {
  local column
  press_until "the show editor's Layout menu" "$started" editor_window "Escape Escape alt+l" editor_menus 1
  x key Return || true
  await "the layout editor started by the show editor" "$started" program_started Pannex.exe
  layout=$found
  await "the layout editor's first dialog" "$started" layout_other
  press_until "the layout editor's main window, its first dialog answered," "$started" layout_other Return layout_alone
  layout_window=$(layout_frame)
  x mousemove --window "$layout_window" 100 303 click 3 || true
  await "the layout editor's port menu" "$started" layout_other
  x key Down Right Return || true
  await "the layout editor's port menu closed" "$started" layout_alone
  for column in 400 450 500 550; do
    x mousemove --window "$layout_window" "$column" 320 click 1 || true
    sleep 0.5
  done
}
# The layout editor's question: a box of its own over its main window.
layout_question() { window_of "$layout" 1 599; }

# Ctrl+C, answered Cancel, then Ctrl+C again, answered No. Before that,
# Settings > Language > English writes the language into the run command's
# program folder, and Settings > Four colours > the second mode changes the
# project.
start_editor interrupted
press_until "the language chosen in the show editor's Settings menu" "$started" editor_window \
  "Escape Escape alt+s Down Right Down Down Return" own_softconf
change_project
kill -USR1 "$started"
await "the save question after Ctrl+C" "$started" save_question
await "the run command's line on Ctrl+C" "$started" said interrupted "press Ctrl+C again while it is open to end every program of this run without saving"
press_until "the show editor kept after its save question answered Cancel" "$started" save_question Escape \
  said interrupted "Vantrel.exe keeps running"
! save_question >/dev/null || fail "the save question stays after Cancel"
kill -0 "$editor" 2>/dev/null || fail "the show editor ended after its save question was answered Cancel"
kill -USR1 "$started"
await "the save question after a second Ctrl+C, the first answered Cancel" "$started" save_question
! said interrupted "without saving (" || fail "a Ctrl+C after Cancel ended the show editor without saving"
press_until "the end of the show editor, its save question answered No," "$started" save_question n ended "$started"
[ "$status" = 130 ] || fail "the interrupted run command ended with status $status"
said interrupted "run: interrupted: Vantrel.exe closed" || fail "the interrupted run command did not say that the program closed"
said_nothing_internal interrupted
runs=()
within "the end of the session after an interrupted run command" nothing_left

# SIGTERM, then Ctrl+C: the save question appears, and a Ctrl+C ends the
# program without it. The language chosen before is still the run command's.
start_editor terminated
own_softconf || fail "the language chosen in the run command's program folder is gone in its next run"
change_project
kill -TERM "$(pgrep -P "$started")"
await "the save question after SIGTERM" "$started" save_question
await "the run command's line on SIGTERM" "$started" said terminated "send SIGINT (Ctrl+C) while it is open to end every program of this run without saving"
kill -USR1 "$started"
await "the end of the run command after a second signal (Ctrl+C)" "$started" ended "$started"
[ "$status" = 143 ] || fail "the terminated run command ended with status $status"
said terminated "run: ending Vantrel.exe without saving" || fail "the run command did not say that Ctrl+C ends the program"
said_nothing_internal terminated
runs=()
! kill -0 "$editor" 2>/dev/null || fail "the show editor runs on after the second signal"
within "the end of the session after a forced end" nothing_left

# The terminal closed (SIGHUP): the save question appears on the screen and,
# answered, ends the program and the run command, which writes to no dead
# terminal.
start_editor hung-up
change_project
kill -USR2 "$started"
sleep 1
run_pid=$(pgrep -P "$started" || true)
[ -n "$run_pid" ] || fail "the run command ended when its terminal was closed"
await "the save question after the terminal was closed" "$run_pid" save_question
press_until "the end of the show editor, its save question answered No after SIGHUP," "$started" save_question n ended "$started"
[ "$status" = 129 ] || fail "the run command whose terminal was closed ended with status $status"
runs=()
within "the end of the session after SIGHUP" nothing_left

# The layout editor open over the show editor, both with unsaved work:
# Ctrl+C asks the layout editor first; answered No, it goes, the show editor
# says that no layout was saved, and then asks its own question.
start_editor layout
change_project
open_layout_editor
kill -USR1 "$started"
await "the layout editor's question after Ctrl+C" "$started" layout_question
await "the run command's line on the layout editor" "$started" said layout \
  "asking Pannex.exe, which Vantrel.exe started, to close as its close button does (Vantrel.exe after it)"
! save_question >/dev/null || fail "the show editor asked its question while the layout editor's was open"
press_until "the end of the layout editor, its question answered No," "$started" layout_question n \
  said layout "run: Pannex.exe closed"
kill -0 "$editor" 2>/dev/null || fail "the show editor ended with the layout editor"
await "the show editor's note that no layout was saved" "$started" said layout "Vantrel.exe has its dialog"
press_until "the show editor's note closed" "$started" editor_box Escape said layout "asking Vantrel.exe to close"
await "the show editor's save question after the layout editor's" "$started" save_question
press_until "the end of the show editor, its save question answered No," "$started" save_question n ended "$started"
[ "$status" = 130 ] || fail "the run command interrupted with the layout editor open ended with status $status"
said_nothing_internal layout
runs=()
within "the end of the session after the layout editor and the show editor closed" nothing_left

# A second Ctrl+C while the layout editor's question is open ends both, and
# the end of the session leaves no Wine process of the run prefix, not even
# one that its Wine server never knew (start_stray).
start_editor layout-forced
open_layout_editor
start_stray
kill -USR1 "$started"
await "the layout editor's question after Ctrl+C" "$started" layout_question
kill -USR1 "$started"
await "the end of the run command after a second Ctrl+C" "$started" ended "$started"
[ "$status" = 130 ] || fail "the run command ended with status $status after a second Ctrl+C"
said layout-forced "run: ending Pannex.exe, Vantrel.exe without saving" ||
  fail "the run command did not say that it ended both programs without saving"
said_nothing_internal layout-forced
runs=()
within "the end of the session after both programs were ended" nothing_left

# A dialog of the show editor open (Settings > Hardware settings): the
# terminal says that the show editor waits for it, and the question comes
# once it has been closed by a key.
start_editor dialog
change_project
hardware_dialog() { window_of "$editor" 600 999; }
press_until "the hardware settings dialog" "$started" editor_window "Escape Escape alt+s Return" hardware_dialog
kill -USR1 "$started"
await "the run command's line on the open dialog" "$started" said dialog \
  "Vantrel.exe has its dialog"
said dialog "is asked to close once that dialog is closed" || fail "the run command did not say what the show editor waits for"
! save_question >/dev/null || fail "the save question came over the open dialog"
press_until "the save question once the dialog is closed by a key" "$started" hardware_dialog Escape save_question
press_until "the end of the show editor, its save question answered No," "$started" save_question n ended "$started"
[ "$status" = 130 ] || fail "the run command interrupted with a dialog open ended with status $status"
said_nothing_internal dialog
runs=()
within "the end of the session after the dialog and the question" nothing_left

# A menu of the show editor open (File): the terminal says that the show
# editor is asked once the menu is closed, and then the question takes the
# mouse's click on No (a question asked inside the menu's loop takes none).
start_editor menu
change_project
press_until "the show editor's File menu" "$started" editor_window "Escape Escape alt+f" editor_menus 1
kill -USR1 "$started"
await "the run command's line on the open menu" "$started" said menu "Vantrel.exe has a menu open"
! save_question >/dev/null || fail "the save question came while the menu was open"
# (Escape twice: the menu, then the menu bar's keyboard mode; no click,
# which would close the menu while an Escape after it met the question)
x key Escape Escape || true
await "the save question once the menu is closed" "$started" save_question
# click_no: a click on the question's middle button (No).
click_no() {
  local box width height
  box=$(save_question) || return 0
  width=$(x getwindowgeometry --shell "$box" | sed -n 's/^WIDTH=//p')
  height=$(x getwindowgeometry --shell "$box" | sed -n 's/^HEIGHT=//p')
  x mousemove --window "$box" $((width / 2)) $((height - 26)) click 1 || true
}
waited=0
until ended "$started"; do
  ((waited % (20 * LEDSUITE_TIME_FACTOR) == 0)) && click_no
  ((waited < bound * 2)) || fail "the end of the show editor, its question answered by a click on No: not within $bound s"
  sleep 0.5
  waited=$((waited + 1))
done
[ "$status" = 130 ] || fail "the run command interrupted with a menu open ended with status $status"
said_nothing_internal menu
runs=()
within "the end of the session after the menu and the question" nothing_left
