#!/usr/bin/env bash
# End-to-end: the settings dialog of the real manager, worked from the keyboard as an
# unprivileged user on virtual X servers, at scale 1 and 2.
#  1. An hour typed "08" for a note whose remin.ini entry is empty is stored as a daily
#     entry the due test can match (8:05:00), and the dialog closes.
#  2. Hour 24 is refused with "时间格式错误"; the dialog stays open and nothing is stored.
#  3. From a read-only program folder the time cannot be stored: the user is told.
#  4. A left margin of -300 stored by the note window comes into the dialog with its
#     minus, so an OK that changes no margin stores the defaults (not 300).
#  5. A top margin of 39 nines, more than pset.dat can hold, is refused with a notice;
#     the dialog stays open and pset.dat keeps both margins.
#  6. A remin.ini the user may not read is not written over, in a folder the user may
#     write: the user is told, and the file keeps its entries byte for byte.
# Usage: settings_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS

schedule() { printf '"00000|9:00:00","%s","00000|9:00:00"\r\n' "$1"; }

# settings_fixture NAME: record 5 arms note two, whose remin.ini entry is empty.
settings_fixture() {
  new_fixture "$1 folder" "quillary2 kv2 doorbell.wav" records=0-0120 remin="00000|9:00:00,,00000|9:00:00" \
    pset=585,-300
}

settings_shown() { window_shown '^设置$'; }
settings_gone() { window_gone '^设置$'; }
message_gone() { window_gone '^quillary2$'; }
schedule_is() { [ "$(cat "$1/remin.ini")" = "$(schedule "$2")" ]; }

# open_settings: the options menu's first item; prints the dialog's window id.
open_settings() {
  focus_on "$(main_window)"
  xdotool key alt+s sleep 0.3 key Return
  find_window name '^设置$' || fail "the settings dialog did not open"
}

# type_time HOUR MINUTE: from the first check box the Tab key reaches the hour box
# past two check boxes, the reminder box, the margins, "默认值" and the note options.
type_time() {
  xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab
  xdotool type --delay 60 "$1"
  xdotool key Tab
  xdotool type --delay 60 "$2"
}

# press_ok: past "高级设置..." to "确定", pressed with the space bar.
press_ok() { xdotool key --delay 60 Tab Tab space; }

place_is() { [ "$(cat "$1/pset.dat")" = "$(printf "$2")" ]; }

# type_top TEXT: from the first check box past the reminder box and the left margin;
# then on past "默认值", the note options and the time to "确定".
type_top_and_ok() {
  xdotool key --delay 60 Tab Tab Tab Tab
  xdotool type --delay 20 "$1"
  xdotool key --delay 60 Tab Tab Tab Tab Tab Tab space
}

run_at_scale() {
  local scale=$1 folder dialog message
  start_x_server
  folder=$(settings_fixture "scale $scale")
  start_program manager QT_SCALE_FACTOR="$scale" "$folder/quillary2"
  wait_until 15 main_window_shown || fail "scale $scale: the main window did not show"

  # 2. Hour 24: refused, the dialog stays for the correction.
  dialog=$(open_settings)
  focus_on "$dialog"
  type_time 24 5
  press_ok
  message=$(find_window name '^quillary2$') || fail "scale $scale: hour 24 gave no message"
  focus_on "$message"
  xdotool key Return
  wait_until 5 message_gone || fail "scale $scale: the message did not close"
  settings_shown || fail "scale $scale: the dialog closed on a refused time"
  schedule_is "$folder" "" || fail "scale $scale: a refused time was stored: $(cat "$folder/remin.ini")"

  # 1. The corrected hour, typed with a leading zero.
  # Forward from "确定" past "取消" round to the first check box (Shift would be refused
  # in a time box).
  focus_on "$dialog"
  xdotool key --delay 60 Tab Tab
  type_time 08 5
  press_ok
  wait_until 5 settings_gone || fail "scale $scale: the dialog stayed open after a valid time"
  schedule_is "$folder" "00000|8:05:00" || fail "scale $scale: remin.ini holds $(cat "$folder/remin.ini")"
  # 4. The unchanged left box held -300.
  place_is "$folder" ' 585  7875 \r' || fail "scale $scale: the stored -300 came back as $(cat "$folder/pset.dat")"

  # 5. A top margin beyond the file.
  dialog=$(open_settings)
  focus_on "$dialog"
  type_top_and_ok "$(printf '9%.0s' {1..39})"
  message=$(find_notice) || fail "scale $scale: a top margin of 39 nines gave no notice"
  focus_on "$message"
  xdotool key Return
  wait_until 5 no_notice || fail "scale $scale: the notice did not close"
  settings_shown || fail "scale $scale: the dialog closed on a margin the file cannot hold"
  place_is "$folder" ' 585  7875 \r' || fail "scale $scale: a refused margin changed pset.dat: $(cat "$folder/pset.dat")"
  kill -TERM "$manager"
  process_ends "$manager" 10 || kill -KILL "$manager"
  stop_x_server
}

run_at_scale 1
run_at_scale 2

# try_storing_9_30 FOLDER CASE: at scale 2, the settings dialog's OK with 9:30 typed;
# true when the user was warned (the dialog stays under the warning), false when the
# dialog closed without a word.
try_storing_9_30() {
  local dialog
  start_program manager QT_SCALE_FACTOR=2 "$1/quillary2"
  wait_until 15 main_window_shown || fail "$2: the main window did not show"
  dialog=$(open_settings)
  focus_on "$dialog"
  type_time 9 30
  press_ok
  wait_until 30 eval 'notice_shown || settings_gone' || fail "$2: the dialog neither warned nor closed"
  notice_shown
}

# 3. A read-only program folder: the time is not stored, and the user is told so.
start_x_server
folder=$(settings_fixture "read-only")
make_read_only "$folder"
try_storing_9_30 "$folder" "read-only" || fail "read-only: a time that could not be stored said nothing"
schedule_is "$folder" "" || fail "read-only: remin.ini changed"
kill -KILL "$manager"
stop_x_server

# 6. An unreadable remin.ini: read as the defaults, but never written over.
start_x_server
folder=$(settings_fixture "unreadable")
schedule "00150|18:30:00" > "$folder/remin.ini"
give_to_user "$folder/remin.ini"
chmod 000 "$folder/remin.ini"
try_storing_9_30 "$folder" "unreadable" || fail "unreadable: a schedule that could not be read was written without a word"
kill -KILL "$manager"
chmod 600 "$folder/remin.ini"
schedule_is "$folder" "00150|18:30:00" || fail "unreadable: remin.ini changed: $(cat "$folder/remin.ini")"
stop_x_server
echo "settings end-to-end: all passed"
