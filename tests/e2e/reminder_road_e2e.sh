#!/usr/bin/env bash
# End-to-end: a reminder's road for each repetition kind, with the programs' wall clock
# set by libfaketime a little before the due second, as an unprivileged user on a
# virtual X server with a notification area, while the processor is kept busy.
# For each kind the real manager rings once at the due second and the real kv2 it starts
# opens on the reminded note (note 2, while record 4 names note 3); no second ring
# follows, and record 6 is back at 0. One kind runs at scale 2, one from a read-only
# program folder (where record 6 cannot be written).
# Usage: reminder_road_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer

faketime_library=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -r "$candidate" ] && { faketime_library=$candidate; break; }
done
[ -n "$faketime_library" ] || fail "libfaketime is not installed"

# kind, scale, folder, the faked start, the entry of slot 2 (due 20 s after the start)
cases=(
  "daily   1 writable  2027-12-31 23:59:40 00000|0:00:00"
  "monthly 1 writable  2028-01-31 08:04:40 00310|8:05:00"
  "yearly  1 writable  2028-02-29 08:04:40 02290|8:05:00"
  "weekly  2 writable  2028-03-04 18:29:40 00007|18:30:00"
  "daily   1 read-only 2028-03-05 07:59:40 00000|8:00:00"
)
# KINDS=pattern runs only the matching kinds (while mending one).
[ -n "${KINDS:-}" ] && mapfile -t cases < <(printf '%s\n' "${cases[@]}" | grep -E "$KINDS")

note_file() {
  printf '"12-14-2026 星期一 8:00:00","%s",16777215,"",12,#FALSE#,#FALSE#\r\n' "$1" | iconv -f UTF-8 -t GB18030
}

record() { head -c $(($2 * 9)) "$1/config.dat" | tail -c 9; }
record_is() { [ "$(record "$1" "$2")" = "$3" ]; }
main_window_shown() { [ -n "$(xdotool search --onlyvisible --name '^Kivora v2\.2$' 2>/dev/null)" ]; }
notice_shown() { [ -n "$(xdotool search --onlyvisible --name '^注意$' 2>/dev/null)" ]; }
note_window_shown() { [ -n "$(xdotool search --onlyvisible --class kv2 2>/dev/null)" ]; }
note_windows() { xdotool search --onlyvisible --class kv2 2>/dev/null | wc -l; }

# end_row: the row's programs and X server go.
end_row() {
  kill -KILL "$manager" 2>/dev/null || true
  kill -KILL "$(xdotool getwindowpid "$note_window")" 2>/dev/null || true
  stop_x_server
}

# kv2_counted FOLDER: the program folder's kv2 becomes a script that notes each start of
# the note window and then runs the real one under the same name, so a second ring shows
# even though a running note window takes a reminder over without a notice.
kv2_counted() {
  mv "$1/kv2" "$1/kv2.real"
  starts=$e2e_work/kv2-starts
  : > "$starts"
  chmod 666 "$starts"
  printf '#!/bin/bash\necho started >> "%s"\nexec -a "$0" "$(dirname "$0")/kv2.real" "$@"\n' "$starts" > "$1/kv2"
  chmod 755 "$1/kv2"
}
kv2_starts() { wc -l < "$starts"; }

stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=("$!")

for row in "${cases[@]}"; do
  read -r kind factor access day time entry <<< "$row"
  kind="$kind ($access)"
  start_x_server
  trayer --edge top --align right --widthtype request --height 32 --SetDockType false \
    --transparent false >/dev/null 2>&1 &
  e2e_pids+=("$!")
  find_window class trayer >/dev/null || fail "trayer showed no notification area"

  folder=$(make_program_folder "$kind $access folder" "$built/quillary2" "$built/kv2" "$built/doorbell.wav" \
    "$built/kvhelp.chm" "$built/readme.txt")
  printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=3[remin]=2[dskvr]=0' > "$folder/config.dat"
  printf '"00000|9:00:00","%s","00000|9:00:00"\r\n' "$entry" > "$folder/remin.ini"
  note_file "便条一的字" > "$folder/note.dat"
  note_file "提醒的便条" > "$folder/note2.dat"
  note_file "当前的便条" > "$folder/note3.dat"
  kv2_counted "$folder"
  give_to_user "$folder"
  [ "$access" = read-only ] && make_read_only "$folder"

  start_program manager QT_SCALE_FACTOR="$factor" LD_PRELOAD="$faketime_library" \
    FAKETIME="@$day $time" FAKETIME_DONT_FAKE_MONOTONIC=1 "$folder/quillary2"
  wait_until 60 main_window_shown || fail "$kind: the main window did not show"
  start_clock_probe LD_PRELOAD="$faketime_library" FAKETIME="@$day $time" FAKETIME_DONT_FAKE_MONOTONIC=1
  wait_until 60 note_window_shown \
    || fail "$kind: no ring for $entry from $day $time (record 6: $(record "$folder" 6))"

  note_window=$(find_window class kv2)
  # The note it shows, read through the clipboard.
  read -r nx ny < <(window_position "$note_window")
  shown=$(copy_text_box $((nx + 100 * factor)) $((ny + 150 * factor)) "$kind: the note window")
  [ "$shown" = "提醒的便条" ] || fail "$kind: the note window shows '$shown' instead of the reminded note"

  # Rung once: record 6 goes back to 0, and no second start of the note window or notice
  # follows in the three seconds after the due one.
  [ "$access" = read-only ] || wait_until 10 record_is "$folder" 6 "[dskvr]=0" || fail "$kind: record 6 stayed $(record "$folder" 6)"
  wait_for_manager_clock_past $(($(date -d "$day $time" +%s) + 23)) "$factor"
  [ "$(kv2_starts)" -eq 1 ] || fail "$kind: the reminder rang $(kv2_starts) times"
  ! notice_shown || fail "$kind: a notice showed after the ring"
  [ "$(note_windows)" -eq 1 ] || fail "$kind: $(note_windows) note windows"
  kill -0 "$manager" || fail "$kind: the manager ended"
  end_row
done
echo "reminder road end-to-end: passed"
