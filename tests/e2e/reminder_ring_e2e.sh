#!/usr/bin/env bash
# End-to-end: a reminder rung by the real manager, with the programs' wall clock set by
# libfaketime, as an unprivileged user on one virtual X server with a notification area,
# while the processor is kept busy. Each row of the table is one manager on a fixture
# whose slot 2 holds the row's entry (record 5 arms note 2, record 4 names note 3):
#  - the manager rings once: the note window it starts opens on the reminded note within
#    18 s of the due second, record 6 is back at 0 (where the folder can be written), and
#    once the manager's clock is past the row's quiet moment no second start of the note
#    window, no second note window and no notice box have come; the manager runs on;
#  - the kinds: each repetition kind, and a daily reminder at 2:30 in Europe/Berlin on the
#    two days the clock changes (in spring 2:30 never shows and the ring comes at 3:00
#    summer time; in autumn 2:30 shows twice and the clock runs at 120 times its speed
#    through both);
#  - the bus: none given, an address where no bus is, a bus where nobody owns the
#    notification name, dunst (exactly one notice: the reminder's name over the note's
#    first line), or a recording server that reads markup ("nextday": the note's first
#    line holds markup characters, the clock is then set a day on to the next ring; each
#    ring posts a notice that leaves its timeout to the server and sends the first line
#    escaped, and the second replaces the first);
#  - the clock: "set:MOMENT" starts the manager an hour before MOMENT and sets it there
#    once the main window shows (3 s before the due second); "run:MOMENT_xN" runs it from
#    MOMENT at N times its speed from each process's start.
# Rows run at scale 2, and from a read-only program folder.
# Usage: reminder_ring_e2e.sh PROGRAM_FOLDER  (ROWS=pattern runs the matching rows only)
source "$(dirname "$0")/e2e_lib.sh"
built=$1
need_faketime

# kind    bus      scale folder    zone          entry           clock                          quiet after
rows=(
  "daily   unset    1 writable  -             00000|0:00:00   set:2027-12-31_23:59:57        2028-01-01_00:00:03"
  "monthly unset    1 writable  -             00310|8:05:00   set:2028-01-31_08:04:57        2028-01-31_08:05:03"
  "yearly  unset    1 writable  -             02290|8:05:00   set:2028-02-29_08:04:57        2028-02-29_08:05:03"
  "weekly  unset    2 writable  -             00007|18:30:00  set:2028-03-04_18:29:57        2028-03-04_18:30:03"
  "daily   unset    1 read-only -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "spring  unset    1 writable  Europe/Berlin 00000|2:30:00   set:2026-03-29_01:59:57        2026-03-29_03:00:08"
  "autumn  unset    2 writable  Europe/Berlin 00000|2:30:00   run:2026-10-25_01:59:00_x120   2026-10-25_03:05:00"
  "daily   dunst    1 writable  -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "daily   dunst    2 read-only -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "nextday recorder 2 writable  -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "nextday recorder 1 read-only -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "daily   none     1 writable  -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
  "daily   bare     1 writable  -             00000|8:00:00   set:2028-03-05_07:59:57        2028-03-05_08:00:03"
)
[ -n "${ROWS:-}" ] && mapfile -t rows < <(printf '%s\n' "${rows[@]}" | grep -E "$ROWS")
[ "$(TZ=Europe/Berlin date -d '2026-10-25 00:30 UTC' +%H:%M%Z)" = 02:30CEST ] || fail "no zone data for Europe/Berlin"

note_windows() { search_windows --onlyvisible --class kv2; }
note_window_shown() { [ -n "$(note_windows)" ]; }
no_program_windows() { [ -z "$(note_windows)" ] && main_window_hidden; }
# in_zone COMMAND...: runs COMMAND in the row's time zone.
in_zone() { if [ "$zone" = - ]; then "$@"; else TZ=$zone "$@"; fi; }
moment() { in_zone date -d "${1//_/ }" +%s; }

# What the notification servers received.
# The notices dunst showed, a line each: application|summary|body.
notices() {
  [ -s "$received/notices" ] || return 0
  /usr/bin/python3 -c 'import json, sys
for line in sys.stdin:
    notice = json.loads(line)
    print("|".join((notice["app"], notice["summary"], notice["body"])))' < "$received/notices"
}
notice_count() { notices | wc -l; }
has_notice() { [ "$(notice_count)" -ge 1 ]; }
calls() { cat "$received/calls" 2>/dev/null; }
has_calls() { [ "$(calls | wc -l)" -ge "$1" ]; }
# call N FIELD: a field of the recorder's Nth Notify call (one JSON line each).
call() { calls | sed -n "$1p" | /usr/bin/python3 -c "import json, sys; print(json.load(sys.stdin)['$2'])"; }

# start_notice_server dunst|recorder: the server on the row's bus, recording into
# $received: a JSON line for each notice dunst shows, or for each Notify call the
# recorder takes.
start_notice_server() {
  if [ "$1" = dunst ]; then
    start_dunst "$received/notices"
    server_pid=$dunst_pid
  else
    start_notice_recorder "$received/calls"
    server_pid=$recorder_pid
  fi
}

# The processes that run a program of the row's folder: note windows, also one still
# starting (its window not yet shown), and the manager.
row_programs() { pgrep -f -- "$(regex_quoted "$folder")/"; }
no_row_programs() { ! row_programs >/dev/null; }
kill_row_programs() { local pid; for pid in $(row_programs); do kill -KILL "$pid" 2>/dev/null || true; done; }

