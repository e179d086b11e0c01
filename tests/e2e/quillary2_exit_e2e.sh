#!/usr/bin/env bash
# End-to-end: how the real manager quillary2 starts and ends, as an unprivileged user on
# virtual X servers with a notification area (trayer), at scale factors 1 and 2.
#  1. The splash stays just over three seconds, also with the processor busy.
#  2. SIGTERM with unsaved text (a tab typed with Ctrl+Tab among it) asks the save
#     question once, however often it is sent; "是" saves, and the reminder warning does
#     not come although a reminder is armed.
#  3. "退出" of the tray menu, opened by a right or a left click, ends the manager with
#     exit code 0 and removes its lock and channel.
#  4. From a read-only program folder a save on SIGTERM that fails keeps the manager
#     and its text; the next SIGTERM asks again.
#  5. A notification area that comes after the manager still gets the icon.
#  6. A log-on entry that cannot be removed leaves record 1 on.
#  7. SIGTERM while modal windows are open (设置; 设置 then 高级设置...; a message over
#     设置) ends the manager with exit code 0: the windows close, nothing stays behind.
#  8. With nothing unsaved, SIGTERM (twice) while the warning that a reminder is armed is
#     open (after Esc at scale 1, "退出" of the tray menu at scale 2) ends the manager at
#     once, unanswered.
#  9. SIGTERM during the splash ends the manager without waiting out the splash: its wall
#     clock stands still (libfaketime), so a splash that waited would never end.
# Usage: quillary2_exit_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
need_faketime
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

# q_fixture NAME RECORDS: both programs, note three current, a reminder of note one
# armed for twelve hours from now (never due while the test runs); RECORDS as kvfixture
# takes them.
q_fixture() {
  new_fixture "$1 folder" "quillary2 kv2 doorbell.wav" note1=便条一 note3=便条三 records="$2" \
    remin="00000|$(( ($(date +%-H) + 12) % 24 )):00:00,00000|9:00:00,00000|9:00:00"
}

any_program_window() { [ -n "$(program_windows)" ]; }
window_named() { search_windows --onlyvisible --name "$1" | wc -l; }
# instance_files PID: the single-instance lock and channel the running program holds open
# (in the user's private folder, named by its data folder).
instance_files() {
  find "/proc/$1/fd" -mindepth 1 -printf '%l\n' 2>/dev/null | grep -E '/kivora(-[0-9]+)?/quillary2-[0-9a-f]+\.(lock|fifo)$' | sort -u
}
lock_gone() {
  local file
  for file in $manager_files; do [ ! -e "$file" ] || return 1; done
}
now() { date +%s.%N; }

# start_manager FOLDER SCALE: starts it and waits for the main window after the splash;
# sets manager and splash_seconds (from the first window of the program to the main one).
start_manager() {
  local seen shown
  start_program manager QT_SCALE_FACTOR="$2" "$1/quillary2"
  wait_until 30 any_program_window || fail "the manager showed no window at scale $2"
  seen=$(now)
  main_window_shown && fail "the main window came without the splash"
  wait_until 30 main_window_shown || fail "the main window did not show after the splash"
  shown=$(now)
  manager_files=$(instance_files "$manager")
  [ "$(wc -w <<< "$manager_files")" -eq 2 ] || fail "the manager holds no lock and channel: '$manager_files'"
  splash_seconds=$(echo "$shown - $seen" | bc -l)
}

# type_into_editor SCALE TEXT: clicks into the note editor and types.
type_into_editor() {
  local x y
  read -r x y < <(window_position "$(main_window)")
  xdotool mousemove $((x + 250 * $1)) $((y + 80 * $1)) click 1 type "$2"
}

# end_cleanly: the manager ends by itself with exit code 0 and leaves no lock behind.
end_cleanly() {
  local code=0
  process_ends "$manager" 20 || fail "$1: the manager did not end"
  wait "$manager" || code=$?
  [ "$code" -eq 0 ] || fail "$1: the manager ended with exit code $code"
  lock_gone || fail "$1: the lock or channel was left behind"
}

# The modal windows of item 7, each opened from the tray menu's "设置(&O)...".
open_settings() {
  choose_tray_item 4 1
  find_window name '^设置$'
}
open_reminder_setup() {
  local dialog
  dialog=$(open_settings) || return 1
  focus_on "$dialog"
  # From the first check box past the boxes, "默认值", the notes and the time to "高级设置...".
  xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab Tab Tab space
  find_window name '^定时提醒设置$'
}
open_message_over_settings() {
  local dialog boxes
  dialog=$(open_settings) || return 1
  boxes=$(window_named '^quillary2$')  # the tray icon may carry the name too
  focus_on "$dialog"
  xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab type x  # a letter for the hour
  wait_until 30 test "$(window_named '^quillary2$')" -gt "$boxes"
}

busy=()
if command -v stress-ng >/dev/null; then
  busy=(stress-ng --cpu 2 --quiet --temp-path "$e2e_work")
else
  echo "stress-ng missing: the splash is timed on an idle processor" >&2
fi

