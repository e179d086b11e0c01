#!/usr/bin/env bash
# End-to-end: the note window stands wholly on the screen whatever place is stored, and
# pset.dat is never rewritten by starting. A stored place on no screen shows at the reset
# place, and comes back once the screen is large enough again; one partly on the screen
# is moved the least that brings it wholly on.
#  1. A read-only program folder, an 800x600 screen: the stored place is beyond it.
#  2. The same pset.dat on a 1280x1024 screen: the note stands at its stored place.
#  3. A place partly past the right edge shows wholly on the screen.
#  4. A place beyond any screen (3.0e38) shows at the reset place, and a press on the pin
#     that moves nothing keeps it stored.
#  5. Scale factor 2: the reset place on a 1280x1024 screen is moved left so 帮助 and
#     关闭 are on it; a large screen shows the stored place.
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
  pset=$(md5sum < "$folder/pset.dat" 2>/dev/null || echo none)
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
  [ -n "${keep_running:-}" ] && return 0
  kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
  [ "$(md5sum < "$folder/pset.dat" 2>/dev/null || echo none)" = "$pset" ] \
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

# ---- 3. Partly off the screen: moved wholly onto it ---------------------------------
# 1200,40: 80 of 213 pixels on the screen; shown at 1280 - 213.
folder=$(new_fixture "partly folder" kv2 pset=600,18000)
shows_at "$folder" 1067 40 "partly past the right edge"

# ---- 4. Beyond any screen -------------------------------------------------------------
folder=$(new_fixture "huge folder" kv2)
printf ' 3.0e38  -3.0e38 \r\n' > "$folder/pset.dat"
give_to_user "$folder/pset.dat"
keep_running=1 shows_at "$folder" 525 39 "a place of 3.0e38, -3.0e38"
# A right press on the pin moves nothing: it rewrites the stored place, not 0 0 nor
# where the window shows.
original=$(md5sum < "$folder/pset.dat")
xdotool mousemove $((525 + 107)) $((39 + 17)) sleep 0.3 click 3
wait_until 15 file_changed_from "$folder/pset.dat" "$original" || fail "a right press on the pin wrote nothing"
huge_place_kept() { awk '{ exit !($1 > 1e38 && $2 < -1e38) }' "$folder/pset.dat"; }
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
huge_place_kept || fail "a press on the pin stored '$(cat -A "$folder/pset.dat")'"
stop_x_server

# ---- 5. Scale 2: 1000,40 logical pixels are 2000,80 device pixels -----------------
# On 1280x1024 (640x512 logical) that is on no screen: the reset place, 525,39 logical,
# would leave the window's right 98 logical pixels (帮助 and 关闭) off the screen; it shows
# at 640 - 213 = 427 logical, 854 device pixels. So does a first start without pset.dat.
folder=$(new_fixture "scaled folder" kv2 pset=$stored)
fresh=$(new_fixture "fresh folder" kv2)
start_x_server
shows_at "$folder" 854 78 "at scale 2 on a 1280x1024 screen" QT_SCALE_FACTOR=2
shows_at "$fresh" 854 78 "the reset place at scale 2 on a 1280x1024 screen" QT_SCALE_FACTOR=2
stop_x_server
start_x_server -screen 0 2560x1440x24
shows_at "$folder" 2000 80 "at scale 2 on a 2560x1440 screen" QT_SCALE_FACTOR=2
stop_x_server
echo "note placement: all passed"
