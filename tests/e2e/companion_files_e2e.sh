#!/usr/bin/env bash
# End-to-end: every companion file missing, empty, cut short or unreadable, and the
# program folder unwritable, against the start and the save of both real programs, as an
# unprivileged user on a virtual X server with a notification area (some rows at scale 2).
# Each row starts one program on a fixture with one fault, reads the note it shows through
# the clipboard, appends to it and saves. Whatever the fault:
#  - the program starts, shows its window and does not crash;
#  - the note it shows is the current note's text (note 1's where no note is named), or
#    empty where that note could not be read;
#  - the save either lands (the shown note's file holds the shown text plus the addition
#    and keeps its mode, or has mode 600 where it is new; every other note file keeps its
#    bytes) or says so in a "注意" box (nothing changed);
#  - the expected outcome of the row holds: "saved" (a notice may follow, as where record
#    4 cannot be written), or "notice" (a failed save reported; also where the note's file
#    exists but cannot be read, which a save must not write over). A save that does
#    nothing and says nothing always fails.
# A "huge" file (the right first line, then sparse to 1 GiB) is told of at the start in a
# notice naming it, read no further than its bound (the program reads less than 64 MiB
# in all, through a right press on the note window's pin) and left as it was. A note
# "planted" by another user, in a folder everyone may write (1777), as a link to a file of
# the test user's, is shown but its save refused, and the file it names kept.
# Usage: companion_files_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

# program  file  fault  scale  expected save
rows=(
  "kv2       config.dat  missing    1 saved"
  "kv2       config.dat  empty      1 saved"
  "kv2       config.dat  truncated  1 saved"
  "kv2       config.dat  unreadable 2 saved"
  "kv2       note2.dat   missing    1 saved"
  "kv2       note2.dat   empty      1 saved"
  "kv2       note2.dat   truncated  2 saved"
  "kv2       note2.dat   unreadable 1 notice"
  "kv2       pset.dat    missing    1 saved"
  "kv2       pset.dat    empty      1 saved"
  "kv2       pset.dat    truncated  1 saved"
  "kv2       pset.dat    unreadable 1 saved"
  "kv2       pset.dat    huge       2 saved"
  "kv2       kvhelp.chm  missing    1 saved"
  "kv2       folder      unwritable 2 notice"
  "kv2       note2.dat   planted    1 notice"
  "quillary2 config.dat  missing    1 saved"
  "quillary2 config.dat  empty      1 saved"
  "quillary2 config.dat  truncated  1 saved"
  "quillary2 config.dat  unreadable 1 saved"
  "quillary2 note2.dat   missing    1 saved"
  "quillary2 note2.dat   empty      2 saved"
  "quillary2 note2.dat   truncated  1 saved"
  "quillary2 note2.dat   unreadable 1 notice"
  "quillary2 pset.dat    unreadable 1 saved"
  "quillary2 remin.ini   missing    1 saved"
  "quillary2 remin.ini   empty      1 saved"
  "quillary2 remin.ini   truncated  1 saved"
  "quillary2 remin.ini   unreadable 2 saved"
  "quillary2 remin.ini   huge       1 saved"
  "quillary2 doorbell.wav missing   1 saved"
  "quillary2 kvhelp.chm  missing    1 saved"
  "quillary2 readme.txt  empty      1 saved"
  "quillary2 folder      unwritable 1 notice"
)
[ -n "${ROWS:-}" ] && mapfile -t rows < <(printf '%s\n' "${rows[@]}" | grep -E "$ROWS")

texts=("" "便条一的字" "便条二的字" "便条三的字")
note_names=("" note.dat note2.dat note3.dat)

# Record 5 arms a reminder on note 2, so the manager reads remin.ini at its start.
companion_fixture() {
  new_fixture "$1 folder" all note1="${texts[1]}" note2="${texts[2]}" note3="${texts[3]}" records=0-0220 \
    remin="00000|9:00:00,00000|9:00:00,00000|9:00:00" pset=600,1500
}

# spoil FOLDER FILE FAULT
spoil() {
  local path="$1/$2"
  case "$3" in
    missing) rm -f "$path" ;;
    empty) : > "$path" ;;
    truncated) head -c $(($(stat -c %s "$path") / 2)) "$path" > "$path.cut"; mv "$path.cut" "$path"; give_to_user "$path" ;;
    unreadable) chown 0:0 "$path"; chmod 600 "$path" ;;
    unwritable) make_read_only "$1" ;;
    huge) truncate -s 1G "$path" ;;
    planted) plant_link "$1" "$2" ;;
  esac
}

