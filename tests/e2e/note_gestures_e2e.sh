#!/usr/bin/env bash
# End-to-end: the note window's keys and gestures as its help tells them, with the real
# kv2 as an unprivileged user on a virtual X server, at scale 1 and 2, and at scale 2
# from a read-only program folder.
#  - A click on "3" shows note 3, and switching writes no file.
#  - Esc ends editing without saving: the typed words stay on screen, further keys type
#    nothing, every file keeps its bytes, and showing the note again brings back its
#    saved text.
#  - Switching while editing drops the unsaved words; the note now shown is still being
#    edited, and Ctrl+S saves into it (from the read-only folder: a notice, no file
#    changed).
#  - "帮助" where no program can show the compiled help (the PATH holds only an xdg-open
#    that fails as it does there, and an xdg-mime that names no application for it) says
#    so in a notice naming the viewer to install, instead of opening nothing.
# What the window shows is read through the clipboard (select all, copy).
# Usage: note_gestures_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1

sums() { (cd "$folder" && md5sum ./*.dat); }
# number N: clicks the note number N (1, 2 or 3) at the window's bottom left.
number() { xdotool mousemove $((x + (13 + 20 * ($1 - 1)) * factor)) $((y + 246 * factor)) sleep 0.2 click 1; }
edit() { xdotool mousemove "$text_x" "$text_y" click --repeat 2 --delay 80 1 sleep 0.3 key ctrl+End; }
expect_shown() { shows "$text_x" "$text_y" "$1" || fail "$row: $2 shows '$(clipboard)' instead of '$1'"; }

# scale  folder
rows=("1 writable" "2 writable" "2 read-only")
no_viewers="$e2e_work/no viewers"
mkdir -p "$no_viewers"
printf '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' > "$no_viewers/xdg-open"
printf '#!/bin/sh\nexit 0\n' > "$no_viewers/xdg-mime"
chmod 755 "$no_viewers/xdg-open" "$no_viewers/xdg-mime"
start_x_server
for row in "${rows[@]}"; do
  read -r factor kind <<<"$row"
  # kv2 and its help with three notes in one colour; record 4 names note 1.
  folder=$(new_fixture "$kind x$factor folder" "kv2 kvhelp.chm" look=8454143,,12,0,0 note1="便条 one" note2="便条 two" note3="便条 three" \
    records=0-0100 pset=600,1500)
  [ "$kind" = read-only ] && make_read_only "$folder"
  start_program kv2 QT_SCALE_FACTOR="$factor" PATH="$no_viewers" "$folder/kv2"
  window=$(find_window class kv2) || fail "$row: kv2 showed no window"
  read -r x y < <(window_position "$window")
  text_x=$((x + 100 * factor)) text_y=$((y + 150 * factor))
  expect_shown "便条 one" "the start"
  before=$(sums)

  number 3
  expect_shown "便条 three" "a click on 3"

  # Esc: out of editing, the words typed stay on screen unsaved; the z types nothing.
  edit
  xdotool type --delay 30 " typed"
  xdotool key Escape type --delay 30 "z"
  expect_shown "便条 three typed" "Esc"
  [ "$(sums)" = "$before" ] || fail "$row: switching or Esc changed a file"
  number 1
  expect_shown "便条 one" "a click on 1"
  number 3
  expect_shown "便条 three" "note 3 shown again after Esc"

  # Switching while editing: the words typed into note 3 are dropped, note 2 is edited.
  edit
  xdotool type --delay 30 " lost"
  number 2
  expect_shown "便条 two" "a click on 2 while editing"
  xdotool key ctrl+End type --delay 30 " kept"
  [ "$(sums)" = "$before" ] || fail "$row: switching while editing changed a file"
  note2_before=$(md5sum < "$folder/note2.dat")
  xdotool keydown ctrl key s keyup ctrl
  if [ "$kind" = read-only ]; then
    wait_until 20 notice_shown || fail "$row: a failed save said nothing"
    xdotool mousemove --window "$(notice_window)" 5 5 sleep 0.2 key Return
    [ "$(sums)" = "$before" ] || fail "$row: a failed save changed a file"
  else
    wait_until 20 file_changed_from "$folder/note2.dat" "$note2_before" || fail "$row: Ctrl+S saved nothing"
    saved=$(iconv -f GB18030 -t UTF-8 "$folder/note2.dat")
    [[ "$saved" == *'","便条 two kept",8454143,'* ]] || fail "$row: note2.dat holds '$saved'"
    for kept in note.dat note3.dat; do
      [ "$(grep "/$kept\$" <<<"$(sums)")" = "$(grep "/$kept\$" <<<"$before")" ] \
        || fail "$row: the save changed $kept"
    done
    record_is "$folder" 4 "[KVnum]=2" || fail "$row: record 4 does not name note 2"
  fi

  # 帮助 (in twips 2220,120, 375x195) with no viewer for the help.
  xdotool mousemove $((x + 160 * factor)) $((y + 14 * factor)) sleep 0.2 click 1
  notice=$(find_notice) || fail "$row: 帮助 without a viewer said nothing"
  told=$(notice_text "$notice")
  [[ "$told" == *kvhelp.chm*xchm* ]] || fail "$row: 帮助 without a viewer told: $told"
  dismiss_notice "$notice" || fail "$row: the notice of 帮助 stayed"
  kill "$kv2"; wait "$kv2" 2>/dev/null || true
done
stop_x_server
echo "note gestures end-to-end: passed"
