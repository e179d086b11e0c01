#!/usr/bin/env bash
# End-to-end: a reminder rung by the real manager posts a desktop notice, as an
# unprivileged user on a virtual X server with the processor kept busy, the programs'
# wall clock set by libfaketime a little before the due second.
# With dunst on a private session bus, the daemon receives exactly one notice: the
# reminder's name over the note's first line. With a recording server of the test's own
# that reads markup, the note's first line holds markup characters and the clock is then
# set a day on to the next ring: each ring posts a notice, leaves its timeout to the
# server, sends the first line escaped, and the second replaces the first (replaces_id).
# Without a notification service (no bus at all, a bus where nobody owns the name) the
# ring still opens the note window on the reminded note in time, and the manager runs on.
# Rows run at scale 2, and from a read-only program folder.
# Usage: notification_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1

faketime_library=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -r "$candidate" ] && { faketime_library=$candidate; break; }
done
[ -n "$faketime_library" ] || fail "libfaketime is not installed"

# bus, scale, folder
cases=(
  "dunst    1 writable"
  "dunst    2 read-only"
  "recorder 2 writable"
  "recorder 1 read-only"
  "none    1 writable"
  "bare    1 writable"
)
[ -n "${BUSES:-}" ] && mapfile -t cases < <(printf '%s\n' "${cases[@]}" | grep -E "$BUSES")

# The ring is due 20 s after the manager starts; its note window must show within this
# many seconds of the start.
ring_deadline=38

note_file() {
  printf '"12-14-2026 星期一 8:00:00","%s",16777215,"",12,#FALSE#,#FALSE#\r\n' "$1" | iconv -f UTF-8 -t GB18030
}
main_window_shown() { [ -n "$(xdotool search --onlyvisible --name '^Kivora v2\.2$' 2>/dev/null)" ]; }
note_window_shown() { [ -n "$(xdotool search --onlyvisible --class kv2 2>/dev/null)" ]; }
notices() { cat "$received/notices" 2>/dev/null; }
notice_count() { notices | wc -l; }
has_notice() { [ "$(notice_count)" -ge 1 ]; }
# The recorder's calls: one JSON line each.
calls() { cat "$received/calls" 2>/dev/null; }
call_count() { calls | wc -l; }
has_calls() { [ "$(call_count)" -ge "$1" ]; }
# call N FIELD: a field of the Nth Notify call.
call() { calls | sed -n "$1p" | /usr/bin/python3 -c "import json, sys; print(json.load(sys.stdin)['$2'])"; }

# set_clock 'YYYY-MM-DD hh:mm:ss': the programs' wall clock, from now on, runs from there.
set_clock() {
  echo "+$(($(date -d "$1" +%s) - $(date +%s)))" > "$e2e_work/clock.tmp"
  chmod 644 "$e2e_work/clock.tmp"
  mv "$e2e_work/clock.tmp" "$clock_file"
}

# start_dunst: dunst on the bus, with a rule that runs a script for every notice; the
# script adds each notice's application, summary and body as a line, also a notice that
# replaces an earlier one.
start_dunst() {
  local script="$e2e_work/record-notice"
  printf '#!/bin/bash\nprintf "%%s|%%s|%%s\\n" "$DUNST_APP_NAME" "$DUNST_SUMMARY" "$DUNST_BODY" >> "%s/notices"\n' \
    "$received" > "$script"
  chmod 755 "$script"
  printf '[global]\n    monitor = 0\n[record]\n    summary = "*"\n    script = %s\n' "$script" > "$e2e_work/dunstrc"
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" DBUS_SESSION_BUS_ADDRESS=$bus_address \
    "${user_runner[@]}" dunst -config "$e2e_work/dunstrc" >"$e2e_work/dunst.log" 2>&1 &
  e2e_pids+=("$!")
  wait_until 30 bus_name_owned org.freedesktop.Notifications || fail "dunst took no notification name: $(cat "$e2e_work/dunst.log")"
}

start_recorder() {
  HOME="$e2e_home" DBUS_SESSION_BUS_ADDRESS=$bus_address "${user_runner[@]}" \
    /usr/bin/python3 "$(dirname "$0")/notice_recorder.py" "$received/calls" >"$e2e_work/recorder.log" 2>&1 &
  e2e_pids+=("$!")
  wait_until 30 bus_name_owned org.freedesktop.Notifications || fail "the recorder took no notification name: $(cat "$e2e_work/recorder.log")"
}

end_row() {
  kill -KILL "$manager" 2>/dev/null || true
  [ -n "${note_window:-}" ] && kill -KILL "$(xdotool getwindowpid "$note_window")" 2>/dev/null || true
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  bus_pid=
  note_window=
  stop_x_server
}

stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=("$!")

row_number=0
for row in "${cases[@]}"; do
  read -r bus factor access <<< "$row"
  row_number=$((row_number + 1))
  name="$bus bus, scale $factor, $access"
  received="$e2e_work/received-$row_number"
  mkdir -p "$received"
  chmod 777 "$received"
  start_x_server
  start_tray_host

  case $bus in
    none) bus_address="unix:path=$e2e_work/no-bus-here" ;;
    bare) start_bus "$row_number" ;;
    dunst) start_bus "$row_number"; start_dunst ;;
    recorder) start_bus "$row_number"; start_recorder ;;
  esac
  # The first line as a note shows it, and as a server that reads markup must get it.
  if [ "$bus" = recorder ]; then
    reminded=$'\r\n  <b>提醒</b> & 便条 \r\n第二行'
    first_line='&lt;b&gt;提醒&lt;/b&gt; &amp; 便条'
  else
    reminded=$'\r\n  提醒的便条 \r\n第二行'
    first_line='提醒的便条'
  fi

  folder=$(make_program_folder "notice $row_number folder" "$built/quillary2" "$built/kv2" \
    "$built/doorbell.wav" "$built/kvhelp.chm" "$built/readme.txt")
  printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=3[remin]=2[dskvr]=0' > "$folder/config.dat"
  printf '"00000|9:00:00","00000|8:00:00","00000|9:00:00"\r\n' > "$folder/remin.ini"
  note_file "便条一的字" > "$folder/note.dat"
  note_file "$reminded" > "$folder/note2.dat"
  note_file "当前的便条" > "$folder/note3.dat"
  give_to_user "$folder"
  [ "$access" = read-only ] && make_read_only "$folder"

  clock_file="$e2e_work/clock-$row_number"
  set_clock "2028-03-05 07:59:40"
  started=$SECONDS
  start_program manager QT_SCALE_FACTOR="$factor" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_CACHE_DURATION=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$folder/quillary2"
  wait_until 60 main_window_shown || fail "$name: the main window did not show"
  start_clock_probe LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_CACHE_DURATION=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1
  wait_until 60 note_window_shown || fail "$name: the reminder did not open the note window"
  opened=$((SECONDS - started))
  echo "$name: the note window showed $opened s after the start"
  [ "$opened" -le "$ring_deadline" ] || fail "$name: the note window showed $opened s after the start"

  note_window=$(find_window class kv2)
  read -r nx ny < <(window_position "$note_window")
  printf 'none' | xclip -selection clipboard
  xdotool mousemove $((nx + 100 * factor)) $((ny + 150 * factor)) sleep 0.2 click 1 sleep 0.2 key ctrl+a sleep 0.1 key ctrl+c
  wait_until 5 clipboard_is "${reminded//$'\r'/}" \
    || fail "$name: the note window shows '$(clipboard)' instead of the reminded note"

  if [ "$bus" = dunst ]; then
    wait_until 20 has_notice || fail "$name: dunst received no notice"
    # A second notice would follow the first within the seconds after the due one.
    wait_for_manager_clock_past "$(date -d '2028-03-05 08:00:03' +%s)" "$factor"
    [ "$(notice_count)" -eq 1 ] || fail "$name: dunst received $(notice_count) notices: $(notices)"
    [ "$(notices)" = "quillary2|便条二定时提醒|提醒的便条" ] || fail "$name: dunst received '$(notices)'"
  fi
  if [ "$bus" = recorder ]; then
    wait_until 20 has_calls 1 || fail "$name: the recorder received no notice"
    # The next day's ring, a few seconds ahead.
    set_clock "2028-03-06 07:59:57"
    wait_until 40 has_calls 2 || fail "$name: the next day's ring posted no notice: $(calls)"
    for n in 1 2; do
      [ "$(call "$n" summary)|$(call "$n" body)" = "便条二定时提醒|$first_line" ] \
        || fail "$name: notice $n was '$(call "$n" summary)|$(call "$n" body)'"
      [ "$(call "$n" expire_timeout)" = -1 ] || fail "$name: notice $n asked for timeout $(call "$n" expire_timeout)"
    done
    [ "$(call 1 replaces_id)" = 0 ] || fail "$name: the first notice replaced $(call 1 replaces_id)"
    [ "$(call 2 replaces_id)" = "$(call 1 id)" ] \
      || fail "$name: the second notice replaced $(call 2 replaces_id), not the first ($(call 1 id))"
  fi
  kill -0 "$manager" || fail "$name: the manager ended"
  end_row
done
echo "notification end-to-end: passed"
