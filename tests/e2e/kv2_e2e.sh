#!/usr/bin/env bash
# End-to-end: the real kv2 as an unprivileged user on virtual X servers.
#  1. No window manager: the stored place, the opacity under a resting pointer, a drag by
#     the pin, an edit saved with Ctrl+S, and a second start that refuses to run.
#  2. Scale factor 2: the place survives a right press, a click and a drag on the pin;
#     the reset place is kept wholly on the screen. A first start from a fresh folder
#     shows note 1 wholly on the screen, and Ctrl+S saves the words typed into note.dat.
#  3. A read-only program folder: the note is still shown; a save says it failed; where
#     the note file itself may be written, at scale 2, the save goes into it whole. A
#     pset.dat the user may not read is not written over: a press on the pin says so.
#  A killed save's leftover temporary is gone after the next save (1).
#  4. Under a window manager (openbox) at Xft.dpi 144: a click, a drag and a double-click
#     on the pin; a notice stands on the note window; Alt+F4 ends kv2 and frees the single-instance lock; so does the end of
#     the X session.
# Usage: kv2_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1

# kv2_fixture NAME TOP LEFT: kv2 with note 2 ("便条二") and pset.dat; the note window was
# started for a reminder on note 2, note 1 is the current note.
kv2_fixture() { new_fixture "$1 folder" kv2 note2=便条二 records=0-0121 pset="$2,$3"; }

# at_place WINDOW FACTOR X Y: the window stands at X,Y device pixels and pset.dat holds
# that place in twips (15 a logical pixel, a logical pixel being FACTOR device pixels).
at_place() {
  local x y top left
  read -r x y < <(window_position "$1")
  left=$(awk -v d="$3" -v f="$2" 'BEGIN { printf "%d", int(d / f + 0.5) * 15 }')
  top=$(awk -v d="$4" -v f="$2" 'BEGIN { printf "%d", int(d / f + 0.5) * 15 }')
  [ "$x $y" = "$3 $4" ] && [ "$(cat "$folder/pset.dat")" = "$(printf ' %d  %d \r\n' "$top" "$left")" ]
}

# expect_place WINDOW FACTOR X Y WHAT: waits until the window is at its place (at_place);
# a place that stays wrong fails the test.
expect_place() {
  wait_until 15 at_place "$1" "$2" "$3" "$4" && return 0
  local x y
  read -r x y < <(window_position "$1")
  fail "$5 left the window at $x,$y (instead of $3,$4) and pset.dat at '$(cat -A "$folder/pset.dat")'"
}

# still_at_place WINDOW FACTOR X Y WHAT: the window has not moved away. Nothing shows when
# a move that should not happen is done, so the window is asked after a round trip
# through the X server, then once more a moment later.
still_at_place() {
  xdotool sync >/dev/null 2>&1 || true
  sleep 0.5
  at_place "$1" "$2" "$3" "$4" || fail "$5 moved the window"
}

# drag_pin PINX PINY: presses on the pin at PINX,PINY (device pixels) and moves the pointer
# 8,4 (past a double-click's stray at every scale: the drag starts), then 150 to the
# right and 60 down.
drag_pin() {
  xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.3
  xdotool mousemove_relative -- 8 4
  sleep 0.1
  local _
  for _ in 1 2 3 4 5; do sleep 0.05; xdotool mousemove_relative -- 30 12; done
  sleep 0.2
  xdotool mouseup 1
}

# window_at WINDOW X Y: the window stands at X,Y device pixels.
window_at() { [ "$(window_position "$1")" = "$2 $3" ]; }
# at_reset_place WINDOW X Y: at X,Y, with the reset place stored.
at_reset_place() { window_at "$1" "$2" "$3" && [ "$(cat "$folder/pset.dat")" = "$(printf ' 585  7875 \r\n')" ]; }

opacity() { xprop -id "$1" _NET_WM_WINDOW_OPACITY 2>/dev/null || true; }
opaque() { [[ "$(opacity "$1")" == *"= 4294967295" ]]; }
note2_saved_as() { iconv -f GB18030 -t UTF-8 "$folder/note2.dat" 2>/dev/null | grep -qF "$1"; }

