#!/usr/bin/env bash
# End-to-end: the real manager quillary2 as an unprivileged user on virtual X servers.
#  1. With a notification area (trayer): a reminder armed for the coming minute rings and
#     starts the real kv2, which opens on the reminded note although record 4 names
#     another; a click on the tray icon opens the tray menu, whose item hides and shows
#     the main window; the log-on item writes the autostart entry and record 1; a second
#     start brings the first forward and ends; SIGTERM ends the manager.
#  1b. A reminder while a note window runs, with a config.dat nobody may write: the
#     running window switches to the reminded note, and no second window or notice shows.
#  2. At scale factor 2: a first start from a fresh folder saves the words typed into
#     note 1; from a read-only program folder the note is in the editor, the tray menu
#     opens, and a save says that it failed.
#  3. Without a notification area, under openbox: a manager that is to start hidden is
#     minimised instead, so the user can still reach it.
# Usage: quillary2_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

# q_fixture NAME RECORDS ENTRY: a program folder with both programs and their companion
# files; config.dat's RECORDS as kvfixture takes them, and slot 1's reminder ENTRY.
q_fixture() {
  new_fixture "$1 folder" all note1=提醒的便条 note3=当前的便条 records="$2" \
    remin="$3,00000|9:00:00,00000|9:00:00"
}

# stacked_above A B: window A lies above window B (no window manager: both are children
# of the root window, listed top-most first).
stacked_above() {
  local order
  order=$(xwininfo -root -children | awk '{ print $1 }' | grep -n -x -e "$(printf '0x%x' "$1")" -e "$(printf '0x%x' "$2")" | cut -d: -f2)
  [ "$(head -n1 <<<"$order")" = "$(printf '0x%x' "$1")" ] && [ "$(wc -l <<<"$order")" -eq 2 ]
}

# ---- 1. With a notification area --------------------------------------------------
start_x_server
start_tray_host

# coming_minute: sets due to the start of the coming minute, at least 15 s away (the
# splash takes 3), and entry to a daily reminder for it.
coming_minute() {
  local now
  now=$(date +%s)
  due=$(( (now / 60 + 1) * 60 ))
  [ $((due - now)) -lt 15 ] && due=$((due + 60))
  entry="00000|$(date -d "@$due" +%-H:%M):00"
}
coming_minute
folder=$(q_fixture reminder 0-0310 "$entry")
start_program manager "$folder/quillary2"
wait_until 60 main_window_shown || fail "the main window did not show after the splash"

note_window_shown() { find_window class kv2 >/dev/null; }
wait_until 150 note_window_shown || fail "no note window by $entry (record 6: $(record "$folder" 6))"
# On a loaded machine the window may take a while to show; the ring itself, when the
# manager started kv2, was on time.
note_window=$(find_window class kv2)
kv2_started=$(( $(date +%s) - $(ps -o etimes= -p "$(xdotool getwindowpid "$note_window")") ))
late=$((kv2_started - due))
[ "$late" -ge 0 ] && [ "$late" -le 15 ] || fail "the manager started kv2 $late s after the due second"
# The window that took the reminder sets record 6 back; saving the note it shows makes
# record 4 name the reminded note, not note three.
wait_until 30 record_is "$folder" 6 "[dskvr]=0" || fail "record 6 stayed $(record "$folder" 6)"
read -r x y < <(window_position "$note_window")
xdotool mousemove $((x + 100)) $((y + 150)) click --repeat 2 --delay 80 1
xdotool keydown ctrl key s keyup ctrl
wait_until 30 record_is "$folder" 4 "[KVnum]=1" || fail "kv2 opened on another note: $(record "$folder" 4)"
pkill -f "$folder/kv2" || true

# The tray menu from a left and a right click: its third item hides, then shows.
choose_tray_item 3 1
wait_until 30 main_window_hidden || fail "the tray menu's item did not hide the main window"
choose_tray_item 3 3
wait_until 30 main_window_shown || fail "the tray menu's item did not show the main window again"

# The log-on item of the options menu (Alt+S, fourth item), then its notice.
window=$(main_window)
read -r x y < <(window_position "$window")
xdotool mousemove $((x + 300)) $((y + 100)) sleep 0.2 key alt+s sleep 0.3 key Down Down Down Return
notice=$(find_notice) || fail "the log-on item showed no notice"
xdotool mousemove_relative 1 1 key Return
entry_file="$e2e_home/.config/autostart/Quillary2.desktop"
wait_until 30 test -f "$entry_file" || fail "no autostart entry was written"
grep -qF "Exec=\"$folder/kv2\"" "$entry_file" || fail "the entry starts: $(grep Exec "$entry_file")"
[ "$(record "$folder" 1)" = "[kvrun]=1" ] || fail "record 1 is $(record "$folder" 1)"

