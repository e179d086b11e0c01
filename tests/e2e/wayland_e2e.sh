#!/usr/bin/env bash
# End-to-end: both programs in a Wayland session as its user has it, a headless Weston
# with XWayland: WAYLAND_DISPLAY, DISPLAY and XDG_SESSION_TYPE=wayland set and no
# platform chosen. A window's place is read from the compositor's own picture of the
# screen, the one the user sees, and from the X server. (Weston's headless XWayland ends
# on synthetic pointer input, so nothing here clicks.)
#  1. kv2 runs on X11 through XWayland, as an ordinary window off the taskbar, and stands
#     at its stored place; so it does at scale factor 2 and from a read-only folder.
#  2. A platform the user chose (QT_QPA_PLATFORM=wayland) is kept.
#  3. With the processor busy, the manager starts on X11 too, without a notification area.
#  4. On an X server without a window manager (which would rewrite them): kv2 in a
#     Wayland session asks for an ordinary window off the taskbar and pager.
# Usage: wayland_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM

note_colour="255 224 192"  # the note window's background

# start_wayland_session: Weston on a socket of the test user's own runtime folder, with
# XWayland on a display Weston picks; waits for both and exports the session's variables.
start_wayland_session() {
  local log="$e2e_home/weston.log" socket=wayland-kivora _
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" "${user_runner[@]}" \
    weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket="$socket" --xwayland --idle-time=0 --debug --log="$log" >"$e2e_work/weston.out" 2>&1 &
  weston_pid=$!
  e2e_pids+=("$weston_pid")
  for _ in $(seq 300); do
    [ -S "$e2e_home/runtime/$socket" ] && grep -q "xserver listening on display" "$log" 2>/dev/null && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$e2e_work/weston.out" "$log")"
    sleep 0.1
  done
  grep -q "xserver listening on display" "$log" || fail "weston offered no X display: $(cat "$log")"
  export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n1)
  export DISPLAY
}

stop_wayland_session() {
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE DISPLAY
}

# start_in_session PIDVAR [VAR=VALUE...] PROGRAM: like start_program, but the platform is
# left to the program, as a session leaves it.
start_in_session() {
  local pid_var=$1; shift
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" XDG_CONFIG_HOME="$e2e_home/.config" \
    "${user_runner[@]}" env "$@" &
  local pid=$!
  e2e_pids+=("$pid")
  printf -v "$pid_var" '%s' "$pid"
}

# XWayland lets only its own user in.
xdotool_runner=(as_user)
x_window() { search_windows --onlyvisible "--$1" "$2" | head -n1; }
x_window_shown() { [ -n "$(x_window "$@")" ]; }