# ---- 1. No window manager ---------------------------------------------------------
start_x_server
folder=$(kv2_fixture plain 600 1500)
# What a save killed before its rename leaves beside the note; the next save removes it.
cp "$folder/note2.dat" "$folder/.note2.dat.Kil1ed"
chmod 600 "$folder/.note2.dat.Kil1ed"
give_to_user "$folder/.note2.dat.Kil1ed"
start_program kv2_pid "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window"
read -r x y < <(window_position "$window")
[ "$x $y" = "100 40" ] || fail "window at $x,$y instead of the stored 100,40"

# Alpha 120 until the pointer comes to rest on the text; then opaque without any further
# event reaching the window.
[[ "$(opacity "$window")" == *"= 2021161080" ]] || fail "not translucent at start: $(opacity "$window")"
xdotool mousemove $((x + 100)) $((y + 150))
wait_until 15 opaque "$window" || fail "still translucent under a resting pointer: $(opacity "$window")"

# Without a window manager the window follows every pixel the pointer moves.
drag_pin $((x + 107)) $((y + 17))
expect_place "$window" 1 258 104 "the drag"
x=258 y=104

# Double-click the text, type at its end, save with Ctrl+S.
xdotool mousemove $((x + 100)) $((y + 150)) click --repeat 2 --delay 80 1
xdotool key ctrl+End
xdotool type --delay 20 " call Li at 3"
xdotool keydown ctrl key s keyup ctrl
wait_until 15 note2_saved_as "call Li at 3" || fail "note2.dat was not saved"
saved=$(iconv -f GB18030 -t UTF-8 "$folder/note2.dat")
today=$(date +%m-%d-%Y)
case "$saved" in
  "\"$today "*'","便条二 call Li at 3",0,"",12,#FALSE#,#FALSE#'*) ;;
  *) fail "note2.dat holds: $saved" ;;
esac
# Record 4 is written after the note file.
wait_until 15 record_is "$folder" 4 "[KVnum]=2" || fail "record 4 does not name note 2: $(record "$folder" 4)"
leftovers=$(cd "$folder" && ls -A | grep '^\.' || true)
[ -z "$leftovers" ] || fail "temporary files are left after saving: $leftovers"
kill -0 "$kv2_pid" || fail "kv2 ended after saving"
find_window class kv2 >/dev/null || fail "the window did not come back after saving"

