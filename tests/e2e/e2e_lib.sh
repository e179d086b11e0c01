# Shared by the end-to-end scripts: a work folder, virtual X servers picked race-free,
# and the programs started as an unprivileged user on the X platform.
# Source it; it sets -euo pipefail and cleans up on exit.
set -euo pipefail

e2e_work=$(mktemp -d)
chmod 755 "$e2e_work"
e2e_pids=()

# running PID: the process is there and not a zombie waiting for its parent.
running() { [ -e "/proc/$1" ] && ! grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2>/dev/null; }

e2e_cleanup() {
  local pid tries
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A process still writing into the work folder (the clock probe's last write) would
  # race its removal; one that stays (a manager asking a question) is killed.
  for pid in "${e2e_pids[@]}"; do
    for ((tries = 0; tries < 50; tries++)); do running "$pid" || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT
# A command that stops the script through set -e says so, instead of ending it silently.
trap 'e2e_status=$?; echo "FAIL: $(basename "$0") line $LINENO: $BASH_COMMAND (status $e2e_status)" >&2' ERR

fail() { echo "FAIL: $*" >&2; exit 1; }

# The programs run as a user who is not root: as root, the unprivileged user nobody.
if [ "$(id -u)" -eq 0 ]; then
  e2e_uid=65534
  e2e_gid=65534
else
  e2e_uid=$(id -u)
  e2e_gid=$(id -g)
fi
e2e_home="$e2e_work/home"
mkdir -p "$e2e_home/runtime" "$e2e_home/.config"
chmod 700 "$e2e_home/runtime"
[ "$(id -u)" -eq 0 ] && chown -R "$e2e_uid:$e2e_gid" "$e2e_home"

user_runner=()
[ "$(id -u)" -eq 0 ] && user_runner=(setpriv --reuid="$e2e_uid" --regid="$e2e_gid" --clear-groups)

# as_user COMMAND...: runs COMMAND as the test user with its own home and runtime folder.
as_user() {
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" XDG_CONFIG_HOME="$e2e_home/.config" \
    "${user_runner[@]}" "$@"
}

# start_program PIDVAR [VAR=VALUE...] PROGRAM: starts a Kivora program in the background
# as the test user on the X platform, with any extra environment given, and puts its
# process id into PIDVAR. (Not through as_user: a function sent to the background runs
# in a subshell, whose process id is not the program's.)
start_program() {
  local pid_var=$1; shift
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" XDG_CONFIG_HOME="$e2e_home/.config" \
    "${user_runner[@]}" env QT_QPA_PLATFORM=xcb "$@" &
  local pid=$!
  e2e_pids+=("$pid")
  printf -v "$pid_var" '%s' "$pid"
}

# start_x_server [XVFB ARGS...]: a virtual X server on a display it picks itself
# (-displayfd), waited for until it accepts connections; sets DISPLAY and x_server_pid.
start_x_server() {
  local report="$e2e_work/display.$RANDOM"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" 3>"$report" 2>"$e2e_work/xvfb.log" &
  x_server_pid=$!
  e2e_pids+=("$x_server_pid")
  x_server_reported_or_ended() { [ -s "$report" ] || ! kill -0 "$x_server_pid" 2>/dev/null; }
  wait_until 60 x_server_reported_or_ended || fail "Xvfb reported no display within 60 s"
  [ -s "$report" ] || fail "Xvfb did not start: $(cat "$e2e_work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$report")"
}

stop_x_server() {
  kill "$x_server_pid" 2>/dev/null || true
  wait "$x_server_pid" 2>/dev/null || true
}

# start_window_manager: openbox on the current display; sets wm_pid. Waited for until it
# has loaded its theme (_OB_THEME), the last step before it manages windows: it takes
# the screen (_NET_SUPPORTING_WM_CHECK) before that.
start_window_manager() {
  openbox >"$e2e_work/openbox.log" 2>&1 &
  wm_pid=$!
  e2e_pids+=("$wm_pid")
  window_manager_running() {
    local root
    root=$(xprop -root _NET_SUPPORTING_WM_CHECK _OB_THEME 2>/dev/null)
    [[ "$root" == *"window id"* && "$root" == *'_OB_THEME(UTF8_STRING) = "'* ]]
  }
  wait_until 60 window_manager_running || fail "openbox did not start within 60 s: $(cat "$e2e_work/openbox.log")"
}

# window_wait_report CLASS [OUTPUT-FILE...]: what a wait for a window of CLASS that failed
# saw, for the failure's message: the output the program left in each file, the test's
# processes, the window tree, the window manager's state and each window of CLASS,
# mapped or not.
window_wait_report() {
  local class=$1 file id
  shift
  for file in "$@"; do printf '\n--- output in %s:\n%s' "$file" "$(cat "$file" 2>&1)"; done
  printf '\n--- processes:\n%s' "$(ps -o pid,stat,etime,args -p "$(IFS=,; echo "${e2e_pids[*]}")" 2>&1)"
  printf '\n--- window tree:\n%s' "$(xwininfo -root -tree 2>&1)"
  printf '\n--- window manager (%s):\n%s' "$(cat "$e2e_work/openbox.log" 2>/dev/null)" \
    "$(xprop -root _NET_SUPPORTING_WM_CHECK _OB_THEME _NET_CLIENT_LIST _NET_ACTIVE_WINDOW _NET_CURRENT_DESKTOP 2>&1)"
  for id in $(search_windows --class "$class"); do
    printf '\n--- window %s:\n%s\n%s' "$id" "$(xwininfo -id "$id" 2>&1 | grep -E 'Map State|geometry')" \
      "$(xprop -id "$id" WM_STATE WM_HINTS WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_DESKTOP _NET_WM_WINDOW_TYPE 2>&1)"
  done
}

# ---- Program folders ------------------------------------------------------------------

# new_fixture NAME FILES [ITEM...]: a program folder (see make_program_folder) holding
# copies of the built FILES (names in $built, space-separated; "all" for the programs,
# doorbell.wav, kvhelp.chm and readme.txt) and the ITEMs written through the programs'
# own save functions by kvfixture: noteN=TEXT, look=COLOUR,FONT,SIZE,BOLD,ITALIC (of the
# notes), records=DIGITS ("-" leaves a record unwritten), pset=TOP,LEFT, remin=E1,E2,E3.
# Prints its path.
new_fixture() {
  local folder name=$1 files=$2 file copies=()
  shift 2
  [ "$files" = all ] && files="quillary2 kv2 doorbell.wav kvhelp.chm readme.txt"
  for file in $files; do copies+=("$built/$file"); done
  folder=$(make_program_folder "$name" "${copies[@]}")
  write_fixture "$folder" "$@"
  echo "$folder"
}

# write_fixture FOLDER ITEM...: writes the ITEMs (see new_fixture) into FOLDER, which the
# test user then owns.
write_fixture() {
  [ $# -eq 1 ] || "$KIVORA_FIXTURE" "$@" || fail "kvfixture could not write into $1"
  give_to_user "$1"
}

# make_program_folder NAME FILE...: a program folder (with a blank in its name) holding
# copies of the given files, writable by the test user; prints its path.
make_program_folder() {
  local folder="$e2e_work/$1"; shift
  mkdir -p "$folder"
  cp "$@" "$folder/"
  give_to_user "$folder"
  echo "$folder"
}

# give_to_user PATH...: the test user owns the given files and folders (for fixtures
# written after make_program_folder).
give_to_user() {
  [ "$(id -u)" -eq 0 ] && chown -R "$e2e_uid:$e2e_gid" "$@"
  return 0
}

# make_read_only FOLDER: the test user may read the folder and its files, not write them.
make_read_only() {
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 0:0 "$1"
    # The programs make their files readable by their owner alone.
    chmod -R go-w,go+rX "$1"
  else
    chmod -R a-w "$1"
  fi
}

# wait_until SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds, for at
# most SECONDS on the wall clock (the limit only bounds a failing wait, so it is generous).
# COMMAND is run anew each time: a check that reads the screen or a file belongs in a
# function, not in a $(...) argument, which would be read once.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# regex_quoted TEXT: TEXT as an extended regular expression that matches just it.
regex_quoted() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<< "$1"; }

# search_windows XDOTOOL-SEARCH-ARGS...: the ids of the windows that match, one a line,
# or nothing. A window destroyed while xdotool walks the tree (a balloon's timeout, a
# closing box) ends xdotool with an X error, which says nothing about the windows asked
# for: the search is made again then.
# (xdotool_runner: a command to run xdotool through, for an X server only the test user
# may connect to.)
xdotool_runner=()
search_windows() {
  local output tries
  for ((tries = 0; tries < 20; tries++)); do
    if output=$("${xdotool_runner[@]}" xdotool search "$@" 2>&1); then
      grep -E '^[0-9]+$' <<< "$output" || true
      return 0
    fi
    [[ "$output" == *"X Error"* ]] || return 0
  done
  echo "xdotool search $*: $output" >&2
  return 1
}

# find_window FIELD PATTERN: prints the id of the first visible window whose FIELD
# (class or name) matches PATTERN; waits up to 60 s for it (a loaded machine can take
# that long to start a program).
find_window() {
  local id deadline=$((SECONDS + 60))
  until id=$(search_windows --onlyvisible "--$1" "$2" | head -n1) && [ -n "$id" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  echo "$id"
}

# window_shown PATTERN: a visible window has a name that matches PATTERN.
window_shown() { [ -n "$(search_windows --onlyvisible --name "$1")" ]; }
# window_gone PATTERN: no visible window has a name that matches PATTERN.
window_gone() { local ids; ids=$(search_windows --onlyvisible --name "$1") && [ -z "$ids" ]; }

# ---- The manager's main window, found by its title ------------------------------------

[ -n "${KIVORA_MANAGER_TITLE:-}" ] && [ -x "${KIVORA_FIXTURE:-}" ] \
  || fail "KIVORA_MANAGER_TITLE and KIVORA_FIXTURE are unset: run the script through ctest"
manager_title_pattern="^$(regex_quoted "$KIVORA_MANAGER_TITLE")\$"
main_window() { search_windows --onlyvisible --name "$manager_title_pattern" | head -n1; }
main_window_shown() { [ -n "$(main_window)" ]; }
main_window_hidden() { [ -z "$(main_window)" ]; }

# ---- What a text box shows, read through the clipboard ----------------------------------

clipboard() { xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }
clipboard_copied() { [ "$(clipboard)" != none ]; }

# copy_at X Y: the select-and-copy gesture on the text box at X,Y: the clipboard first
# holds "none", then the box is clicked, all of it selected and copied.
copy_at() {
  printf 'none' | xclip -selection clipboard
  xdotool mousemove "$1" "$2" sleep 0.2 click 1 sleep 0.2 key ctrl+a sleep 0.1 key ctrl+c
}

# copy_text_box X Y WHAT: copies the text box at X,Y and prints the copy once it has
# arrived. When none arrives within 60 s (an empty box copies nothing), it fails saying
# so: a copy that came late is not a wrong text.
copy_text_box() {
  copy_at "$1" "$2"
  wait_until 60 clipboard_copied \
    || fail "$3: no copy of its text box arrived within 60 s (the box is empty, or the keys were not taken in time)"
  clipboard
}

# window_position ID: the window's top-left corner on the screen, in device pixels.
window_position() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}

# ---- The note window and what it shows ------------------------------------------------

# note_window_pid: the process that shows the note window, once it shows.
note_window_pid() {
  local window
  window=$(find_window class kv2) || return 1
  xdotool getwindowpid "$window"
}

# shown_text X Y EXPECTED WHAT: clicks the text box at X,Y, selects all and copies; fails
# unless the copy holds EXPECTED.
shown_text() {
  local shown
  shown=$(copy_text_box "$1" "$2" "$4")
  [ "$shown" = "$3" ] || fail "$4 shows '$shown' instead of '$3'"
}

# A note file's contents in UTF-8.
file_text() { iconv -f GB18030 -t UTF-8 "$1"; }

# focus_on ID: keys go to the window (no window manager runs to give the focus).
focus_on() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus --sync "$1"
}

# process_ends PID SECONDS: true when the process has ended within the time.
process_ends() {
  process_gone() { ! kill -0 "$1" 2>/dev/null; }
  wait_until "$2" process_gone "$1"
}

# ---- The notification area (trayer) and the manager's tray menu ----------------------

# start_tray_host: trayer on the current display; sets tray (its window) and tray_pid.
start_tray_host() {
  trayer --edge top --align right --widthtype request --height 32 --SetDockType false \
    --transparent false >/dev/null 2>&1 &
  tray_pid=$!
  e2e_pids+=("$tray_pid")
  tray=$(find_window class trayer) || fail "trayer showed no notification area"
}

# icon_window: the manager's icon docked in the notification area, if it is.
icon_window() { xwininfo -tree -id "$tray" | awk '/"quillary2"/ { print $1; exit }'; }
icon_docked() { [ -n "$(icon_window)" ]; }

program_windows() { search_windows --onlyvisible --class quillary2 | sort; }
# menu_open: a pop-up menu of the program is on the screen: a window of its own on the
# root, placed without the window manager, that is no balloon (a tool tip).
menu_open() {
  local id
  for id in $(program_windows); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -children -id "$id" | grep -q 'Parent window id: .*(the root window)' || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP && continue
    return 0
  done
  return 1
}

# record FOLDER N: the Nth record of the folder's config.dat, as it stands.
record() { head -c $(($2 * 9)) "$1/config.dat" | tail -c 9; }
record_is() { [ "$(record "$1" "$2")" = "$3" ]; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
file_changed_from() { [ "$(md5sum < "$1")" != "$2" ]; }

# shows X Y EXPECTED: clicks the text box at X,Y, selects all and copies, until the
# clipboard holds EXPECTED (a program following a save may take a moment).
shows() {
  local _
  for _ in $(seq 20); do
    copy_at "$1" "$2"
    wait_until 2 clipboard_is "$3" && return 0
  done
  return 1
}

# The programs' message boxes are the windows titled "注意".
# notice_windows: the ids of the message boxes on the screen, one a line.
notice_windows() { search_windows --onlyvisible --name '^注意$'; }
# notice_window: the id of a message box on the screen, or nothing.
notice_window() { notice_windows | head -n1; }
# notice_shown: a message box is on the screen now.
notice_shown() { [ -n "$(notice_window)" ]; }
# no_notice: no message box is on the screen now.
no_notice() { [ -z "$(notice_window)" ]; }
# find_notice: the id of a message box, once one shows (waited for as find_window does).
find_notice() { find_window name '^注意$'; }
# notice_closed ID: the message box ID is no longer on the screen.
notice_closed() { ! notice_windows | grep -qx "$1"; }

# notice_text ID: the words of the message box ID, selected and copied after a click
# on them (they stand in the upper half of the box, from its middle on). Without a window
# manager the keyboard follows the pointer.
notice_text() {
  printf 'none' | xclip -selection clipboard >/dev/null 2>&1  # it stays to serve the text
  local width height _
  read -r width height < <(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  xdotool mousemove --window "$1" $((width / 2)) $((height / 4)) click 1 sleep 0.2 key ctrl+a ctrl+c
  for _ in $(seq 50); do
    [ "$(xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)" != none ] && break
    sleep 0.1
  done
  xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null
}

# dismiss_notice ID: presses Return on the message box ID and waits until it is gone.
dismiss_notice() {
  xdotool mousemove --window "$1" 5 5 sleep 0.2 key Return
  wait_until 15 notice_closed "$1"
}

menu_closed() { ! menu_open; }
# program_window_list: each visible window of the manager, its size and place and whether
# it is placed without the window manager, for a failure's message.
program_window_list() {
  local id
  for id in $(program_windows); do
    printf '%s %s, ' "$id" "$(xwininfo -id "$id" 2>/dev/null | awk '/geometry/ { g = $2 } /Override Redirect/ { o = $4 } END { print g, "override " o }')"
  done
}

# choose_tray_item N BUTTON: opens the tray menu with BUTTON on the icon and picks its
# Nth item (separators do not count).
choose_tray_item() {
  local X Y WIDTH HEIGHT WINDOW SCREEN _
  wait_until 60 icon_docked || fail "no icon in the notification area within 60 s"
  # The notification area may still be growing around an icon just docked: click where
  # the icon is now, again if the first click came before it stood still.
  for _ in 1 2 3; do
    eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$2"
    wait_until 10 menu_open && break
  done
  menu_open || fail "the tray menu did not open (button $2); the program's windows: $(program_window_list)"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_until 30 menu_closed || fail "the tray menu stayed open"
}

# ---- The manager's faked clock -----------------------------------------------------------

# need_faketime: sets faketime_library, or fails when libfaketime was not found.
need_faketime() {
  faketime_library=${KIVORA_FAKETIME:-}
  [ -r "$faketime_library" ] || fail "libfaketime is not installed"
}

# set_clock FILE SECONDS: the wall clock of every process that reads FILE
# (FAKETIME_TIMESTAMP_FILE) runs on from that moment (seconds since 1970), as an offset
# from the real clock.
set_clock() {
  local offset=$(($2 - $(date +%s)))
  [ "$offset" -lt 0 ] || offset="+$offset"
  echo "$offset" > "$1.tmp"
  chmod 644 "$1.tmp"
  mv "$1.tmp" "$1"
}

# start_clock_probe VAR=VALUE...: a process with the given libfaketime settings writes the
# time it sees (seconds since 1970) into $e2e_work/fake-now five times a second; sets
# clock_probe. Start it after the manager's main window shows: a faked clock given as a
# start moment runs from each process's own start, so the probe's never runs ahead.
start_clock_probe() {
  if [ -n "${clock_probe:-}" ]; then kill "$clock_probe" 2>/dev/null || true; wait "$clock_probe" 2>/dev/null || true; fi
  rm -f "$e2e_work/fake-now"
  env "$@" bash -c 'while :; do printf "%(%s)T\n" -1 > "$1.new" && mv "$1.new" "$1"; sleep 0.2; done' \
    _ "$e2e_work/fake-now" 2>/dev/null &
  clock_probe=$!
  e2e_pids+=("$clock_probe")
}
fake_clock_passed() { [ "$(cat "$e2e_work/fake-now" 2>/dev/null || echo 0)" -gt "$1" ]; }

# manager_clock_print FACTOR: a hash of the pixels of the manager's clock label (bottom
# right of its main window), which the manager draws anew as each second begins.
manager_clock_print() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$manager_window")"
  scrot -o -a "$((X + 277 * $1)),$((Y + HEIGHT - 16 * $1)),$((121 * $1)),$((15 * $1))" \
    "$e2e_work/clock.png" >/dev/null 2>&1 && md5sum < "$e2e_work/clock.png"
}
manager_clock_changed_from() { local now; now=$(manager_clock_print "$1") && [ "$now" != "$2" ]; }

# wait_for_manager_clock_past MARK FACTOR: waits until the manager has ticked with its
# faked clock past MARK (seconds since 1970): the probe's clock has passed it, then the
# manager's clock label is drawn anew three times. The first redraw is a tick of the
# manager's after MARK; the reminder timer ticks as each second begins too, so it has
# looked at every second up to MARK before the third.
wait_for_manager_clock_past() {
  local before _
  wait_until 240 fake_clock_passed "$1" || fail "the faked clock did not pass $(date -d "@$1")"
  manager_window=$(find_window name "$manager_title_pattern") || fail "the manager's main window is not shown"
  for _ in 1 2 3; do
    before=$(manager_clock_print "$2") || fail "the manager's clock could not be read from the screen"
    wait_until 60 manager_clock_changed_from "$2" "$before" \
      || fail "the manager's clock stood still past $(date -d "@$1")"
  done
}

# ---- Reminders under a faked wall clock, and desktop notices ---------------------------

# faked_clock_env FILE: the environment that sets a program's wall clock by FILE.
faked_clock_env() {
  echo "LD_PRELOAD=$faketime_library FAKETIME_TIMESTAMP_FILE=$1 FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1"
}

# count_note_window_starts FOLDER: the folder's kv2 becomes a script that adds a line
# "started PID ARGUMENTS" to $starts at each start and runs the real one under the same
# name and process id, so that every ring counts, also one a running note window takes
# over; note_window_starts counts them, kill_note_windows ends them.
count_note_window_starts() {
  mv "$1/kv2" "$1/kv2.real"
  starts=$e2e_work/kv2-starts.$RANDOM
  : > "$starts"
  chmod 666 "$starts"
  printf '#!/bin/bash\necho started $$ "$@" >> "%s"\nexec -a "$0" "$(dirname "$0")/kv2.real" "$@"\n' \
    "$starts" > "$1/kv2"
  chmod 755 "$1/kv2"
}
note_window_starts() { wc -l < "$starts"; }
kill_note_windows() {
  local _ pid
  while read -r _ pid _; do kill -KILL "$pid" 2>/dev/null || true; done < "$starts"
}
note_window_starts_are() { [ "$(note_window_starts)" -eq "$1" ]; }


# ---- A private session bus --------------------------------------------------------------

# start_session_bus [NAME]: a session bus of the test user on a socket of its own; sets
# bus_address and bus_pid (the daemon's own, so a caller may end it).
start_session_bus() {
  local name=${1:-$RANDOM}
  local report="$e2e_work/bus.$name"
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" "${user_runner[@]}" dbus-daemon --session --nofork \
    --nopidfile --nosyslog --address="unix:path=$e2e_home/runtime/bus-$name" --print-address=3 \
    3>"$report" 2>"$e2e_work/bus.log" &
  bus_pid=$!
  e2e_pids+=("$bus_pid")
  wait_until 30 test -s "$report" || fail "the session bus did not start: $(cat "$e2e_work/bus.log")"
  bus_address=$(head -n1 "$report")
}
# bus_name_owned NAME: a program on the test user's session bus has taken NAME.
bus_name_owned() {
  DBUS_SESSION_BUS_ADDRESS=$bus_address as_user dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    "string:$1" | grep -q 'boolean true'
}
notification_name_owned() { bus_name_owned org.freedesktop.Notifications; }

# start_notice_recorder CALLS [OPTION...]: tests/e2e/notice_recorder.py on the bus,
# recording each Notify call as a JSON line in CALLS; sets recorder_pid.
start_notice_recorder() {
  local calls=$1; shift
  : > "$calls"
  chmod 666 "$calls"
  HOME="$e2e_home" DBUS_SESSION_BUS_ADDRESS=$bus_address "${user_runner[@]}" \
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/notice_recorder.py" "$calls" "$@" \
    >"$e2e_work/recorder.log" 2>&1 &
  recorder_pid=$!
  e2e_pids+=("$recorder_pid")
  wait_until 30 notification_name_owned || fail "the recorder took no notification name: $(cat "$e2e_work/recorder.log")"
}
# start_dunst NOTICES [PICK]: dunst on the test user's session bus ($bus_address), adding
# each notice it shows to NOTICES as a JSON line with its app, summary and body, as the
# recorder does; sets dunst_pid. Its context menu (dunst_menu_pick) takes the first entry
# that holds PICK, as a user picking it there would; the entries it offered are kept in
# $e2e_work/dunst-menu.
start_dunst() {
  local notices=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  : > "$notices"
  : > "$e2e_work/dunst-menu"
  chmod 666 "$notices" "$e2e_work/dunst-menu"
  printf '[global]\n    monitor = 0\n    dmenu = %s\n[record]\n    summary = "*"\n    script = %s\n' \
    "$here/dunst_pick.sh" "$here/dunst_record.py" > "$e2e_work/dunstrc"
  HOME="$e2e_home" XDG_RUNTIME_DIR="$e2e_home/runtime" DBUS_SESSION_BUS_ADDRESS=$bus_address \
    KIVORA_DUNST_NOTICES="$notices" KIVORA_DUNST_PICK="${2:-}" KIVORA_DUNST_MENU="$e2e_work/dunst-menu" \
    "${user_runner[@]}" dunst -config "$e2e_work/dunstrc" >"$e2e_work/dunst.log" 2>&1 &
  dunst_pid=$!
  e2e_pids+=("$dunst_pid")
  wait_until 30 notification_name_owned || fail "dunst took no notification name: $(cat "$e2e_work/dunst.log")"
}
# dunst_menu_pick: opens dunst's context menu for its first notice, as the keyboard
# shortcut a user would press does (the notices offer no default action).
dunst_menu_pick() { DBUS_SESSION_BUS_ADDRESS=$bus_address as_user dunstctl action 0; }
# recorded_call CALLS N FIELD: a field of the Nth recorded Notify call.
recorded_call() {
  sed -n "$2p" "$1" | /usr/bin/python3 -c "import json, sys; print(json.load(sys.stdin)['$3'])"
}
recorded_calls() { cat "$1" 2>/dev/null | wc -l; }