# A second start brings the first forward and ends, touching no file.
choose_tray_item 3 1
wait_until 30 main_window_hidden || fail "could not hide the window before the second start"
before=$(cd "$folder" && md5sum ./*.dat ./*.ini)
start_program second "$folder/quillary2"
process_ends "$second" 30 || fail "the second manager kept running"
wait_until 30 main_window_shown || fail "the second start did not bring the main window forward"
[ "$(cd "$folder" && md5sum ./*.dat ./*.ini)" = "$before" ] || fail "the second start changed a file"

# SIGTERM: nothing is unsaved, so the manager ends without a question.
kill -TERM "$manager"
process_ends "$manager" 30 || fail "the manager did not end on SIGTERM"

# ---- 1b. A reminder while a note window runs; record 6 cannot be written -------------
coming_minute
folder=$(q_fixture "running window" 0-0310 "$entry")
make_read_only "$folder/config.dat"
start_program manager "$folder/quillary2"
wait_until 60 main_window_shown || fail "the main window did not show after the splash"
start_program note_window_pid "$folder/kv2"
note_window=$(find_window class kv2) || fail "the note window did not show"
before=$(md5sum < "$folder/note3.dat")
# The reminder brings the running window forward: put the main window over it first.
xdotool windowraise "$(main_window)"
wait_until 30 stacked_above "$(main_window)" "$note_window" || fail "the main window could not be raised"
wait_until 90 stacked_above "$note_window" "$(main_window)" || fail "the note window did not come forward for $entry"
reminder_running() { pgrep -f -- "$folder/kv2 --reminder-note" >/dev/null; }
wait_until 30 eval '! reminder_running' || fail "the note window started for the reminder kept running"
no_notice || fail "the reminder's start showed a notice"
# The running window now shows note one: a save writes note.dat (and says that record 4
# could not be written), note3.dat stays as it was.
read -r x y < <(window_position "$note_window")
xdotool mousemove $((x + 100)) $((y + 150)) click --repeat 2 --delay 80 1
xdotool key ctrl+End type --delay 20 "x"
xdotool keydown ctrl key s keyup ctrl
find_notice >/dev/null || fail "a save that could not write record 4 said nothing"
[ "$(md5sum < "$folder/note3.dat")" = "$before" ] || fail "the running window stayed on note three"
iconv -f GB18030 -t UTF-8 "$folder/note.dat" | grep -q '提醒的便条x' || fail "note one was not saved: $(iconv -f GB18030 -t UTF-8 "$folder/note.dat")"
kill "$note_window_pid" "$manager"
stop_x_server

# ---- 2. Scale 2, read-only program folder ------------------------------------------
start_x_server
start_tray_host
# A first start from a fresh folder (no config.dat, no note): note 1 is in the editor,
# and the words typed and saved with Ctrl+S go into note.dat, made the current note.
folder=$(new_fixture "first start folder" "quillary2 kv2")
start_program manager QT_SCALE_FACTOR=2 "$folder/quillary2"
wait_until 60 main_window_shown || fail "at its first start the main window did not show"
read -r x y < <(window_position "$(main_window)")
xdotool mousemove $((x + 500)) $((y + 150)) click 1 sleep 0.2 type "first words"
xdotool keydown ctrl key s keyup ctrl
first_words_saved() { iconv -f GB18030 -t UTF-8 "$folder/note.dat" 2>/dev/null | grep -qF '"first words"'; }
wait_until 15 first_words_saved || fail "the first words were not saved into note.dat: $(ls -A "$folder"; no_notice || notice_text "$(notice_window)")"
record_is "$folder" 4 "[KVnum]=1" || fail "the first save did not make note 1 the current note"
kill "$manager"
process_ends "$manager" 30 || fail "the manager did not end on SIGTERM after its first save"

folder=$(q_fixture "read-only" 0-0100 "00000|9:00:00")
make_read_only "$folder"
note_before=$(md5sum < "$folder/note.dat")
start_program manager QT_SCALE_FACTOR=2 "$folder/quillary2"
wait_until 60 main_window_shown || fail "at scale 2 the main window did not show"
choose_tray_item 3 1
wait_until 30 main_window_hidden || fail "at scale 2 the tray menu did not hide the window"
choose_tray_item 3 1
wait_until 30 main_window_shown || fail "at scale 2 the tray menu did not show the window"
window=$(main_window)
read -r x y < <(window_position "$window")
xdotool mousemove $((x + 500)) $((y + 150)) click 1 sleep 0.2 type "x"
xdotool keydown ctrl key s keyup ctrl
find_notice >/dev/null || fail "a save into a read-only folder said nothing"
[ "$(md5sum < "$folder/note.dat")" = "$note_before" ] || fail "the read-only note changed"
kill -KILL "$manager"
stop_x_server

# ---- 3. No notification area -------------------------------------------------------
start_x_server
start_window_manager
folder=$(q_fixture "no tray" 0-1100 "00000|9:00:00")
start_program manager "$folder/quillary2"
any_main_window() { search_windows --name "$manager_title_pattern" | head -n1; }
main_window_minimised() { xprop -id "$(any_main_window)" WM_STATE | grep -q Iconic; }
wait_until 60 main_window_minimised || {
  window=$(any_main_window)
  kill -0 "$manager" 2>/dev/null || fail "the manager ended without a notification area"
  [ -n "$window" ] || fail "without a notification area the main window is gone"
  fail "the window is not minimised within 60 s: $(xprop -id "$window" WM_STATE)"
}
kill -0 "$manager" || fail "the manager ended without a notification area"
echo "quillary2 end-to-end: all passed"