# The row's programs and servers go; the X server and the notification area stay. The
# manager goes first, so that it starts no note window afterwards; a note window it
# started just before, not yet shown, would otherwise come up in the next row.
end_row() {
  kill -KILL "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  kill -KILL ${server_pid:-} ${bus_pid:-} 2>/dev/null || true
  server_pid= bus_pid=
  wait_until 30 eval 'kill_row_programs; no_row_programs' || fail "$name: programs of the row outlived it: $(row_programs)"
  wait_until 30 no_program_windows || fail "$name: windows of the row stayed after it"
}

stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=("$!")
start_x_server
start_tray_host

row_number=0
for row in "${rows[@]}"; do
  read -r kind bus factor access zone entry clock quiet <<< "$row"
  row_number=$((row_number + 1))
  name="$kind, $bus bus, x$factor, $access, $clock"
  received="$e2e_work/received-$row_number"
  mkdir -p "$received"
  chmod 777 "$received"

  bus_environment=()
  case $bus in
    unset) bus_environment=(-u DBUS_SESSION_BUS_ADDRESS) ;;
    none) bus_environment=(DBUS_SESSION_BUS_ADDRESS="unix:path=$e2e_work/no-bus-here") ;;
    *) start_session_bus; bus_environment=(DBUS_SESSION_BUS_ADDRESS="$bus_address") ;;
  esac
  case $bus in dunst | recorder) start_notice_server "$bus" ;; esac

  # The reminded note's first line as a note shows it, and as a server that reads markup
  # must get it.
  if [ "$kind" = nextday ]; then
    reminded=$'\r\n  <b>提醒</b> & 便条 \r\n第二行'
    first_line='&lt;b&gt;提醒&lt;/b&gt; &amp; 便条'
  else
    reminded=$'\r\n  提醒的便条 \r\n第二行'
    first_line='提醒的便条'
  fi
  folder=$(new_fixture "row $row_number folder" all note1=便条一的字 note2="$reminded" note3=当前的便条 \
    records=0-0320 remin="00000|9:00:00,$entry,00000|9:00:00")
  count_note_window_starts "$folder"
  [ "$access" = read-only ] && make_read_only "$folder"

  clock_file="$e2e_work/clock-$row_number"
  if [[ $clock == set:* ]]; then
    set_to=$(moment "${clock#set:}")
    set_clock "$clock_file" $((set_to - 3600))
    faked=(FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_CACHE_DURATION=1)
  else
    faked=(FAKETIME="@${clock#run:}")
    faked=("${faked[@]//_/ }")
  fi
  faked+=(LD_PRELOAD="$faketime_library" FAKETIME_DONT_FAKE_MONOTONIC=1)
  [ "$zone" = - ] || faked+=(TZ="$zone")

  start_program manager QT_SCALE_FACTOR="$factor" "${faked[@]}" env "${bus_environment[@]}" "$folder/quillary2"
  wait_until 60 main_window_shown || fail "$name: the main window did not show"
  start_clock_probe "${faked[@]}"
  if [[ $clock == set:* ]]; then
    set_clock "$clock_file" "$set_to"
    started=$SECONDS
    wait_until 60 note_window_shown || fail "$name: no ring for $entry (record 6: $(record "$folder" 6))"
    opened=$((SECONDS - started))
    echo "$name: the note window showed $opened s after the clock was set, 3 s before the due second"
    [ "$opened" -le 21 ] || fail "$name: the note window showed $((opened - 3)) s after the due second"
  else
    wait_until 120 note_window_shown || fail "$name: no ring for $entry (record 6: $(record "$folder" 6))"
  fi

  note_window=$(find_window class kv2)
  # This row's manager started it: no note window of an earlier row outlived that row.
  grep -qE "^started $(xdotool getwindowpid "$note_window")( |\$)" "$starts" \
    || fail "$name: the note window shown is not one this row's manager started"
  read -r nx ny < <(window_position "$note_window")
  shown=$(copy_text_box $((nx + 100 * factor)) $((ny + 150 * factor)) "$name: the note window")
  [ "$shown" = "${reminded//$'\r'/}" ] || fail "$name: the note window shows '$shown' instead of the reminded note"
  [ "$access" = read-only ] || wait_until 10 record_is "$folder" 6 "[dskvr]=0" \
    || fail "$name: record 6 stayed $(record "$folder" 6)"
  [ "$bus" = dunst ] && { wait_until 20 has_notice || fail "$name: dunst received no notice"; }
  [ "$bus" = recorder ] && { wait_until 20 has_calls 1 || fail "$name: the recorder received no notice"; }

  # Rung once: nothing more by the time the manager has looked at the quiet moment.
  wait_for_manager_clock_past "$(moment "$quiet")" "$factor"
  [ "$(note_window_starts)" -eq 1 ] || fail "$name: the reminder rang $(note_window_starts) times"
  [ "$(note_windows | wc -l)" -eq 1 ] || fail "$name: $(note_windows | wc -l) note windows"
  ! notice_shown || fail "$name: a notice showed after the ring"
  if [ "$bus" = dunst ]; then
    [ "$(notice_count)" -eq 1 ] || fail "$name: dunst received $(notice_count) notices: $(notices)"
    [ "$(notices)" = "quillary2|便条二定时提醒|$first_line" ] || fail "$name: dunst received '$(notices)'"
  fi
  if [ "$kind" = nextday ]; then
    set_clock "$clock_file" $((set_to + 86400))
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
  echo "ok: $name"
  end_row
done
echo "reminder ring end-to-end: passed"
