#!/usr/bin/env bash
# End-to-end: reminders that ring after their time, with the real manager and kv2 as an
# unprivileged user on a virtual X server, the processor kept busy, the programs' wall
# clock set by libfaketime, and a notification server of the test's own on a private bus.
# Missed: the manager runs at 7:59 and is killed (the computer goes off); started at 8:05
# for a daily 8:00 reminder it rings exactly once, doorbell, note window on note 2 and a
# notice saying it was missed and when; started again at 8:06 it rings nothing. From a
# read-only program folder, where lastwatch.dat cannot be written, nothing rings: a ring
# that cannot be remembered would ring again at every start. After a weekend off (the
# manager ran until Friday 9:30), Monday's start at 9:31 rings that morning's 8:00.
# Notice buttons: a server that shows buttons gets "查看便条" and "10分钟后提醒"; picking the
# first starts the note window on the note again, the second rings the note once more
# ten minutes later, and not before. The test's own server picks them through the bus;
# dunst offers them in its menu of the notice, where the first is picked as a user would.
# Usage: missed_reminder_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
need_faketime

# what, scale, folder, notification server
cases=(
  "missed     1 writable  recorder"
  "missed     2 writable  recorder"
  "missed     1 read-only recorder"
  "weekend    2 writable  recorder"
  "show-note  2 writable  recorder"
  "ring-later 1 writable  recorder"
  "show-note  1 writable  dunst"
)
[ -n "${ROWS:-}" ] && mapfile -t cases < <(printf '%s\n' "${cases[@]}" | grep -E "$ROWS")

last_watch_from() { grep -q "^$1" "$folder/lastwatch.dat" 2>/dev/null; }
calls_are() { [ "$(recorded_calls "$calls")" -eq "$1" ]; }
# at 'hh:mm:ss' (on Sunday 5 March 2028) or 'yyyy-mm-dd hh:mm:ss': seconds since 1970.
at() { if [[ $1 == *-* ]]; then date -d "$1" +%s; else date -d "2028-03-05 $1" +%s; fi; }

# run_manager MOMENT: the manager started with its clock at that moment (as at takes it).
run_manager() {
  set_clock "$clock" "$(at "$1")"
  # shellcheck disable=SC2046 # the faked clock's settings, one word each
  start_program manager QT_SCALE_FACTOR="$factor" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    $(faked_clock_env "$clock") "$folder/quillary2"
  wait_until 60 main_window_shown || fail "$name: the main window did not show at $1"
  # shellcheck disable=SC2046
  start_clock_probe $(faked_clock_env "$clock")
}
# kill_programs: the manager and any note window go at once, as at a power cut.
kill_programs() {
  kill -KILL "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  kill_note_windows
}
expect_rings() {
  [ "$(note_window_starts)" -eq "$1" ] || fail "$name: $2: the note window started $(note_window_starts) times: $(cat "$starts") $(cat "$calls")"
  calls_are "$1" || fail "$name: $2: $(recorded_calls "$calls") notices"
  kill -0 "$manager" || fail "$name: $2: the manager ended"
}
expect_notice() {
  [ "$(recorded_call "$calls" "$1" summary)" = "$2" ] \
    || fail "$name: notice $1 says '$(recorded_call "$calls" "$1" summary)', not '$2'"
  [ "$(recorded_call "$calls" "$1" body)" = "提醒的便条" ] || fail "$name: notice $1 tells '$(recorded_call "$calls" "$1" body)'"
  # A reminder is no emergency: a critical notice stays red on the screen until dismissed.
  [ "$(recorded_call "$calls" "$1" urgency)" = NORMAL ] || fail "$name: notice $1 is of urgency $(recorded_call "$calls" "$1" urgency)"
}

stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
e2e_pids+=("$!")