for scale in 1 2; do
  start_x_server
  start_tray_host

  # ---- 1, 2. Splash, then SIGTERM with unsaved text ------------------------------
  folder=$(q_fixture "scale $scale" 0-0310)
  if [ "$scale" = 2 ] && [ ${#busy[@]} -gt 0 ]; then
    "${busy[@]}" & load_pid=$!
    e2e_pids+=("$load_pid")
  fi
  start_manager "$folder" "$scale"
  if [ -n "${load_pid:-}" ]; then
    kill "$load_pid" 2>/dev/null || fail "the processor load ended before the manager had started"
    wait "$load_pid" 2>/dev/null || true
    load_pid=
  fi
  echo "scale $scale: splash ${splash_seconds} s"
  [ "$(echo "$splash_seconds > 2.5 && $splash_seconds < 5" | bc)" = 1 ] ||
    fail "scale $scale: the splash stayed ${splash_seconds} s"

  type_into_editor "$scale" "sig"
  xdotool key ctrl+Tab type "term"  # Ctrl+Tab types a tab in the editor
  kill -TERM "$manager"
  find_window name '^提示$' >/dev/null || fail "scale $scale: SIGTERM with unsaved text asked nothing"
  kill -TERM "$manager"
  kill -TERM "$manager"
  xdotool key alt+y
  end_cleanly "scale $scale, SIGTERM"
  grep -qP "sig\tterm" <(iconv -f GB18030 -t UTF-8 "$folder/note3.dat") ||
    fail "scale $scale: 是 saved $(iconv -f GB18030 -t UTF-8 "$folder/note3.dat")"

  # ---- 3. Exit from the tray menu, right and left click --------------------------
  write_fixture "$folder" records=0-0300
  for button in 3 1; do
    start_manager "$folder" "$scale"
    choose_tray_item 6 "$button"
    end_cleanly "scale $scale, tray menu by button $button"
  done

  # ---- 7. SIGTERM while modal windows are open -----------------------------------
  write_fixture "$folder" records=0-0310
  for opens in open_settings open_reminder_setup open_message_over_settings; do
    start_manager "$folder" "$scale"
    "$opens" >/dev/null || fail "scale $scale: $opens did not open its window"
    kill -TERM "$manager"
    end_cleanly "scale $scale, SIGTERM after $opens"
  done

  # ---- 8. SIGTERM while the reminder warning of an exit is open --------------------
  start_manager "$folder" "$scale"
  if [ "$scale" = 1 ]; then
    focus_on "$(main_window)"
    xdotool key Escape
  else
    choose_tray_item 6 1
  fi
  find_window name '^提示$' >/dev/null || fail "scale $scale: the exit with a reminder armed did not warn"
  kill -TERM "$manager"
  kill -TERM "$manager"
  end_cleanly "scale $scale, SIGTERM during the reminder warning"
  stop_x_server
done

# ---- 9. SIGTERM during the splash, the processor busy --------------------------------
start_x_server
start_tray_host
folder=$(q_fixture "splash" 0-0300)
frozen="$e2e_work/frozen-clock"
printf '2028-03-05 07:59:00\n' > "$frozen"
chmod 644 "$frozen"
if [ ${#busy[@]} -gt 0 ]; then
  "${busy[@]}" & load_pid=$!
  e2e_pids+=("$load_pid")
fi
# shellcheck disable=SC2046 # the faked clock's settings, one word each
start_program manager QT_SCALE_FACTOR=2 $(faked_clock_env "$frozen") "$folder/quillary2"
wait_until 30 any_program_window || fail "the manager with a frozen clock showed no splash"
kill -TERM "$manager"
end_cleanly "SIGTERM during the splash"
if [ -n "${load_pid:-}" ]; then
  kill "$load_pid" 2>/dev/null || true
  wait "$load_pid" 2>/dev/null || true
fi
stop_x_server

# ---- 4. Read-only program folder: a failed save on SIGTERM keeps everything -------
start_x_server
start_tray_host
folder=$(q_fixture "read-only" 0-0310)
make_read_only "$folder"
note_before=$(md5sum < "$folder/note3.dat")
start_manager "$folder" 2
type_into_editor 2 "kept"
kill -TERM "$manager"
find_window name '^提示$' >/dev/null || fail "read-only: SIGTERM asked nothing"
xdotool key alt+y
find_notice >/dev/null || fail "read-only: the failed save said nothing"
xdotool key Return
wait_until 10 no_notice || fail "read-only: the notice stayed"
kill -0 "$manager" || fail "read-only: the manager ended with its text unsaved"
kill -TERM "$manager"
find_window name '^提示$' >/dev/null || fail "read-only: the next SIGTERM asked nothing"
xdotool key Escape
end_cleanly "read-only, SIGTERM answered 否"
[ "$(md5sum < "$folder/note3.dat")" = "$note_before" ] || fail "read-only: the note changed"
stop_x_server

# ---- 5, 6. A notification area that comes late; a log-on entry that stays ---------
start_x_server
folder=$(q_fixture "late tray" 1-0300)
entry_folder="$e2e_home/.config/autostart"
mkdir -p "$entry_folder"
printf '[Desktop Entry]\nType=Application\nName=Quillary2\nExec="%s/kv2"\n' "$folder" > "$entry_folder/Quillary2.desktop"
start_manager "$folder" 1
start_tray_host
choose_tray_item 3 1
wait_until 10 main_window_hidden || fail "the late notification area's menu did not hide the window"
choose_tray_item 3 1
wait_until 10 main_window_shown || fail "the late notification area's menu did not show the window"

# The autostart folder takes no change: "取消便条开机启动" must fail and say so.
make_read_only "$entry_folder"
window=$(main_window)
read -r x y < <(window_position "$window")
xdotool mousemove $((x + 300)) $((y + 100)) click 1 key alt+s Down Down Down Return
find_notice >/dev/null || fail "the failed log-on removal said nothing"
xdotool key Return
# Whatever the handler still does after the notice is done once the manager has ended.
kill -TERM "$manager"
end_cleanly "late tray"
test -f "$entry_folder/Quillary2.desktop" || fail "the entry went although its folder is read-only"
[ "$(record "$folder" 1)" = "[kvrun]=1" ] || fail "record 1 is $(record "$folder" 1) while the entry stays"
chmod -R u+w "$e2e_work" 2>/dev/null || true  # run without root, the clean-up may remove it
echo "quillary2 start and end end-to-end: all passed"
