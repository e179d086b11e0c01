#!/usr/bin/env bash
# End-to-end: the real kv2 on a virtual X server without a window manager. Drags the
# window by its pin, edits and saves a note, and checks the files on disk; then checks
# that a second start refuses to run and leaves every file as it was. Last, under a
# window manager (openbox), where the window system does the moving: a click, a drag
# and a double-click on the pin.
# Usage: kv2_e2e.sh PROGRAM_FOLDER
set -euo pipefail

program_folder=$1
work=$(mktemp -d)
folder="$work/program folder"   # a blank in the path on purpose
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$program_folder/kv2" "$folder/"

xvfb_pid=""
kv2_pid=""
wm_pid=""
cleanup() {
  [ -n "$kv2_pid" ] && kill "$kv2_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A free display number, and an X server there.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The note window was started for a reminder on note 2; note 1 is the current note.
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=1[remin]=2[dskvr]=1' > "$folder/config.dat"
# "12-14-2026 星期一 8:00:00", "便条二" in code page 936 bytes.
printf '"12-14-2026 \xd0\xc7\xc6\xda\xd2\xbb 8:00:00","\xb1\xe3\xcc\xf5\xb6\xfe",0,"",12,#FALSE#,#FALSE#\r\n' > "$folder/note2.dat"
printf ' 600  1500 \r\n' > "$folder/pset.dat"

wait_for_window() {  # prints the id of the first window whose class is kv2
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --onlyvisible --class kv2 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
window_position() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}
# expect_place WINDOW X Y WHAT: the window stands at X,Y pixels and pset.dat says so in twips.
expect_place() {
  local x y
  read -r x y < <(window_position "$1")
  [ "$x $y" = "$2 $3" ] || fail "$4 left the window at $x,$y instead of $2,$3"
  [ "$(cat "$folder/pset.dat")" = "$(printf ' %d  %d \r\n' $(($3 * 15)) $(($2 * 15)))" ] \
    || fail "after $4 pset.dat holds '$(cat -A "$folder/pset.dat")'"
}
# drag_pin X Y: takes the pin of a window standing at X,Y (the pin's centre is 107,17
# inside it) and moves the pointer 4,2 (past a double-click's stray: the drag starts),
# then 150 to the right and 60 down.
drag_pin() {
  xdotool mousemove $(($1 + 107)) $(($2 + 17)) sleep 0.3 mousedown 1 sleep 0.3
  xdotool mousemove_relative -- 4 2
  sleep 0.1
  for _ in 1 2 3 4 5; do sleep 0.05; xdotool mousemove_relative -- 30 12; done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.8
}

"$folder/kv2" &
kv2_pid=$!
window=$(wait_for_window) || fail "kv2 showed no window"
read -r x y < <(window_position "$window")
[ "$x $y" = "100 40" ] || fail "window at $x,$y instead of the stored 100,40"

# Without a window manager the window follows every pixel the pointer moves.
drag_pin "$x" "$y"
expect_place "$window" 254 102 "the drag"
x=254 y=102

# Double-click the text, type at its end, save with Ctrl+S.
xdotool mousemove $((x + 100)) $((y + 150)) click --repeat 2 --delay 80 1
sleep 0.2
xdotool key ctrl+End
xdotool type --delay 20 " call Li at 3"
xdotool keydown ctrl key s keyup ctrl
sleep 0.5
saved=$(iconv -f GB18030 -t UTF-8 "$folder/note2.dat")
today=$(date +%m-%d-%Y)
case "$saved" in
  "\"$today "*'","便条二 call Li at 3",0,"",12,#FALSE#,#FALSE#'*) ;;
  *) fail "note2.dat holds: $saved" ;;
esac
[ "$(tail -c 27 "$folder/config.dat" | head -c 9)" = "[KVnum]=2" ] || fail "record 4 does not name note 2"
kill -0 "$kv2_pid" || fail "kv2 ended after saving"
wait_for_window >/dev/null || fail "the window did not come back after saving"

# A second start shows its notice, ends, and leaves every file untouched.
before=$(cd "$folder" && md5sum ./*.dat)
"$folder/kv2" &
second=$!
notice=""
for _ in $(seq 50); do
  notice=$(xdotool search --onlyvisible --name '^注意$' 2>/dev/null | head -1 || true)
  [ -n "$notice" ] && break
  sleep 0.1
done
[ -n "$notice" ] || fail "the second start showed no notice"
# Without a window manager the keyboard follows the pointer.
xdotool mousemove --window "$notice" 5 5 sleep 0.2 key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second kv2 is still running"
wait "$second" || fail "the second kv2 ended with an error"
after=$(cd "$folder" && md5sum ./*.dat)
[ "$before" = "$after" ] || fail "the second start changed files"
kill -0 "$kv2_pid" || fail "the first kv2 ended"

# Under a window manager.
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
kv2_pid=""
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
printf ' 1500  1500 \r\n' > "$folder/pset.dat"
"$folder/kv2" &
kv2_pid=$!
window=$(wait_for_window) || fail "kv2 showed no window under the window manager"
sleep 0.5
read -r x y < <(window_position "$window")
[ "$x $y" = "100 100" ] || fail "under the window manager the window stands at $x,$y"

xdotool mousemove $((x + 107)) $((y + 17)) sleep 0.3 click 1
sleep 0.5
[ "$(cat "$folder/pset.dat")" = "$(printf ' 1500  1500 \r\n')" ] \
  || fail "a click on the pin stored '$(cat -A "$folder/pset.dat")'"

# The window manager moves the window by as much as the pointer moves once the drag
# has started, so the first 4,2 stay between pin and pointer.
drag_pin "$x" "$y"
expect_place "$window" 250 160 "the window manager's move"

xdotool mousemove $((250 + 107)) $((160 + 17)) sleep 0.3 click --repeat 2 --delay 100 1
sleep 0.8
expect_place "$window" 525 39 "a double-click on the pin"

echo "kv2 end-to-end: 1 passed, 0 failed"