# plant_link FOLDER FILE: FOLDER becomes writable by everyone (1777), and FILE in it a
# symbolic link that another user made to the test user's own copy of it. As root that
# user is one of its own (uid 65533); otherwise only the folder stands for the danger.
planted_target="$e2e_home/kept.dat"
plant_link() {
  mv "$1/$2" "$planted_target"
  give_to_user "$planted_target"
  chmod 1777 "$1"
  local planter=()
  [ "$(id -u)" -eq 0 ] && planter=(setpriv --reuid=65533 --regid=65533 --clear-groups)
  "${planter[@]}" ln -s "$planted_target" "$1/$2"
}

# Bytes a process has read so far (through read(2) and its kin).
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io"; }
# file_state FILE: its size, change time and first 4 KiB, where a file can be kept whole.
file_state() { stat -c '%s %Y %Z' "$1"; head -c 4096 "$1" | md5sum; }

# expect_damage_notice WHAT FILE: a notice naming FILE comes at the start; it is dismissed.
expect_damage_notice() {
  local notice text
  notice=$(find_notice) || fail "$1: no notice named the damaged $2"
  text=$(notice_text "$notice")
  [[ "$text" == *"$2"*"大于"*"KB"* ]] || fail "$1: the notice said: $text"
  dismiss_notice "$notice" || fail "$1: the notice of the damaged $2 stayed"
}

# The copy ends in a mark typed after the text, so an empty note copies something too.
copied() { [[ "$(clipboard)" == *"$copy_mark" ]]; }
copy_mark="@"
program_window() {
  if [ "$1" = kv2 ]; then search_windows --onlyvisible --class kv2 | head -n1
  else main_window; fi
}
program_window_shown() { [ -n "$(program_window "$1")" ]; }
# file_sums FOLDER: one line per note file, its checksum or "none" when it cannot be read.
file_sums() {
  local name
  for name in note.dat note2.dat note3.dat; do
    if [ -e "$1/$name" ]; then echo "$name $(md5sum < "$1/$name" 2>/dev/null || echo unreadable)"
    else echo "$name none"; fi
  done
}

# The text box of each program, from its window's corner, in logical pixels.
declare -A text_x=([kv2]=100 [quillary2]=230) text_y=([kv2]=150 [quillary2]=90)

if [ "$(id -u)" -ne 0 ]; then
  echo "unreadable rows need root to hand a file to another user; skipped"
  mapfile -t rows < <(printf '%s\n' "${rows[@]}" | grep -v unreadable)
fi

start_x_server
start_tray_host

