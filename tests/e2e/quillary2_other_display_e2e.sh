#!/usr/bin/env bash
# End-to-end: second starts of the programs, as the same user.
#  - In a second X session (another display) while the manager runs in a first: the second
#    start says on its own display, in a "注意" box, that the manager runs elsewhere and
#    where; it ends once the box is dismissed, and the first manager, started hidden to
#    the tray, stays hidden: nothing was brought forward where this user cannot see it.
#    The same for a second note window, whose box names the first one's display. One row
#    at scale 2 from a read-only program folder. (A second start on the same display
#    brings the first forward: quillary2_e2e.sh.)
#  - Two program folders on one display, with the processor busy: each folder's note
#    window and manager run side by side, each window showing its own folder's note; a
#    folder's second start finds that folder's first whether XDG_RUNTIME_DIR is set in
#    one start and unset in the other: the second note window says "程序已执行" and ends,
#    the second manager brings its folder's first forward and ends.
# Usage: quillary2_other_display_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

# scale, folder
cases=(
  "1 writable"
  "2 read-only"
)

# The notification area grows from its empty width when an icon docks.
tray_icon_docked() {
  local WIDTH
  eval "$(xdotool getwindowgeometry --shell "$1" | grep '^WIDTH=')"
  [ "$WIDTH" -gt 2 ]
}

for row in "${cases[@]}"; do
  read -r factor access <<< "$row"
  name="scale $factor, $access"

  start_x_server
  first_display=$DISPLAY
  first_server=$x_server_pid
  start_tray_host
  first_tray=$tray
  start_x_server
  second_display=$DISPLAY

  # Starts hidden to the tray, so any bringing forward would show its window.
  folder=$(new_fixture "other display $factor folder" all records=0-1100)
  [ "$access" = read-only ] && make_read_only "$folder"

  # The first manager has started once its icon is in the notification area (after the
  # splash; the start hides the main window at once after that).
  export DISPLAY=$first_display
  start_program first QT_SCALE_FACTOR="$factor" "$folder/quillary2"
  wait_until 60 tray_icon_docked "$first_tray" || fail "$name: the first manager's icon did not show"
  wait_until 30 main_window_hidden || fail "$name: the first manager did not start hidden"

  export DISPLAY=$second_display
  start_program second QT_SCALE_FACTOR="$factor" "$folder/quillary2"
  box=$(find_notice) || fail "$name: the second start showed no notice on its display"
  kill -0 "$second" || fail "$name: the second manager ended before the notice was dismissed"
  # Without a window manager the keyboard follows the pointer.
  said=$(notice_text "$box")
  [[ "$said" == *"已在显示器 $first_display 上运行"* ]] || fail "$name: the second manager said '$said'"
  xdotool mousemove --window "$box" 5 5 sleep 0.2 key Return
  process_ends "$second" 30 || fail "$name: the second manager kept running after the notice"
  wait "$second" || fail "$name: the second manager ended with an error"
  # Nothing may come forward on the first display (a wrong bringing forward shows within
  # moments of the second start's word; this waits longer than that for it).
  export DISPLAY=$first_display
  if wait_until 5 main_window_shown; then fail "$name: the first manager came forward on $first_display"; fi
  DISPLAY=$first_display no_notice || fail "$name: the notice showed on the first display"
  kill -0 "$first" || fail "$name: the first manager ended"

  kill "$first"
  process_ends "$first" 30 || fail "$name: the first manager did not end on SIGTERM"

  # A second note window on the second display: the box there names the first's display.
  start_program first_note QT_SCALE_FACTOR="$factor" "$folder/kv2"
  find_window class kv2 >/dev/null || fail "$name: the first note window did not show"
  export DISPLAY=$second_display
  start_program second_note QT_SCALE_FACTOR="$factor" "$folder/kv2"
  box=$(find_notice) || fail "$name: the second note window showed no notice on its display"
  said=$(notice_text "$box")
  [ "$said" = "便条窗口已在显示器 $first_display 上运行，请在那里使用。" ] \
    || fail "$name: the second note window said '$said'"
  dismiss_notice "$box" || fail "$name: the second note window's notice did not close"
  process_ends "$second_note" 30 || fail "$name: the second note window kept running after the notice"
  DISPLAY=$first_display no_notice || fail "$name: the note window's notice showed on the first display"
  kill -0 "$first_note" || fail "$name: the first note window ended"
  kill "$first_note"
  process_ends "$first_note" 30 || fail "$name: the first note window did not end on SIGTERM"
  stop_x_server
  kill "$first_server" 2>/dev/null || true
  wait "$first_server" 2>/dev/null || true