# A second start shows its notice, ends, and leaves every file untouched.
before=$(cd "$folder" && md5sum ./*.dat)
start_program second "$folder/kv2"
notice=$(find_notice) || fail "the second start showed no notice"
# Without a window manager the keyboard follows the pointer.
xdotool mousemove --window "$notice" 5 5 sleep 0.2 key Return
process_ends "$second" 5 || fail "the second kv2 is still running"
wait "$second" || fail "the second kv2 ended with an error"
[ "$before" = "$(cd "$folder" && md5sum ./*.dat)" ] || fail "the second start changed files"
kill -0 "$kv2_pid" || fail "the first kv2 ended"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# ---- 2. Scale factor 2 ------------------------------------------------------------
folder=$(kv2_fixture scaled 600 1500)
start_program kv2_pid QT_SCALE_FACTOR=2 "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window at scale 2"
expect_place "$window" 2 200 80 "opening at scale 2"
xdotool mousemove $((200 + 214)) $((80 + 34)) sleep 0.3 click 3
still_at_place "$window" 2 200 80 "a right press on the pin at scale 2"
xdotool click 1
still_at_place "$window" 2 200 80 "a click on the pin at scale 2"
drag_pin $((200 + 214)) $((80 + 34))
expect_place "$window" 2 358 144 "a drag at scale 2"
xdotool mousemove $((358 + 214)) $((144 + 34)) sleep 0.3 click --repeat 2 --delay 100 1
# The reset place (525,39 logical) would leave 帮助 and 关闭 past the right edge: the
# window stands wholly on the screen, and the reset place is what is stored.
wait_until 15 at_reset_place "$window" 854 78 || fail "a double-click on the pin at scale 2 left the window at $(window_position "$window") and pset.dat at '$(cat -A "$folder/pset.dat")'"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# A first start at scale 2 from a fresh folder (no config.dat, no note, no pset.dat):
# note 1 is shown wholly on the screen, words typed and saved with Ctrl+S go into
# note.dat, and 关闭 can be clicked. Ctrl+S as a quick typist presses it: Ctrl let go a
# moment before S.
folder=$(new_fixture "first start" kv2)
start_program kv2_pid QT_SCALE_FACTOR=2 "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window at its first start"
wait_until 15 window_at "$window" 854 78 || fail "the first start shows the window at $(window_position "$window"), not wholly on the screen"
xdotool mousemove $((854 + 200)) $((78 + 300)) click --repeat 2 --delay 80 1
xdotool type --delay 20 "first words"
xdotool keydown ctrl keydown s keyup ctrl keyup s
note_file_holds() { iconv -f GB18030 -t UTF-8 "$folder/$1" 2>/dev/null | grep -qF "$2"; }
wait_until 15 note_file_holds note.dat '"first words"' || fail "the first words were not saved into note.dat: $(ls -A "$folder"; no_notice || notice_text "$(notice_window)")"
record_is "$folder" 4 "[KVnum]=1" || fail "the first save did not make note 1 the current note"
[ ! -e "$folder/pset.dat" ] || fail "starting wrote pset.dat"
window=$(find_window class kv2) || fail "the window did not come back after the first save"
xdotool mousemove $((854 + 2 * 184 + 12)) $((78 + 2 * 8 + 8)) sleep 0.3 click 1  # 关闭
process_ends "$kv2_pid" 15 || fail "关闭 at the window's right edge could not be clicked"

# ---- 3. A read-only program folder --------------------------------------------------
folder=$(kv2_fixture "read-only" 600 1500)
rm "$folder/config.dat"
write_fixture "$folder" records=0-02--
make_read_only "$folder"
before=$(cd "$folder" && md5sum ./*)
start_program kv2_pid "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window from a read-only folder"
xdotool mousemove 200 190 click --repeat 2 --delay 80 1
xdotool type --delay 20 "x"
xdotool keydown ctrl key s keyup ctrl
# Only a note that was shown (note 2, from record 4) is saved, so the notice proves both.
notice=$(find_notice) || fail "a failed save in a read-only folder said nothing"
xdotool mousemove --window "$notice" 5 5 sleep 0.2 key Return
wait_until 15 no_notice || fail "the notice stayed"
[ "$before" = "$(cd "$folder" && md5sum ./*)" ] || fail "files in the read-only folder changed"
kill -0 "$kv2_pid" || fail "kv2 ended after a failed save"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# A read-only folder whose note file may be written, at scale 2: the save goes into the
# note file itself, whole, and nothing else changes.
folder=$(kv2_fixture "read-only with a writable note" 600 1500)
rm "$folder/config.dat"
write_fixture "$folder" note2="$(head -c 3000 /dev/zero | tr '\0' a)" records=0-02--
make_read_only "$folder"
give_to_user "$folder/note2.dat" "$folder/config.dat"
chmod u+w "$folder/note2.dat" "$folder/config.dat"
before=$(cd "$folder" && ls -A && md5sum ./kv2 ./pset.dat ./config.dat)
# Characters without a key are given keys before kv2 starts: xdotool would bind each to a
# spare key only while typing it, and a program that reads the keyboard map late sees
# the key bound to the next character or to nothing.
xmodmap -e "keycode 230 = UE78D" -e "keycode 248 = UFE10"
start_program kv2_pid QT_SCALE_FACTOR=2 "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window from a read-only folder at scale 2"
xdotool mousemove 400 380 click --repeat 2 --delay 80 1
sleep 0.2
xdotool key ctrl+a
# Two characters the C library's converter gets wrong: one it refuses, one it would give
# the first one's code; each keeps its own bytes.
xdotool type --delay 20 "short"$'\uE78D\uFE10'
xdotool keydown ctrl key s keyup ctrl
saved_in_place() {
  [[ "$(cat "$folder/note2.dat")" == '"'*'","short'$'\xA6\xD9\x84\x31\x82\x36''",0,"",12,#FALSE#,#FALSE#'$'\r' ]]
}
wait_until 10 saved_in_place || fail "a save in place left note2.dat holding: $(cat -A "$folder/note2.dat" | head -c 300)"
[ "$(wc -l < "$folder/note2.dat")" = 1 ] || fail "the saved note is followed by the old one's end"
no_notice || fail "a save in place said it failed"
[ "$before" = "$(cd "$folder" && ls -A && md5sum ./kv2 ./pset.dat ./config.dat)" ] || fail "a save in place changed other files"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true

# A pset.dat the user may not read, at scale 2: a press on the pin tells the user and
# leaves the stored place as it was.
folder=$(kv2_fixture "unreadable place" 600 1500)
chmod 000 "$folder/pset.dat"
start_program kv2_pid QT_SCALE_FACTOR=2 "$folder/kv2"
window=$(find_window class kv2) || fail "kv2 showed no window with an unreadable pset.dat"
read -r x y < <(window_position "$window")
xdotool mousemove $((x + 214)) $((y + 34)) sleep 0.3 click 3
find_notice >/dev/null || fail "a place that could not be read was written over without a word"
kill "$kv2_pid"; wait "$kv2_pid" 2>/dev/null || true
chmod 600 "$folder/pset.dat"
[ "$(cat "$folder/pset.dat")" = "$(printf ' 600  1500 \r\n')" ] || fail "an unreadable pset.dat was written over"
stop_x_server

# ---- 4. A window manager at Xft.dpi 144 (scale 1.5) ---------------------------------
start_x_server
echo "Xft.dpi: 144" | xrdb -merge
start_window_manager
folder=$(kv2_fixture managed 1500 1500)
start_program kv2_pid "$folder/kv2" > "$e2e_work/kv2.out" 2>&1
window=$(find_window class kv2) \
  || fail "kv2 showed no window under the window manager; $(window_wait_report kv2 "$e2e_work/kv2.out")"
expect_place "$window" 1.5 150 150 "opening at Xft.dpi 144"
# The notice of a help file that is missing stands in the middle of the note window,
# before anything has moved it: where Qt may still take the window to stand at 0,0.
x=150 y=150
xdotool mousemove $((x + 222 + 18)) $((y + 12 + 8)) sleep 0.3 click 1  # 帮助
notice=$(find_notice) || fail "帮助 without a help file said nothing"
notice_centred_on_note() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$notice")"
  local dx=$((X + WIDTH / 2 - x - 160)) dy=$((Y + HEIGHT / 2 - y - 193))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 60 ]
}
wait_until 5 notice_centred_on_note \
  || fail "the notice stands at $(window_position "$notice"), away from the note window at $x,$y"
dismiss_notice "$notice" || fail "the notice stayed"

pin_x=$((150 + 160)) pin_y=$((150 + 25))

xdotool mousemove "$pin_x" "$pin_y" sleep 0.3 click 1
still_at_place "$window" 1.5 150 150 "a click on the pin"

# The window manager moves the window by as much as the pointer moves once the drag
# has started, so the first 8,4 stay between pin and pointer.
drag_pin "$pin_x" "$pin_y"
expect_place "$window" 1.5 300 210 "the window manager's move"

xdotool mousemove $((300 + 160)) $((210 + 25)) sleep 0.3 click --repeat 2 --delay 100 1
reset_place() {
  read -r x y < <(window_position "$window")
  [ "$(cat "$folder/pset.dat")" = "$(printf ' 585  7875 \r\n')" ] && { [ "$x $y" = "788 59" ] || [ "$x $y" = "787 58" ]; }
}
wait_until 15 reset_place || fail "a double-click left the window at $x,$y and stored '$(cat -A "$folder/pset.dat")'"

# Alt+F4 closes the note window like "关闭": the process ends and the next start runs.
# The window manager closes the window it has made active: Alt+F4 waits for that.
xdotool mousemove $((x + 100)) $((y + 150)) click 1
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
wait_until 30 window_active || fail "a click left $(xdotool getactivewindow 2>&1) active instead of the note window"
xdotool key alt+F4
process_ends "$kv2_pid" 30 || fail "Alt+F4 left kv2 running (active: $(xdotool getactivewindow 2>&1))"
start_program kv2_pid "$folder/kv2"
find_window class kv2 >/dev/null || fail "kv2 did not start again after Alt+F4"
no_notice || fail "the lock outlived Alt+F4"

# The end of the X session ends the note window too.
stop_x_server
process_ends "$kv2_pid" 30 || fail "kv2 outlived its X session"

echo "kv2 end-to-end: passed"
