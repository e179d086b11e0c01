#!/usr/bin/env bash
# End-to-end: a daily reminder at 2:30 in the Europe/Berlin time zone on the two days the
# wall clock changes, with the programs' clock set by libfaketime, as an unprivileged user
# on a virtual X server while the processor is kept busy.
#  - 29 March 2026: 2:30 never shows on the clock; the real manager rings once at the
#    change (1:59:59 CET is followed by 3:00:00 CEST).
#  - 25 October 2026: 2:30 shows twice (summer, then winter time); the clock runs at 120
#    times its speed from 1:59 CEST to past 3:00 CET, and the reminder rings once.
# Each ring starts the note window, which the test counts. One day runs at scale 2.
# Usage: daylight_reminder_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
unset DBUS_SESSION_BUS_ADDRESS

faketime_library=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -r "$candidate" ] && { faketime_library=$candidate; break; }
done
[ -n "$faketime_library" ] || fail "libfaketime is not installed"
export TZ=Europe/Berlin
[ "$(date -d '2026-10-25 00:30 UTC' +%H:%M%Z)" = "02:30CEST" ] || fail "no zone data for Europe/Berlin"

# day, scale, the faked start and speed, the fake moment (seconds since 1970) after which
# no further ring may come
cases=(
  "spring 1 @2026-03-29_01:59:40 $(date -d '2026-03-29 01:00:08 UTC' +%s)"
  "autumn 2 @2026-10-25_01:59:00_x120 $(date -d '2026-10-25 02:05 UTC' +%s)"
)

started_note_windows() { wc -l < "$starts"; }
rang() { [ "$(started_note_windows)" -ge 1 ]; }

stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=("$!")

for row in "${cases[@]}"; do
  read -r day factor faked until <<< "$row"
  faked=${faked//_/ }
  start_x_server
  folder=$(make_program_folder "$day folder" "$built/quillary2" "$built/kv2" "$built/doorbell.wav")
  printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=3[remin]=2[dskvr]=0' > "$folder/config.dat"
  printf '"00000|9:00:00","00000|2:30:00","00000|9:00:00"\r\n' > "$folder/remin.ini"
  # kv2 becomes a script that notes each start before it runs the real one.
  mv "$folder/kv2" "$folder/kv2.real"
  starts=$e2e_work/$day-starts
  : > "$starts"
  chmod 666 "$starts"
  printf '#!/bin/bash\necho started >> "%s"\nexec -a "$0" "$(dirname "$0")/kv2.real" "$@"\n' "$starts" > "$folder/kv2"
  chmod 755 "$folder/kv2"
  give_to_user "$folder"

  start_program manager QT_SCALE_FACTOR="$factor" LD_PRELOAD="$faketime_library" \
    FAKETIME="$faked" FAKETIME_DONT_FAKE_MONOTONIC=1 "$folder/quillary2"
  find_window name '^Kivora v2\.2$' >/dev/null || fail "$day: the main window did not show"
  start_clock_probe LD_PRELOAD="$faketime_library" FAKETIME="$faked" FAKETIME_DONT_FAKE_MONOTONIC=1

  wait_until 120 rang || fail "$day: no ring for 2:30 from $faked"
  wait_for_manager_clock_past "$until" "$factor"
  [ "$(started_note_windows)" -eq 1 ] || fail "$day: the reminder rang $(started_note_windows) times"
  kill -0 "$manager" || fail "$day: the manager ended"
  kill -KILL "$manager" "$clock_probe" 2>/dev/null || true
  stop_x_server  # the note window ends with its X server
done
echo "daylight-saving reminders end-to-end: passed"
