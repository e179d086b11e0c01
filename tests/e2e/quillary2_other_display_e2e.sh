#!/usr/bin/env bash
# End-to-end: the same user starts the manager in a second X session (another display)
# while it runs in a first. The second start says on its own display, in a "注意" box,
# that the manager runs elsewhere (its words: manager_tests); it ends once the box is
# dismissed, and the first manager, started hidden to the tray, stays hidden: nothing was
# brought forward where this user cannot see it. One row at scale 2 from a read-only
# program folder. (A second start on the same display brings the first forward:
# quillary2_e2e.sh.)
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
  ! main_window_shown || fail "$name: the first manager did not start hidden"

  export DISPLAY=$second_display
  start_program second QT_SCALE_FACTOR="$factor" "$folder/quillary2"
  box=$(find_notice) || fail "$name: the second start showed no notice on its display"
  kill -0 "$second" || fail "$name: the second manager ended before the notice was dismissed"
  # Without a window manager the keyboard follows the pointer.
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
  stop_x_server
  kill "$first_server" 2>/dev/null || true
  wait "$first_server" 2>/dev/null || true
done
echo "manager on another display end-to-end: passed"
