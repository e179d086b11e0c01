#!/usr/bin/env bash
# End-to-end: the manager's windows under a window manager (openbox) at scale factor 2 on
# a 1280x1024 screen, as an unprivileged user, from a read-only program folder.
#  1. The main window and the settings dialog show wholly on the screen, title bar
#     included, although their designed places reach past it at this scale.
#  2. The modal settings dialog and the About box belong to the main window: transient
#     for it, kept out of the task bar, stacked above it when it is raised, and neither
#     minimising the dialog nor the main window under it takes them out of reach.
# Usage: windows_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS

screen_width=1280
screen_height=1024

program_window_count() { search_windows --onlyvisible --class quillary2 | wc -l; }
more_windows_than() { [ "$(program_window_count)" -gt "$1" ]; }

# choose_menu_item ALT_KEY KEY: opens a menu of the main window with Alt and its letter,
# waits for the menu to show, and picks the item by its letter.
choose_menu_item() {
  local before
  before=$(program_window_count)
  xdotool windowactivate --sync "$main" key "alt+$1"
  wait_until 10 more_windows_than "$before" || fail "the menu of Alt+$1 did not open"
  xdotool key "$2"
}

wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }

# frame WINDOW: the window's frame on the screen as "LEFT TOP RIGHT BOTTOM" in device
# pixels: its client area grown by the frame the window manager drew around it.
frame() {
  local X Y WIDTH HEIGHT WINDOW SCREEN extents l r t b
  eval "$(xdotool getwindowgeometry --shell "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
  read -r l r t b <<<"${extents:-0 0 0 0}"
  echo "$((X - l)) $((Y - t)) $((X + WIDTH + r)) $((Y + HEIGHT + b))"
}

framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q ' = '; }

# expect_on_screen WINDOW WHAT: the whole frame lies on the screen.
expect_on_screen() {
  wait_until 10 framed "$1" || fail "$2 was never framed by the window manager"
  local left top right bottom
  read -r left top right bottom < <(frame "$1")
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_width" ] && [ "$bottom" -le "$screen_height" ] \
    || fail "$2 reaches off the screen: frame $left,$top to $right,$bottom on ${screen_width}x$screen_height"
}

# expect_owned WINDOW WHAT: transient for the main window and out of the task bar.
expect_owned() {
  xprop -id "$1" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" \
    || fail "$2 is not the main window's: $(xprop -id "$1" WM_TRANSIENT_FOR)"
  xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR \
    || fail "$2 shows in the task bar: $(xprop -id "$1" _NET_WM_STATE)"
}

# above_in_stacking UPPER LOWER: the window manager stacks UPPER above LOWER.
above_in_stacking() {
  local stacking upper lower
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
  upper=$(printf '0x%x' "$1") lower=$(printf '0x%x' "$2")
  local i=0 upper_at=-1 lower_at=-1 id
  for id in $stacking; do
    [ "$((id))" -eq "$((upper))" ] && upper_at=$i
    [ "$((id))" -eq "$((lower))" ] && lower_at=$i
    i=$((i + 1))
  done
  [ "$upper_at" -gt "$lower_at" ] && [ "$lower_at" -ge 0 ]
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# ready_for_click WINDOW: mapped again after a restore and stacked above the main window.
ready_for_click() { viewable "$1" && viewable "$main" && above_in_stacking "$1" "$main"; }

both_normal() { [ "$(wm_state "$1")" = Normal ] && [ "$(wm_state "$main")" = Normal ]; }

# went_iconic SPYFILE: the watched window was iconified since the watch began. The state
# is read after each change is reported, so an iconify undone at once shows as two more
# reports rather than as "Iconic".
went_iconic() { grep -q Iconic "$1" || [ "$(grep -c 'window state' "$1")" -ge 3 ]; }

# expect_not_minimised_away WINDOW WHAT: asks the window manager to minimise WINDOW,
# then the main window under it. The window manager iconifies the two together; both
# must come back, or the user is left with a disabled program and nothing to click.
expect_not_minimised_away() {
  local target states
  for target in "$1" "$main"; do
    states="$e2e_work/states.$target"
    xprop -spy -id "$main" WM_STATE > "$states" 2>/dev/null &
    e2e_pids+=("$!")
    wait_until 5 test -s "$states" || fail "could not watch the main window"
    xdotool windowminimize "$target"
    wait_until 10 went_iconic "$states" || fail "the window manager did not minimise $target (main $main): $(tr "\n" " " < "$states")"
    wait_until 10 both_normal "$1" \
      || fail "after minimising $target under $2: $2 $(wm_state "$1"), main window $(wm_state "$main")"
  done
}

start_x_server
start_window_manager
folder=$(new_fixture "windows folder" "quillary2 kv2" records=0-0100)
make_read_only "$folder"
start_program manager QT_SCALE_FACTOR=2 "$folder/quillary2"
wait_until 20 main_window_shown || fail "the main window did not show"
main=$(main_window)

# ---- 1. On the screen -----------------------------------------------------------------
expect_on_screen "$main" "the main window"

# ---- 2. The settings dialog -----------------------------------------------------------
choose_menu_item s o
dialog=$(find_window name '^设置$') || fail "the settings dialog did not open"
expect_on_screen "$dialog" "the settings dialog"
expect_owned "$dialog" "the settings dialog"
expect_not_minimised_away "$dialog" "the settings dialog"
# 取消 (in twips 2220,3900, 915x315: its middle in device pixels at scale 2).
wait_until 10 ready_for_click "$dialog" || fail "the settings dialog did not come back above the main window"
xdotool mousemove --window "$dialog" 357 541 click 1
wait_until 10 window_gone '^设置$' || fail "取消 did not close the settings dialog"

# ---- 3. The About box -----------------------------------------------------------------
choose_menu_item h a
about=$(find_window name '^关于Kivora$') || fail "the About box did not open"
expect_on_screen "$about" "the About box"
expect_owned "$about" "the About box"
# Activating the disabled main window (as a click on it does) leaves the box above it.
xdotool windowactivate --sync "$main"
above_in_stacking "$about" "$main" || fail "the About box fell behind the main window"
expect_not_minimised_away "$about" "the About box"
# 确定 (in twips 2100,1320, 1095x315) closes the box and frees the main window.
wait_until 10 ready_for_click "$about" || fail "the About box did not come back above the main window"
xdotool mousemove --window "$about" 353 197 click 1
wait_until 10 window_gone '^关于Kivora$' || fail "确定 did not close the About box"
kill -TERM "$manager"
process_ends "$manager" 10 || fail "the manager did not end on SIGTERM"
echo "windows end-to-end: all passed"
