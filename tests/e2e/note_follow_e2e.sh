#!/usr/bin/env bash
# End-to-end: one version of a note on screen, with both real programs at scale 1 and 2,
# as an unprivileged user under a virtual X server, with the processor kept busy.
#  - kv2 saves note 2: the manager's editor, holding no unsaved text, shows kv2's text
#    without being asked to load it.
#  - The manager saves note 2 and the user types on: kv2 shows the saved text, and the
#    manager asks nothing about its own save.
#  - kv2 saves while the manager's editor holds unsaved text: the manager asks ("提示");
#    answered 否 the editor keeps the user's words, answered 是 it shows kv2's text.
#  - In a read-only program folder the manager follows a note replaced from outside.
# What a program shows is read through the clipboard (select all, copy).
# Usage: note_follow_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

look="look=8454143,WenQuanYi Micro Hei,14,0,0"
# follow_fixture NAME: both programs, note 2 current.
follow_fixture() { new_fixture "$1 folder" all "$look" note2=原来的便条 records=0-0200 remin="00000|9:00:00,00000|9:00:00,00000|9:00:00"; }

question_open() { window_shown '^提示$'; }

# save_in_kv2 TEXT: edits the note window's note to end in TEXT and saves it.
save_in_kv2() {
  local before
  before=$(md5sum < "$folder/note2.dat")
  find_window class kv2 >/dev/null || fail "x$factor: no note window"
  xdotool mousemove "$text_x" "$text_y" click --repeat 2 --delay 80 1 sleep 0.3
  xdotool key ctrl+End sleep 0.1 type --delay 30 "$1"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 20 file_changed_from "$folder/note2.dat" "$before" || fail "x$factor: kv2 did not save"
}

# The processor stays busy throughout: the follow must not depend on a quick machine.
stress-ng --cpu 2 --timeout 900 >/dev/null 2>&1 &
e2e_pids+=("$!")

for factor in 1 2; do
  start_x_server
  start_tray_host
  folder=$(follow_fixture "follow x$factor")

  start_program manager QT_SCALE_FACTOR=$factor "$folder/quillary2"
  wait_until 60 main_window_shown || fail "x$factor: the main window did not show"
  read -r x y < <(window_position "$(main_window)")
  editor_x=$((x + 150 * factor + 100)) editor_y=$((y + 75 * factor))
  shows "$editor_x" "$editor_y" "原来的便条" || fail "x$factor: the manager's editor shows '$(clipboard)'"

  start_program kv2_pid QT_SCALE_FACTOR=$factor "$folder/kv2"
  note_window=$(find_window class kv2) || fail "x$factor: no note window"
  read -r nx ny < <(window_position "$note_window")
  text_x=$((nx + 100 * factor)) text_y=$((ny + 150 * factor))
  shows "$text_x" "$text_y" "原来的便条" || fail "x$factor: the note window shows '$(clipboard)'"

  # 1. Saved in kv2: the manager follows.
  save_in_kv2 " kv2"
  shows "$editor_x" "$editor_y" "原来的便条 kv2" || fail "x$factor: the manager kept '$(clipboard)' after kv2's save"
  question_open && fail "x$factor: the manager asked about a save with nothing unsaved"

  # 2. Saved in the manager, then typed on: kv2 follows; no echo of the manager's own save.
  before=$(md5sum < "$folder/note2.dat")
  xdotool mousemove "$editor_x" "$editor_y" click 1 sleep 0.2 key ctrl+End type --delay 30 " quill"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 20 file_changed_from "$folder/note2.dat" "$before" || fail "x$factor: the manager did not save"
  xdotool type --delay 30 " more"
  shows "$text_x" "$text_y" "原来的便条 kv2 quill" || fail "x$factor: kv2 kept '$(clipboard)' after the manager's save"
  question_open && fail "x$factor: the manager asked about its own save"

  # 3. Saved in kv2 while the manager holds unsaved words: asked; 否 keeps them.
  save_in_kv2 " two"
  wait_until 30 question_open || fail "x$factor: the manager did not ask before replacing unsaved words"
  xdotool key alt+n
  wait_until 10 eval '! question_open' || fail "x$factor: the question stayed open"
  shows "$editor_x" "$editor_y" "原来的便条 kv2 quill more" || fail "x$factor: 否 left '$(clipboard)'"

  #    Asked again at kv2's next save; 是 loads kv2's text.
  save_in_kv2 " three"
  wait_until 30 question_open || fail "x$factor: the manager did not ask the second time"
  xdotool key alt+y
  wait_until 10 eval '! question_open' || fail "x$factor: the question stayed open"
  shows "$editor_x" "$editor_y" "原来的便条 kv2 quill two three" || fail "x$factor: 是 left '$(clipboard)'"

  kill -0 "$manager" || fail "x$factor: the manager ended"
  kill -KILL "$manager" "$kv2_pid" 2>/dev/null || true
  stop_x_server
done

# A read-only program folder: the watch needs no write access.
start_x_server
folder=$(follow_fixture "read-only")
make_read_only "$folder"
start_program manager "$folder/quillary2"
wait_until 60 main_window_shown || fail "read-only: the main window did not show"
read -r x y < <(window_position "$(main_window)")
editor_x=$((x + 250)) editor_y=$((y + 75))
shows "$editor_x" "$editor_y" "原来的便条" || fail "read-only: the manager's editor shows '$(clipboard)'"
# The new note is written elsewhere and moved in, as the root of the folder would.
mkdir "$e2e_work/outside"
write_fixture "$e2e_work/outside" "$look" note2=从外面换上的
make_read_only "$e2e_work/outside"
mv "$e2e_work/outside/note2.dat" "$folder/note2.dat"
shows "$editor_x" "$editor_y" "从外面换上的" || fail "read-only: the manager kept '$(clipboard)'"
kill -0 "$manager" || fail "read-only: the manager ended"
kill -KILL "$manager" 2>/dev/null || true
stop_x_server
echo "note follow end-to-end: passed"
