#!/usr/bin/env bash
# Takes the README's pictures of the note window and the manager: docs/images/*.png.
# Rerun it when the look changes. The programs run from a copy of the program folder
# with sample notes, on a virtual X server of their own with openbox and a notification
# area (trayer); ImageMagick's `import` takes the pictures.
# Usage: scripts/screenshots.sh [BUILD_FOLDER]   (default: build, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
# Only this script needs ImageMagick.
kivora_packages+=(imagemagick)
kivora_install_missing
build=${1:-build}
[ -x "$build/kivora/kv2" ] && [ -x "$build/kivora/quillary2" ] || kivora_build
out=docs/images
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "screenshots: $*" >&2; exit 1; }

# The programs see a home, runtime folder and log-on entries of their own.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A program folder with the notes the pictures show.
folder="$work/kivora"
mkdir -p "$folder"
cp "$build"/kivora/{kv2,quillary2,doorbell.wav,readme.txt,remin.ini} "$folder/"
note() {  # FILE TEXT COLOUR: a note saved on Monday 14 December 2026
  printf '"12-14-2026 星期一 9:30:00","%s",%s,"",12,#FALSE#,#FALSE#\r\n' "$2" "$3" \
    | iconv -f UTF-8 -t GB18030 > "$folder/$1"
}
note note.dat $'周五下午三点：和李老师讨论新学期的课程安排。\r\n记得带上教材样书和上学期的成绩单。\r\n\r\n顺路去邮局寄包裹。' 12640511
note note2.dat '买牛奶、面包和鸡蛋' 13434828
note note3.dat '每周一上午交周报' 16777164
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=1[remin]=0[dskvr]=0' > "$folder/config.dat"
printf ' 1200  1200 \r\n' > "$folder/pset.dat"   # twips: 80,80 pixels

# wait_for SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tries=$(($1 * 10)) _; shift
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
visible_window() { xdotool search --onlyvisible "--$1" "$2" 2>/dev/null | head -n1; }
shows() { [ -n "$(visible_window "$@")" ]; }

# A virtual X server on a display it picks itself, a desktop colour, openbox, trayer.
report="$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$report" 2>/dev/null &
pids+=("$!")
wait_for 10 test -s "$report" || fail "the virtual X server did not start"
export DISPLAY=":$(head -n1 "$report")"
xsetroot -solid '#3b6ea5'
openbox >/dev/null 2>&1 &
pids+=("$!")
wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true \
  --transparent false --tint 0xdddddd >/dev/null 2>&1 &
pids+=("$!")
wait_for 10 shows class trayer || fail "trayer did not start"

# The note window on the desktop, with the pointer resting on it (opaque).
"$folder/kv2" 2>/dev/null &
pids+=("$!")
wait_for 10 shows class kv2 || fail "kv2 showed no window"
note_window=$(visible_window class kv2)
eval "$(xdotool getwindowgeometry --shell "$note_window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1  # the hover timer and the window manager settle
import -window root -crop "$((WIDTH + 80))x$((HEIGHT + 80))+$((X - 40))+$((Y - 40))" +repage \
  "$out/note-window.png"
kill "${pids[-1]}"

# The manager's main window with note one in the editor, and its tray icon.
"$folder/quillary2" 2>/dev/null &
pids+=("$!")
wait_for 20 shows name '^Kivora v2\.2$' || fail "the manager showed no main window"
main_window=$(visible_window name '^Kivora v2\.2$')
xdotool mousemove 0 0
sleep 6  # the welcome balloon goes away
import -frame -window "$main_window" "$out/manager.png"
echo "Wrote $out/note-window.png and $out/manager.png"
