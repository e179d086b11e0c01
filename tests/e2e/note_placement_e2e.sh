#!/usr/bin/env bash
# End-to-end: a note window whose stored place is on no screen shows at the reset place,
# and comes back to the stored place once the screen is large enough again; pset.dat is
# never rewritten by starting. A place partly on the screen is kept as stored.
#  1. A read-only program folder, an 800x600 screen: the stored place is beyond it.
#  2. The same pset.dat on a 1280x1024 screen: the note stands at its stored place.
#  3. A place partly past the right edge is kept, not pulled onto the screen.
#  4. Scale factor 2: the same with a small and a large screen.
# Usage: note_placement_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1

# The stored place: 40 pixels from the top, 1000 from the left (at 15 twips a pixel).
stored=600,15000

at() {
  local x y
  read -r x y < <(window_position "$1")
  [ "$x $y" = "$2 $3" ]
}

# shows_at FOLDER X Y WHAT [VAR=VALUE...]: starts kv2 from FOLDER, waits until its
# window stands at X,Y device pixels, checks that pset.dat still holds its bytes, ends kv2.
shows_at() {
  local folder=$1 x=$2 y=$3 what=$4 pset
  shift 4
  pset=$(md5sum < "$folder/pset.dat")
  start_program kv2_pid "$@" "$folder/kv2"
  local window
  window=$(find_window class kv2) || fail "$what: kv2 showed no window"
  if ! wait_until 15 at "$window" "$x" "$y"; then
    read -r wx wy < <(window_position "$window")
    fail "$what: the window stands at $wx,$wy instead of $x,$y"
  fi
  # Nothing more happens once shown: the place holds after a round trip to the server.
  xdotool sync >/dev/null 2>&1 || true
  at "$window" "$x" "$y" || fail "$what: the window moved away from $x,$y"
  kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
  [ "$(md5sum < "$folder/pset.dat")" = "$pset" ] \
    || fail "$what: pset.dat now holds '$(cat -A "$folder/pset.dat")'"
}

# ---- 1. and 2. Scale 1: a small screen, then a large one --------------------------
folder=$(new_fixture "read-only folder" kv2 pset=$stored)
make_read_only "$folder"
start_x_server -screen 0 800x600x24
shows_at "$folder" 525 39 "on an 800x600 screen"
stop_x_server

start_x_server
shows_at "$folder" 1000 40 "on a 1280x1024 screen"

# ---- 3. Partly off the screen stays where it was stored ---------------------------
# 1200,40: 80 of 213 pixels on the screen
folder=$(new_fixture "partly folder" kv2 pset=600,18000)
shows_at "$folder" 1200 40 "partly past the right edge"
stop_x_server

# ---- 4. Scale 2: 1000,40 logical pixels are 2000,80 device pixels -----------------
folder=$(new_fixture "scaled folder" kv2 pset=$stored)
start_x_server
shows_at "$folder" 1050 78 "at scale 2 on a 1280x1024 screen" QT_SCALE_FACTOR=2
stop_x_server
start_x_server -screen 0 2560x1440x24
shows_at "$folder" 2000 80 "at scale 2 on a 2560x1440 screen" QT_SCALE_FACTOR=2
stop_x_server
echo "note placement: all passed"