row_number=0
for row in "${cases[@]}"; do
  read -r what factor access server <<< "$row"
  row_number=$((row_number + 1))
  name="$what, scale $factor, $access, $server"
  start_x_server
  start_tray_host
  start_session_bus "$row_number"
  calls="$e2e_work/calls-$row_number"
  clock="$e2e_work/clock-$row_number"
  case $what/$server in
    missed/*) start_notice_recorder "$calls" ;;
    show-note/dunst) start_dunst "$calls" 查看便条 ;;
    *) start_notice_recorder "$calls" --actions --invoke "$what" ;;
  esac

  folder=$(new_fixture "missed $row_number folder" all look=16777215,,12,0,0 note1=便条一的字 \
    note2=提醒的便条 note3=当前的便条 records=0-0320 remin="00000|9:00:00,00000|8:00:00,00000|9:00:00")
  count_note_window_starts "$folder"
  # A read-only folder keeps the last watch an earlier, writable run left.
  [ "$access" = read-only ] && printf '2028-03-05 07:59:00\r\n' > "$folder/lastwatch.dat"
  give_to_user "$folder"
  [ "$access" = read-only ] && make_read_only "$folder"

  case $what in
    missed)
      if [ "$access" = writable ]; then
        run_manager 07:59:00
        wait_until 30 last_watch_from "2028-03-05 07:59" || fail "$name: the watch at 7:59 was not recorded"
        kill_programs
      fi
      run_manager 08:05:00
      if [ "$access" = writable ]; then
        wait_until 60 calls_are 1 || fail "$name: no notice of the missed reminder (note window starts: $(note_window_starts), last watch: $(cat "$folder/lastwatch.dat"))"
        expect_notice 1 "便条二的定时提醒（8:00）已错过"
        grep -q -- "--reminder-note 2" "$starts" || fail "$name: the note window started with '$(cat "$starts")'"
        [ "$(recorded_call "$calls" 1 actions)" = "[]" ] || fail "$name: a server without buttons was offered some"
      fi
      wait_for_manager_clock_past "$(at 08:05:03)" "$factor"
      if [ "$access" = writable ]; then expect_rings 1 "at 8:05"; else expect_rings 0 "at 8:05"; fi
      kill_programs
      run_manager 08:06:00
      [ "$access" = writable ] && { wait_until 30 last_watch_from "2028-03-05 08:06" || fail "$name: the watch at 8:06 was not recorded"; }
      wait_for_manager_clock_past "$(at 08:06:03)" "$factor"
      if [ "$access" = writable ]; then expect_rings 1 "at 8:06"; else expect_rings 0 "at 8:06"; fi
      ;;
    weekend)
      run_manager "2028-03-03 09:30:00"
      wait_until 30 last_watch_from "2028-03-03 09:30" || fail "$name: the watch on Friday was not recorded"
      kill_programs
      run_manager "2028-03-06 09:31:00"
      wait_until 60 calls_are 1 || fail "$name: no notice of the reminder missed over the weekend (last watch: $(cat "$folder/lastwatch.dat"))"
      expect_notice 1 "便条二的定时提醒（8:00）已错过"
      wait_for_manager_clock_past "$(at "2028-03-06 09:31:03")" "$factor"
      expect_rings 1 "on Monday"
      ;;
    show-note)
      run_manager 07:59:20
      wait_until 90 calls_are 1 || fail "$name: the ring at 8:00 posted no notice"
      expect_notice 1 "便条二定时提醒"
      if [ "$server" = dunst ]; then
        # Picked from dunst's menu of the notice, which must offer both buttons.
        dunst_menu_pick
        wait_until 30 grep -q 10分钟后提醒 "$e2e_work/dunst-menu" \
          || fail "$name: dunst's menu offered '$(cat "$e2e_work/dunst-menu")'"
        grep -q 查看便条 "$e2e_work/dunst-menu" || fail "$name: dunst's menu offered '$(cat "$e2e_work/dunst-menu")'"
      else
        [ "$(recorded_call "$calls" 1 actions)" = "['show-note', '查看便条', 'ring-later', '10分钟后提醒']" ] \
          || fail "$name: the notice offered $(recorded_call "$calls" 1 actions)"
      fi
      wait_until 60 note_window_starts_are 2 || fail "$name: '查看便条' did not start the note window"
      [ "$(grep -c -- "--reminder-note 2" "$starts")" -eq 2 ] || fail "$name: the note window started with '$(cat "$starts")'"
      wait_for_manager_clock_past "$(at 08:00:05)" "$factor"
      [ "$(note_window_starts)" -eq 2 ] || fail "$name: the note window started $(note_window_starts) times"
      ;;
    ring-later)
      run_manager 07:59:20
      wait_until 90 calls_are 1 || fail "$name: the ring at 8:00 posted no notice"
      # The button was picked right after the notice came.
      wait_for_manager_clock_past "$(at 08:00:05)" "$factor"
      set_clock "$clock" "$(date -d "2028-03-05 08:09:00" +%s)"
      wait_for_manager_clock_past "$(at 08:09:05)" "$factor"
      expect_rings 1 "before ten minutes"
      set_clock "$clock" "$(date -d "2028-03-05 08:10:20" +%s)"
      wait_until 60 calls_are 2 || fail "$name: no ring ten minutes after '10分钟后提醒'"
      expect_notice 2 "便条二定时提醒"
      wait_for_manager_clock_past "$(at 08:10:25)" "$factor"
      expect_rings 2 "ten minutes on"
      ;;
  esac
  kill_programs
  kill "$bus_pid" 2>/dev/null || true
  stop_x_server
done
echo "missed reminder end-to-end: passed"
