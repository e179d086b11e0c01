#!/usr/bin/env bash
# End-to-end: both real programs as a screen reader meets them, through the accessibility
# bus (at-spi) of the test user's own session bus, on a virtual X server, at scale 1 and
# at scale 2 from a read-only program folder, with a notification area for the welcome
# balloon. accessibility_walk.py fails on a control that takes the focus or offers an
# action without a name, checks names, roles and the texts a sighted user reads (the
# notes, the shown note's button, status line, clock, reminder preview, status changes
# heard as they happen), and works both programs from the keyboard alone: the note window's
# 3 and 关闭, the manager's tree, editor and 保存 (where the folder may be written),
# 选项 → 设置, 高级设置..., each dialog's 取消 and 帮助 → 关于Kivora.
# Usage: accessibility_e2e.sh PROGRAM_FOLDER AT_SPI_BUS_LAUNCHER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
launcher=$2
unset DBUS_SESSION_BUS_ADDRESS

# walk_fixture NAME: both programs, three notes, note one shown; reminders on, so the
# settings dialog's 高级设置... may be pressed.
walk_fixture() {
  new_fixture "$1 folder" "quillary2 kv2 doorbell.wav" look=8454143,,12,0,0 \
    note1="第一张 one" note2="第二张 two" note3="第三张 three" records=0-0120 pset=600,1500 \
    remin="00000|9:00:00,,00000|9:00:00"
}

# start_accessibility_bus: the launcher of the accessibility bus on the session bus; it
# starts the bus and its registry.
start_accessibility_bus() {
  start_program launcher_pid DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    "$launcher" --launch-immediately
  wait_until 60 bus_name_owned org.a11y.Bus || fail "the accessibility bus did not start"
}

# scale  folder
rows=("1 writable" "2 read-only")
for row in "${rows[@]}"; do
  read -r factor kind <<<"$row"
  start_x_server
  start_tray_host
  start_session_bus "x$factor"
  start_accessibility_bus
  folder=$(walk_fixture "$kind x$factor")
  save=yes
  [ "$kind" = read-only ] && { make_read_only "$folder"; save=no; }
  ready="$e2e_home/runtime/walker-ready-x$factor"
  DBUS_SESSION_BUS_ADDRESS=$bus_address as_user env DISPLAY="$DISPLAY" /usr/bin/python3 \
    "$(dirname "$0")/accessibility_walk.py" "$folder" "第一张 one" "第二张 two" "第三张 three" "$save" "$ready" &
  walker=$!
  e2e_pids+=("$walker")
  wait_until 60 test -e "$ready" || fail "$row: the walker did not start listening"
  for program in kv2 quillary2; do
    start_program program_pid QT_SCALE_FACTOR="$factor" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      DBUS_SESSION_BUS_ADDRESS="$bus_address" "$folder/$program"
  done
  manager=$program_pid
  wait "$walker" || fail "$row: the walk failed"
  kill -TERM "$manager"
  process_ends "$manager" 30 || kill -KILL "$manager"
  stop_x_server
done
echo "PASS: both programs named and keyboard-reachable at every scale"
