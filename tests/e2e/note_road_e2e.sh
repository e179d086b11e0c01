#!/usr/bin/env bash
# End-to-end: one note's road across both real programs, at scale 1 and 2, as an
# unprivileged user under a virtual X server with a notification area.
#  - The manager opens on note 2 (record 4) and its editor holds the note's text.
#  - Edited and saved in the manager: note2.dat gets a new stamp and the new text and
#    keeps its colour and font byte for byte; record 4 names note 2.
#  - "查看便条" starts the real kv2, which shows that text; saved from kv2 without a
#    change, the file keeps every field but the stamp (kv2 held the same colour and font).
#  - Edited and saved in kv2; the manager, loading note 2 again, shows kv2's text.
# What a program shows is read through the clipboard (select all, copy).
# Usage: note_road_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

# The note's fields after the stamp, as note2.dat holds them (GB18030 on disk).
fields_after_stamp=',8454143,"WenQuanYi Micro Hei",14,#TRUE#,#FALSE#'

# road_fixture NAME: both programs, note 2 current, notes 1 and 2 in the look above.
road_fixture() {
  new_fixture "$1 folder" all "look=8454143,WenQuanYi Micro Hei,14,1,0" note1=另一张便条 note2=原来的便条 \
    records=0-0200 remin="00000|9:00:00,00000|9:00:00,00000|9:00:00"
}

# expect_note FILE TEXT WHAT: FILE holds a note saved today with TEXT and the fixture's
# colour and font.
expect_note() {
  local saved today
  saved=$(file_text "$1")
  today=$(date +%m-%d-%Y)
  case "$saved" in
    "\"$today "*":"*"\",\"$2\"$fields_after_stamp"$'\r') ;;
    *) fail "$3: the note file holds '$saved'" ;;
  esac
}

for factor in 1 2; do
  start_x_server
  start_tray_host
  folder=$(road_fixture "road x$factor")
  note1_before=$(md5sum < "$folder/note.dat")

  start_program manager QT_SCALE_FACTOR=$factor "$folder/quillary2"
  wait_until 30 main_window_shown || fail "x$factor: the main window did not show"
  window=$(main_window)
  read -r x y < <(window_position "$window")
  editor_x=$((x + 150 * factor + 100)) editor_y=$((y + 75 * factor))

  # 1. The manager's editor opens on note 2; an edit saved there.
  shown_text "$editor_x" "$editor_y" "原来的便条" "x$factor: the manager's editor"
  before=$(md5sum < "$folder/note2.dat")
  xdotool key ctrl+End sleep 0.1 type --delay 30 " edited in manager"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 10 file_changed_from "$folder/note2.dat" "$before" || fail "x$factor: the manager did not save"
  expect_note "$folder/note2.dat" "原来的便条 edited in manager" "x$factor: saved by the manager"
  record_is "$folder" 4 "[KVnum]=2" || fail "x$factor: record 4 does not name note 2"
  from_manager=$(tail -c +2 "$folder/note2.dat" | cut -d'"' -f3-)

  # 2. The note window opens on it.
  xdotool mousemove "$editor_x" "$editor_y" sleep 0.2 key alt+s sleep 0.5 key v
  note_window=$(find_window class kv2) || fail "x$factor: 查看便条 showed no note window"
  read -r nx ny < <(window_position "$note_window")
  text_x=$((nx + 100 * factor)) text_y=$((ny + 150 * factor))
  shown_text "$text_x" "$text_y" "原来的便条 edited in manager" "x$factor: the note window"

  # Saved from kv2 unchanged: every field after the stamp stays byte for byte.
  before=$(md5sum < "$folder/note2.dat")
  xdotool mousemove "$text_x" "$text_y" click --repeat 2 --delay 80 1 sleep 0.3
  xdotool keydown ctrl key s keyup ctrl
  wait_until 10 file_changed_from "$folder/note2.dat" "$before" || fail "x$factor: kv2 did not save"
  [ "$(tail -c +2 "$folder/note2.dat" | cut -d'"' -f3-)" = "$from_manager" ] \
    || fail "x$factor: kv2 saved '$(file_text "$folder/note2.dat")' after the manager's '$(printf '%s' "$from_manager" | iconv -f GB18030 -t UTF-8)'"

  # 3. Edited in kv2 and saved; the manager loads the change.
  note_window=$(find_window class kv2) || fail "x$factor: the note window did not come back after saving"
  before=$(md5sum < "$folder/note2.dat")
  xdotool mousemove "$text_x" "$text_y" click --repeat 2 --delay 80 1 sleep 0.3
  xdotool key ctrl+End sleep 0.1 type --delay 30 " and in kv2"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 10 file_changed_from "$folder/note2.dat" "$before" || fail "x$factor: kv2 did not save the edit"
  expect_note "$folder/note2.dat" "原来的便条 edited in manager and in kv2" "x$factor: saved by kv2"

  xdotool mousemove "$editor_x" "$editor_y" sleep 0.2 click 1 sleep 0.3 key alt+f sleep 0.4 key l sleep 0.4 key Down sleep 0.2 key Return
  shown_text "$editor_x" "$editor_y" "原来的便条 edited in manager and in kv2" "x$factor: the manager after loading note 2 again"
  [ "$(md5sum < "$folder/note.dat")" = "$note1_before" ] || fail "x$factor: note one changed"
  kill -0 "$manager" || fail "x$factor: the manager ended"
  kill -KILL "$manager" 2>/dev/null || true
  stop_x_server
done
echo "note road end-to-end: passed"