done
# ---- Two program folders side by side -------------------------------------------------

start_x_server
start_tray_host
stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=($!)
# Note 2 current, both programs started hidden; the note windows apart on the screen.
one=$(new_fixture "side by side one" all note2=第一个文件夹的便条 records=0-1200 pset=600,1500)
two=$(new_fixture "side by side two" all note2=第二个文件夹的便条 records=0-1200 pset=600,9000)

# shown_by PID FIELD PATTERN: the id of PID's visible window whose FIELD (class or name)
# matches PATTERN.
shown_by() { search_windows --all --onlyvisible --pid "$1" "--$2" "$3" | head -n1; }
note_window_of() { shown_by "$1" class kv2; }
note_window_of_shown() { [ -n "$(note_window_of "$1")" ]; }
main_window_of_shown() { [ -n "$(shown_by "$1" name "$manager_title_pattern")" ]; }
kv2_windows() { search_windows --onlyvisible --class kv2 | wc -l; }
# The managers' icons in the notification area.
icons_docked() { [ "$(xwininfo -tree -id "$tray" | grep -c '"quillary2"')" -ge "$1" ]; }

# expect_note_window PID FOLDER TEXT: PID shows the folder's note window with TEXT.
expect_note_window() {
  wait_until 60 note_window_of_shown "$1" || fail "side by side: the note window of '$2' did not show"
  local x y
  read -r x y < <(window_position "$(note_window_of "$1")")
  shown_text $((x + 100)) $((y + 150)) "$3" "side by side: the note window of '$2'"
}

start_program note_one env -u XDG_RUNTIME_DIR "$one/kv2"
start_program note_two "$two/kv2"
expect_note_window "$note_one" "$one" 第一个文件夹的便条
expect_note_window "$note_two" "$two" 第二个文件夹的便条

# The first folder again, now with XDG_RUNTIME_DIR set: it finds the first.
start_program note_again "$one/kv2"
box=$(find_notice) || fail "side by side: the first folder's second note window showed no notice"
said=$(notice_text "$box")
[ "$said" = 程序已执行 ] || fail "side by side: the second note window said '$said'"
dismiss_notice "$box" || fail "side by side: the second note window's notice did not close"
process_ends "$note_again" 60 || fail "side by side: the first folder's second note window kept running"
[ "$(kv2_windows)" -eq 2 ] || fail "side by side: $(kv2_windows) note windows show instead of 2"

start_program manager_one "$one/quillary2"
start_program manager_two env -u XDG_RUNTIME_DIR "$two/quillary2"
wait_until 90 icons_docked 2 || fail "side by side: the two folders' managers did not both show their icons"
# The second folder again, with XDG_RUNTIME_DIR set: its first manager comes forward.
start_program manager_again "$two/quillary2"
process_ends "$manager_again" 60 || fail "side by side: the second folder's second manager kept running"
wait "$manager_again" || fail "side by side: the second folder's second manager ended with an error"
wait_until 60 main_window_of_shown "$manager_two" || fail "side by side: the second folder's manager did not come forward"
! main_window_of_shown "$manager_one" || fail "side by side: the first folder's manager came forward"
for pid in "$note_one" "$note_two" "$manager_one" "$manager_two"; do
  kill -0 "$pid" || fail "side by side: a first start ($pid) ended"
done
echo "second starts end-to-end: passed"
