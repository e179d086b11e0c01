#!/usr/bin/env bash
# End-to-end: note 2 and the shared records saved at full speed by two writers that use
# the programs' own save functions (one as kv2 saves, one as the manager saves), each
# killed with SIGKILL at random moments and started again, as an unprivileged user.
# Meanwhile a checker reads every file without pause, and the real kv2 and manager start
# and show note 2 on a virtual X server. Every read finds each file whole: note 2 holds the
# fixture's text or one a writer wrote, with that writer's colour and font; config.dat holds
# six records, record 2 with its own bytes; remin.ini and pset.dat hold written values.
# What the programs show is one of those texts. Afterwards, once both programs have run
# again, no temporary file is left in the program folder.
# A second round runs in a folder that takes no new file (its files stay writable), where
# saves rewrite the files in place.
# Usage: filestorm_e2e.sh PROGRAM_FOLDER FILESTORM
source "$(dirname "$0")/e2e_lib.sh"
built=$1
storm=$e2e_work/filestorm
cp "$2" "$storm"
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer
storm_seconds=${STORM_SECONDS:-25}


# shown_text_is_known X Y WHAT: the text box at X,Y, selected and copied, holds a known text.
shown_text_is_known() {
  # Compared straight from the clipboard: the texts end in line breaks, which $(...) drops.
  copy_text_box "$1" "$2" "$3" >/dev/null
  clipboard | "$storm" known || fail "$3 shows a text no writer wrote: '$(clipboard | head -c 80)...'"
}

# A note window: started, its text read, ended.
note_window_reads() {
  local kv2 window nx ny
  start_program kv2 "$folder/kv2"
  window=$(find_window class kv2) || fail "kv2 showed no window during the saves ($1)"
  read -r nx ny < <(window_position "$window")
  shown_text_is_known $((nx + 100)) $((ny + 150)) "kv2 ($1)"
  kill -KILL "$kv2"; wait "$kv2" 2>/dev/null || true
}

manager_reads() {
  local manager window x y
  start_program manager "$folder/quillary2"
  wait_until 60 main_window_shown || fail "the manager showed no main window ($1)"
  window=$(main_window)
  read -r x y < <(window_position "$window")
  shown_text_is_known $((x + 300)) $((y + 100)) "the manager's editor ($1)"
  kill -KILL "$manager"; wait "$manager" 2>/dev/null || true
}

# storm_fixture NAME: a program folder with both programs and the files the writers save.
storm_fixture() {
  folder=$(new_fixture "$1 folder" all look=16777215,,12,0,0 note2=原来的便条 \
    remin="00000|9:00:00,00000|9:00:00,00000|9:00:00" pset=585,7875)
  # Record 2 holds what no program writes there, which every save must keep.
  printf '[kvrun]=0kivora-r2[mainR]=0[KVnum]=2[remin]=2[dskvr]=0' > "$folder/config.dat"
  fixture_files=$(ls -A "$folder")
  "$storm" check "$folder" 0 >/dev/null || fail "the checker refuses the fixture"
}

start_writer() {
  "${user_runner[@]}" "$storm" write "$folder" "$1" 2>>"$e2e_work/writers.log" &
  writer_pids[$2]=$!
  e2e_pids+=("$!")
}

# make_folder_take_no_new_file FOLDER: the test user keeps writing its files but may not
# add one.
make_folder_take_no_new_file() {
  if [ "$(id -u)" -eq 0 ]; then chown 0:0 "$1"; chmod 755 "$1"; else chmod a-w "$1"; fi
}

start_x_server
start_tray_host

# storm_round NAME: the saves under kills with the checker and the programs reading.
storm_round() {
  storm_fixture "$1"
  [ "$1" = "in-place" ] && make_folder_take_no_new_file "$folder"
  "${user_runner[@]}" "$storm" check "$folder" "$storm_seconds" >"$e2e_work/check.log" 2>&1 &
  checker=$!
  e2e_pids+=("$checker")
  writer_pids=()
  roles=(kv2 manager)
  start_writer kv2 0
  start_writer manager 1

  kills=0
  next_reader=$((SECONDS + 3))
  readers=0
  while kill -0 "$checker" 2>/dev/null; do
    sleep "$(printf '0.%02d' $((RANDOM % 25 + 5)))"
    which=$((RANDOM % 2))
    kill -KILL "${writer_pids[$which]}" 2>/dev/null && kills=$((kills + 1))
    wait "${writer_pids[$which]}" 2>/dev/null || true
    start_writer "${roles[$which]}" "$which"
    if [ "$SECONDS" -ge "$next_reader" ]; then
      if [ $((readers % 3)) -eq 2 ]; then manager_reads "$kills kills"; else note_window_reads "$kills kills"; fi
      readers=$((readers + 1))
      next_reader=$((SECONDS + 2))
    fi
  done
  for pid in "${writer_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  wait "$checker" || fail "$1: $(cat "$e2e_work/check.log")"
  ! grep -q . "$e2e_work/writers.log" || fail "$1: a writer reported: $(sort -u "$e2e_work/writers.log" | head -3)"
  [ "$kills" -ge 20 ] || fail "$1: only $kills writers were killed"
  "$storm" check "$folder" 0 >/dev/null || fail "$1: after the last kill: $("$storm" check "$folder" 0 2>&1)"
  echo "$1: $(cat "$e2e_work/check.log"); $kills kills, $readers starts of the programs"

  # Both programs start once more (where they may tidy up), then look for leftovers.
  note_window_reads "after the saves"
  manager_reads "after the saves"
  # lastwatch.dat is the manager's own record of when it last watched the armed reminder.
  left=$(comm -13 <(printf '%s\nlastwatch.dat\n' "$fixture_files" | sort) <(ls -A "$folder" | sort))
  [ -z "$left" ] || fail "$1: files remain beside the notes: $(echo "$left" | head -5 | tr '\n' ' ')"
}

storm_round storm
storm_round in-place
echo "file storm end-to-end: passed"
