#!/usr/bin/env bash
# End-to-end: Chinese typed through an input method reaches both programs' text boxes.
# Each case starts its own virtual X server, a private session bus and the input method
# daemon as the test user, then the real program told of the input method, and waits
# until the daemon's input context is focused on the program before typing:
#  - ibus: a small engine (ime_ibus_engine.py) commits "中文便签" for the key 'a'; its
#    log shows the context's focus.
#  - fcitx5: a quick phrase ("kv" + space) commits "中文便签"; the daemon's own debug
#    report names the focused context's program.
# The committed words must arrive in the saved note file (GB18030) and the typed keys must
# not (a key that bypassed the input method would land as a Latin letter).
# Cases: kv2's text box in edit mode and the manager's editor, at scale 1 and 2, with and
# without a window manager, kv2 from a read-only program folder whose note file may be
# written, and the input method named only by XMODIFIERS inside a Wayland session.
# Usage: input_method_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
engine_script="$(cd "$(dirname "$0")" && pwd)/ime_ibus_engine.py"
committed="中文便签"

# im_fixture NAME: a program folder with both programs; note 2 is the current note.
im_fixture() {
  new_fixture "$1 folder" all note2=便条二 records=0-0200 remin="00000|9:00:00,00000|9:00:00,00000|9:00:00" \
    pset=600,1500
}

# ---- ibus --------------------------------------------------------------------------
engine_log="$e2e_work/engine.log"
ibus_address() { as_user env "${session_env[@]}" ibus address 2>/dev/null; }
ibus_up() { [[ "$(ibus_address)" == unix:* ]]; }
focus_ins() { grep -c '^focus-in' "$engine_log" || true; }
more_focus_ins_than() { [ "$(focus_ins)" -gt "$1" ]; }

# start_ibus: the daemon in the case's session (it names its address file after the
# session's display, where Qt looks for it) and the test engine as its global engine;
# sets im_server (the name in XMODIFIERS) and im_module (in QT_IM_MODULE).
start_ibus() {
  : > "$engine_log"
  give_to_user "$engine_log"
  as_user env "${session_env[@]}" ibus-daemon --panel=disable --emoji-extension=disable --config=disable --xim=false \
    > "$e2e_work/ibus.log" 2>&1 &
  e2e_pids+=("$!")
  wait_until 30 ibus_up || fail "ibus-daemon did not start: $(cat "$e2e_work/ibus.log")"
  local address
  address=$(ibus_address)
  IBUS_ADDRESS=$address as_user /usr/bin/python3 "$engine_script" "$committed" "$engine_log" \
    2>>"$e2e_work/ibus.log" &
  e2e_pids+=("$!")
  wait_until 30 grep -q '^ready' "$engine_log" || fail "the ibus test engine did not start: $(cat "$e2e_work/ibus.log")"
  im_server=ibus
  im_module=ibus
}

# ---- fcitx5 ------------------------------------------------------------------------
fcitx_report() {
  as_user dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
    org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null
}
fcitx_up() { fcitx_report | grep -q 'Group'; }

# start_fcitx5: the daemon with its D-Bus front end and quick phrases only; sets
# im_server and im_module.
start_fcitx5() {
  local phrases="$e2e_home/.local/share/fcitx5/data/quickphrase.d"
  mkdir -p "$phrases"
  printf 'kv %s\n' "$committed" > "$phrases/kivora.mb"
  give_to_user "$e2e_home/.local"
  as_user env XDG_DATA_HOME="$e2e_home/.local/share" fcitx5 \
    --disable=classicui,kimpanel,notificationitem,clipboard,emoji,spell,wayland,waylandim,xim,fcitx4frontend,ibusfrontend,notifications,unicode,imselector \
    > "$e2e_work/fcitx5.log" 2>&1 &
  e2e_pids+=("$!")
  wait_until 30 fcitx_up || fail "fcitx5 did not start: $(cat "$e2e_work/fcitx5.log")"
  im_server=fcitx
  im_module=fcitx
}

# ---- Typing ------------------------------------------------------------------------
# focused_on FRAMEWORK PROGRAM FOCUS_INS: the daemon's input context is focused on PROGRAM
# (ibus: a focus-in after the FOCUS_INS counted before the click).
focused_on() {
  case "$1" in
    ibus) more_focus_ins_than "$3" ;;
    fcitx5) fcitx_report | grep -q "program:$2 .*focus:1" ;;
  esac
}

# type_through FRAMEWORK: the keys that make the input method commit the words.
type_through() {
  case "$1" in
    ibus) xdotool type --delay 50 "a" ;;
    fcitx5) xdotool key super+grave sleep 0.3 type --delay 50 "kv"; xdotool sleep 0.3 key space ;;
  esac
}

note_text() { iconv -f GB18030 -t UTF-8 "$1" | cut -d'"' -f4; }
note_holds() { [ "$(note_text "$1")" = "$2" ]; }