# note_corner [WIDTH HEIGHT]: the first pixel, row by row, in the note window's colour in
# the compositor's picture of the screen's upper left part, 800 by 600 unless given (the
# window's top-left corner, in device pixels); nothing while it is not there.
note_corner() {
  local shots="$e2e_home/shots" width=${1:-800} height=${2:-600}
  rm -rf "$shots" && mkdir "$shots" && give_to_user "$shots"
  (cd "$shots" && as_user timeout 20 weston-screenshooter >/dev/null 2>&1) || return 1
  pngtopnm "$shots"/*.png | pnmcut -left 0 -top 0 -width "$width" -height "$height" | pnmtoplainpnm |
    awk -v colour="$note_colour" '
      BEGIN { split(colour, c, " ") }
      NR == 2 { width = $1 }
      NR <= 3 { next }
      { for (i = 1; i <= NF; i++) {
          v[n++ % 3] = $i
          if (n % 3 || found) continue
          if (v[0] == c[1] && v[1] == c[2] && v[2] == c[3]) {
            p = n / 3 - 1
            print p % width, int(p / width)
            found = 1
          }
        } }'
}

# x_place WINDOW: where the X server, through XWayland, has the window, in device pixels.
x_place() {
  as_user xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    END { print x, y }'
}

# expect_note_at X Y WHAT: the note window comes to stand at X,Y device pixels on the
# screen. The X server should have it there too (kv2 reads its place from there when it
# stores it), but Weston's XWayland sometimes keeps reporting the place it first gave the
# window while the compositor shows it where it asked to be, seconds on end on a loaded
# machine (docs/known-issues.md); that is reported, not failed.
expect_note_at() {
  local corner="" place="" round
  for round in $(seq 100); do
    corner=$(note_corner || true)
    place=$(x_place "$(x_window class kv2)" || true)
    [ "$corner" = "$1 $2" ] && [ "$place" = "$1 $2" ] && return 0
    [ "$corner" = "$1 $2" ] && [ "$round" -ge 30 ] && break
    sleep 0.3
  done
  [ "$corner" = "$1 $2" ] || fail "$3: the note window stands at '${corner:-nowhere}' instead of $1,$2"
  echo "$3: shown at $1,$2, but XWayland still reports '$place'"
}

# kv2_fixture NAME TOP LEFT: kv2 with note 2 ("便条二") current, and pset.dat.
kv2_fixture() { new_fixture "$1 folder" kv2 note2=便条二 records=0-0200 pset="$2,$3"; }

command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is missing"
start_wayland_session

# ---- 1. kv2 on XWayland ----------------------------------------------------------------
folder=$(kv2_fixture plain 600 1500)
start_in_session kv2_pid "$folder/kv2"
wait_until 90 x_window_shown class kv2 || fail "kv2 showed no window on XWayland within 90 s: $(cat "$e2e_home/weston.log")"
expect_note_at 100 40 "the stored place"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

folder=$(kv2_fixture scaled 1200 3000)
start_in_session kv2_pid QT_SCALE_FACTOR=2 "$folder/kv2"
wait_until 90 x_window_shown class kv2 || fail "kv2 showed no window on XWayland at scale 2 within 90 s"
expect_note_at 400 160 "the stored place at scale 2"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

folder=$(kv2_fixture "read-only" 900 2250)
make_read_only "$folder"
before=$(cd "$folder" && md5sum ./*)
start_in_session kv2_pid "$folder/kv2"
wait_until 90 x_window_shown class kv2 || fail "kv2 showed no window from a read-only folder within 90 s"
expect_note_at 150 60 "the stored place from a read-only folder"
[ "$before" = "$(cd "$folder" && md5sum ./*)" ] || fail "files in the read-only folder changed"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# ---- 2. A platform the user chose ------------------------------------------------------
folder=$(kv2_fixture chosen 600 1500)
start_in_session kv2_pid QT_QPA_PLATFORM=wayland "$folder/kv2"
note_anywhere() { [ -n "$(note_corner 1280 1024)" ]; }
wait_until 90 note_anywhere || fail "kv2 on the Wayland platform showed no window within 90 s"
kv2_on_x=$(x_window class kv2) || fail "the windows on XWayland could not be searched"
[ -z "$kv2_on_x" ] || fail "kv2 ran on XWayland although the user chose Wayland"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# ---- 3. The manager, and the note window it starts, with the processor busy ---------------
# A reminder armed for the start of the coming minute, at least 15 s away (the splash
# takes 3), starts kv2 from the manager.
now=$(date +%s)
due=$(( (now / 60 + 1) * 60 ))
[ $((due - now)) -lt 15 ] && due=$((due + 60))
folder=$(new_fixture "manager folder" all note1=便条二 records=0-0310 pset=1200,3000 \
  remin="00000|$(date -d "@$due" +%-H:%M):00,00000|9:00:00,00000|9:00:00")
start_in_session busy stress-ng --cpu 2 --timeout 240 --temp-path "$e2e_home"
start_in_session manager "$folder/quillary2"
wait_until 90 x_window_shown name "$manager_title_pattern" || fail "the manager showed no main window on XWayland within 90 s"
wait_until 180 x_window_shown class kv2 || fail "the reminder at $(date -d "@$due" +%T) started no note window on XWayland"
expect_note_at 200 80 "the note window the manager started"
kill "$busy" "$manager" 2>/dev/null || true
wait "$manager" 2>/dev/null || true
# The note window the manager started ends with the session, below.

# ---- 4. The kind of window kv2 asks for in a Wayland session -----------------------------
# Weston rewrites a window's states when it maps it; an X server without a window manager
# shows what kv2 asked for.
stop_wayland_session
start_x_server
folder=$(kv2_fixture kind 600 1500)
start_in_session kv2_pid WAYLAND_DISPLAY=wayland-kivora XDG_SESSION_TYPE=wayland "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window in a Wayland session's X server"
kind=$(xprop -id "$window" _NET_WM_WINDOW_TYPE)
[[ "$kind" == *_NET_WM_WINDOW_TYPE_NORMAL* && "$kind" != *UTILITY* ]] || fail "not an ordinary window: $kind"
states=$(xprop -id "$window" _NET_WM_STATE)
[[ "$states" == *_NET_WM_STATE_SKIP_TASKBAR* && "$states" == *_NET_WM_STATE_SKIP_PAGER* ]] \
  || fail "the note window would show in the taskbar: $states"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
stop_x_server

echo "wayland end-to-end: passed"
