#!/usr/bin/env bash
# The idle manager with a reminder armed and its window shown wakes up at most about
# once a second (its clock's tick), at scale 1 and 2, from a writable and from a
# read-only program folder, the second time with the processor kept busy.
# Only voluntary context switches count: they are the program's own wake-ups, where
# preemption by other work is not.
# Usage: quillary2_idle_e2e.sh PROGRAM_FOLDER_OF_THE_BUILD
source "$(dirname "$0")/e2e_lib.sh"

built=$1
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer
max_per_second=1.5
window_seconds=5

# An hour twelve hours away, so the armed reminder never rings during the test.
armed_hour=$(( (10#$(date +%H) + 12) % 24 ))

# idle_fixture NAME: both programs, note 1 current and armed.
idle_fixture() {
  new_fixture "$1 folder" "quillary2 kv2" note1=买牛奶 records=0-0110 \
    remin="00000|$armed_hour:00:00,00000|9:00:00,00000|9:00:00"
}

wake_ups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

# settles_to_clock_ticks PID: true when, within 60 s (the splash and the welcome balloon
# pass first), one stretch of window_seconds shows at most max_per_second wake-ups. A
# stretch in which a thread ended (its count leaves the sum) proves nothing.
settles_to_clock_ticks() {
  local pid=$1 before after rate _
  for _ in $(seq $((60 / window_seconds))); do
    before=$(wake_ups "$pid"); sleep "$window_seconds"; after=$(wake_ups "$pid")
    kill -0 "$pid" 2>/dev/null || fail "the manager ended while idle"
    [ "$after" -ge "$before" ] || continue
    rate=$(awk -v n=$((after - before)) -v s="$window_seconds" 'BEGIN { printf "%.2f", n / s }')
    echo "  $rate wake-ups a second"
    awk -v r="$rate" -v m="$max_per_second" 'BEGIN { exit !(r <= m) }' && return 0
  done
  return 1
}

# case NAME SCALE READ_ONLY BUSY
run_case() {
  local name=$1 scale=$2 read_only=$3 busy=$4 folder manager load=""
  echo "case: $name"
  start_x_server
  start_tray_host
  folder=$(idle_fixture "$name")
  [ "$read_only" = yes ] && make_read_only "$folder"
  if [ "$busy" = yes ]; then
    stress-ng --cpu 2 --timeout 120 >/dev/null 2>&1 &
    load=$!
    e2e_pids+=("$load")
  fi
  start_program manager QT_SCALE_FACTOR="$scale" "$folder/quillary2"
  wait_until 60 main_window_shown || fail "$name: the manager's window did not show"
  settles_to_clock_ticks "$manager" || fail "$name: the shown idle manager wakes up more than $max_per_second times a second"
  kill "$manager"; wait "$manager" 2>/dev/null || true
  [ -n "$load" ] && { kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true; }
  stop_x_server
}

run_case "scale one" 1 no no
run_case "scale two read-only busy" 2 yes yes
echo "PASS"