# ---- The cases ---------------------------------------------------------------------
# How the program learns the input method: QT_IM_MODULE, or inside a Wayland session
# (where both programs take X11) from the XMODIFIERS that desktops set for X11 programs.
# framework  program    scale  window manager  program folder  chosen by
cases="
ibus       kv2        1      none            writable        QT_IM_MODULE
fcitx5     quillary2  1      none            writable        QT_IM_MODULE
fcitx5     kv2        2      openbox         read-only       QT_IM_MODULE
ibus       quillary2  2      openbox         writable        QT_IM_MODULE
fcitx5     kv2        1      openbox         writable        XMODIFIERS
ibus       quillary2  1      none            writable        XMODIFIERS
"

while read -r framework program factor manager access chosen_by; do
  [ -n "$framework" ] || continue
  case_name="$framework into $program at x$factor ($manager, $access, $chosen_by)"
  first_of_case=${#e2e_pids[@]}
  start_x_server
  [ "$manager" = openbox ] && start_window_manager
  start_session_bus
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
  if [ "$chosen_by" = QT_IM_MODULE ]; then
    session_env=()
  else
    # A Wayland session (its display is never reached: the programs take X11).
    session_env=(WAYLAND_DISPLAY=kivora-absent)
  fi
  "start_$framework"
  if [ "$chosen_by" = QT_IM_MODULE ]; then
    im_env=(QT_IM_MODULE="$im_module")
  else
    # No platform given (QT_QPA_PLATFORM emptied): the program itself takes X11.
    im_env=("${session_env[@]}" QT_QPA_PLATFORM= XMODIFIERS="@im=$im_server")
  fi
  folder=$(im_fixture "$framework $program x$factor $chosen_by")
  if [ "$access" = read-only ]; then
    make_read_only "$folder"
    give_to_user "$folder/note2.dat" "$folder/config.dat"
    chmod u+w "$folder/note2.dat" "$folder/config.dat"
  fi

  before_click=$(focus_ins 2>/dev/null || echo 0)
  if [ "$program" = kv2 ]; then
    start_program program_pid "${im_env[@]}" QT_SCALE_FACTOR="$factor" "$folder/kv2"
    window=$(find_window class kv2) || fail "$case_name: kv2 showed no window"
    read -r x y < <(window_position "$window")
    # A double-click on the text puts the box into edit mode.
    xdotool mousemove $((x + 100 * factor)) $((y + 150 * factor)) click --repeat 2 --delay 80 1
  else
    start_tray_host
    start_program program_pid "${im_env[@]}" QT_SCALE_FACTOR="$factor" "$folder/quillary2"
    window=$(find_window name "$manager_title_pattern") || fail "$case_name: the manager showed no window"
    read -r x y < <(window_position "$window")
    xdotool mousemove $((x + 150 * factor + 100)) $((y + 75 * factor)) click 1
  fi
  if ! wait_until 20 focused_on "$framework" "$program" "$before_click"; then
    # Seen a few times in a hundred cases, all with fcitx5 and the manager just shown: the
    # first click left the daemon's context unfocused, once a second click too. The
    # window is then given the keyboard as a window manager gives it on a click, and
    # clicked again (where the pointer still is); the report shows what the daemon saw
    # after the first.
    echo "$case_name: no focus after the first click; focusing the window and clicking again. The daemon saw:"
    [ "$framework" = fcitx5 ] && fcitx_report | grep -E 'program:' || true
    xdotool windowfocus --sync "$window"
    if [ "$program" = kv2 ]; then xdotool click --repeat 2 --delay 80 1; else xdotool click 1; fi
    wait_until 40 focused_on "$framework" "$program" "$before_click" \
      || fail "$case_name: the input context never took the focus of the text box"
  fi

  xdotool key ctrl+End
  type_through "$framework"
  before=$(md5sum < "$folder/note2.dat")
  xdotool keydown ctrl key s keyup ctrl
  wait_until 20 eval '[ "$(md5sum < "$folder/note2.dat")" != "$before" ]' \
    || fail "$case_name: nothing was saved; the note holds '$(note_text "$folder/note2.dat")'"
  note_holds "$folder/note2.dat" "便条二$committed" \
    || fail "$case_name: the note was saved as '$(note_text "$folder/note2.dat")'"
  kill -0 "$program_pid" || fail "$case_name: $program ended"
  # Everything this case started ends with it (the daemons would outlive their X server),
  # the latest first so that no client sees its X server go.
  case_pids=("${e2e_pids[@]:$first_of_case}")
  for ((i = ${#case_pids[@]} - 1; i >= 0; i--)); do
    kill "${case_pids[i]}" 2>/dev/null || true
    wait "${case_pids[i]}" 2>/dev/null || true
  done
done <<<"$cases"
echo "input method end-to-end: passed"