row_number=0
for row in "${rows[@]}"; do
  read -r program file fault factor expected <<< "$row"
  what="$program with $file $fault (x$factor)"
  row_number=$((row_number + 1))
  folder=$(companion_fixture "row $row_number")
  spoil "$folder" "$file" "$fault"
  before=$(file_sums "$folder")
  [ "$fault" = huge ] && huge_before=$(file_state "$folder/$file")
  # The mode the saved note is to have: the one it has, or the user's alone for a new one.
  note_mode=$(stat -c %a "$folder/note2.dat" 2>/dev/null || echo 600)

  start_program program_pid QT_SCALE_FACTOR="$factor" "$folder/$program"
  wait_until 60 program_window_shown "$program" || {
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; fail "$what: ended with status $? before showing a window"; }
    fail "$what: showed no window"
  }
  window=$(program_window "$program")
  read -r x y < <(window_position "$window")
  tx=$((x + ${text_x[$program]} * factor)) ty=$((y + ${text_y[$program]} * factor))
  if [ "$fault" = huge ]; then
    expect_damage_notice "$what" "$file"
    # A press on the pin stores the window's place (here refused, silently: told once).
    [ "$program" = kv2 ] && xdotool mousemove $((x + 107 * factor)) $((y + 17 * factor)) sleep 0.3 click 3 sleep 0.5
    read_so_far=$(bytes_read "$program_pid")
    [ "$read_so_far" -lt $((64 << 20)) ] || fail "$what: read $read_so_far bytes"
  fi

  # The note it shows, with the mark typed after it (a note window takes typing once
  # double-clicked), copied and the mark taken away again.
  printf 'none' | xclip -selection clipboard
  if [ "$program" = kv2 ]; then xdotool mousemove "$tx" "$ty" sleep 0.2 click --repeat 2 --delay 80 1
  else xdotool mousemove "$tx" "$ty" sleep 0.2 click 1; fi
  xdotool sleep 0.2 key ctrl+End type "$copy_mark"
  xdotool key ctrl+a sleep 0.1 key ctrl+c
  wait_until 60 copied || fail "$what: the copy of the shown note did not arrive within 60 s (clipboard: '$(clipboard | head -c 80)')"
  shown=$(clipboard)
  shown=${shown%"$copy_mark"}
  xdotool key ctrl+End BackSpace
  shown_slot=0
  for slot in 1 2 3; do [ "$shown" = "${texts[$slot]}" ] && shown_slot=$slot; done
  # A note cut short shows as much as it holds (a cut last character as one mark).
  [ "$fault" = truncated ] && [ -n "$shown" ] && [[ "${texts[2]}" == "${shown%�}"* ]] && shown_slot=2
  [ "$shown_slot" -ne 0 ] || [ -z "$shown" ] || fail "$what: shows '$shown', no note's text"
  # Without record 4 note 1 is shown; without a readable note 2 an empty one.
  expected_slot=2
  [ "$file" = config.dat ] && expected_slot=1
  [ "$file" = note2.dat ] && [ "$fault" != truncated ] && [ "$fault" != planted ] && expected_slot=0
  [ "$shown_slot" -eq "$expected_slot" ] || fail "$what: shows note $shown_slot ('$shown') instead of $expected_slot"

  # An addition, saved.
  xdotool key ctrl+End sleep 0.1 type --delay 30 " plus"
  xdotool keydown ctrl key s keyup ctrl
  outcome=""
  for _ in $(seq 600); do
    # A save writes the note before any notice about what came after it.
    [ "$(file_sums "$folder")" != "$before" ] && { outcome=saved; break; }
    notice_shown && { outcome=notice; break; }
    sleep 0.1
  done
  [ -n "$outcome" ] || outcome="nothing within 60 s (neither a notice nor a changed file)"
  kill -0 "$program_pid" 2>/dev/null || fail "$what: the program ended after the save"

  case "$outcome" in
    saved)
      changed=$(diff <(echo "$before") <(file_sums "$folder") | grep -c '^>' || true)

      [ "$changed" -eq 1 ] || fail "$what: the save changed $changed note files"
      saved_file="$folder/${note_names[$((shown_slot == 0 ? 2 : shown_slot))]}"
      saved_text=$(iconv -f GB18030 -t UTF-8 "$saved_file" 2>/dev/null | cut -d'"' -f4)
      [ "$saved_text" = "$shown plus" ] || fail "$what: the saved note holds '$saved_text' after showing '$shown'"
      [ "$(stat -c %a "$saved_file")" = "$note_mode" ] || fail "$what: the saved note has mode $(stat -c %a "$saved_file"), not $note_mode" ;;
    *)
      [ "$(file_sums "$folder")" = "$before" ] || fail "$what: a note file changed although the save said it failed ($(notice_text "$(notice_window)"))" ;;
  esac
  [ "$outcome" = "$expected" ] || fail "$what: shows note $shown_slot, the save was '$outcome', expected '$expected'"
  if [ "$fault" = huge ]; then
    [ "$(file_state "$folder/$file")" = "$huge_before" ] || fail "$what: the damaged $file was written over"
  fi
  if [ "$fault" = planted ]; then
    [ -L "$folder/$file" ] || fail "$what: the planted link was replaced"
    [[ "$(notice_text "$(notice_window)")" == *"符号链接"* ]] || fail "$what: the notice did not name the link"
  fi
  echo "ok: $what: shows note $shown_slot, save $outcome"

  kill -KILL "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  # A note window the manager started, and a notice, go with it.
  for leftover in $(search_windows --onlyvisible --class kv2); do
    kill -KILL "$(xdotool getwindowpid "$leftover" 2>/dev/null)" 2>/dev/null || true
  done
  wait_until 30 no_notice || fail "$what: the notice stayed after its program ended"
done
echo "companion files end-to-end: passed"
