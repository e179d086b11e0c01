#!/usr/bin/env bash
# End-to-end: Kivora installed with `cmake --install` into a prefix of an unprivileged
# user's own, as that user.
#  1. The layout: the program folder with both programs and every companion file,
#     writable by the user; the launchers; the icon in every size; the desktop launcher
#     and the software-centre description pass their validators and name each other.
#  2. At scale factor 2: kivora-note, run through a symbolic link from another folder,
#     shows the note window from the program folder and saves an edit into it.
#  3. The desktop launcher, started as a desktop starts it (gio launch), runs the
#     installed manager, which puts up its window and its tray icon and opens the
#     installed note window from its menu.
#  4. Installing again while both programs run replaces the programs and keeps the
#     user's notes and reminder schedule.
#  5. A prefix the user cannot write: the install fails and says so. An installed program
#     folder that became read-only (as a system-wide install is): the note window still
#     shows the note, and a save says that it failed.
# Usage: install_e2e.sh BUILD_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
build=$(realpath "$1")
app_id=org.kivora.Kivora
unset DBUS_SESSION_BUS_ADDRESS  # the tray is the X11 notification area of trayer
cd /  # the programs are run from elsewhere than their folder, as from a desktop

# The install writes its list of installed files into the build folder. When the build
# belongs to root, that one file is lent to the test user and given back afterwards.
manifest="$build/install_manifest.txt"
if [ "$(id -u)" -eq 0 ]; then
  touch "$manifest"
  manifest_owner=$(stat -c %u:%g "$build")
  chown "$e2e_uid:$e2e_gid" "$manifest"
  trap 'chown "$manifest_owner" "$manifest"; e2e_cleanup' EXIT
fi
as_user test -r "$build/cmake_install.cmake" || fail "the test user cannot read the build folder $build"

install_into() { as_user cmake --install "$build" --prefix "$1"; }

prefix="$e2e_home/my apps"   # a blank in the path, as in any launcher's quoting
programs="$prefix/lib/kivora"
install_into "$prefix" > "$e2e_work/install.log" 2>&1 || fail "the install failed: $(cat "$e2e_work/install.log")"

# ---- 1. The layout ------------------------------------------------------------------
for file in kv2 quillary2 readme.txt doorbell.wav kvhelp.chm remin.ini; do
  [ -s "$programs/$file" ] || fail "the program folder lacks $file"
done
for file in kv2 quillary2 ../../bin/kivora-manager ../../bin/kivora-note; do
  as_user test -x "$programs/$file" || fail "$file is not executable"
done
as_user test -w "$programs" || fail "the user cannot write the program folder"
cmp -s "$programs/remin.ini" "$build/kivora/remin.ini" || fail "remin.ini is not the default schedule"

icons="$prefix/share/icons/hicolor"
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{ print $1 "x" $2 }'; }
for size in 16 24 32 48 64 128 256; do
  png="$icons/${size}x$size/apps/$app_id.png"
  [ -f "$png" ] || fail "no ${size}x$size icon"
  [ "$(png_size "$png")" = "${size}x$size" ] || fail "the ${size}x$size icon is $(png_size "$png")"
done
grep -q '<svg' "$icons/scalable/apps/$app_id.svg" || fail "no scalable icon"

desktop_entry="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop_entry" || fail "desktop-file-validate rejects $desktop_entry"
appstreamcli validate --no-net "$metainfo" > "$e2e_work/appstream.log" 2>&1 \
  || fail "appstreamcli rejects the metainfo: $(cat "$e2e_work/appstream.log")"
grep -qx "Icon=$app_id" "$desktop_entry" || fail "the launcher names another icon"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo names another launcher"

# ---- 2. kivora-note at scale 2 --------------------------------------------------------
start_x_server
mkdir -p "$e2e_home/bin"
ln -s "$prefix/bin/kivora-note" "$e2e_home/bin/kivora-note"
give_to_user "$e2e_home/bin"

# runs_installed PID PROGRAM: the process runs PROGRAM of the installed program folder.
runs_installed() { [ "$(readlink "/proc/$1/exe")" = "$programs/$2" ]; }

# save_in_note_window FACTOR TEXT: at scale FACTOR, clicks "1" (a new program folder
# names no note), double-clicks the note's text, types TEXT at its end and saves with
# Ctrl+S.
save_in_note_window() {
  local x y
  read -r x y < <(window_position "$(find_window class kv2)")
  xdotool mousemove $((x + 12 * $1)) $((y + 246 * $1)) sleep 0.2 click 1 sleep 0.3
  xdotool mousemove $((x + 100 * $1)) $((y + 150 * $1)) sleep 0.2 click --repeat 2 --delay 80 1
  xdotool sleep 0.3 key ctrl+End
  xdotool type --delay 20 "$2"
  xdotool keydown ctrl key s keyup ctrl
}
holds_text() { grep -qF "$2" "$programs/$1"; }

start_program note_pid QT_SCALE_FACTOR=2 PATH="$e2e_home/bin:/usr/bin:/bin" kivora-note
[ "$(note_window_pid)" = "$note_pid" ] || fail "kivora-note showed no note window"
runs_installed "$note_pid" kv2 || fail "kivora-note runs $(readlink "/proc/$note_pid/exe")"
save_in_note_window 2 " installed"
wait_until 10 holds_text note.dat " installed" || fail "the edit was not saved into the program folder"
kill "$note_pid"; process_ends "$note_pid" 10 || fail "kv2 did not end"

# ---- 3. The manager through its desktop launcher --------------------------------------
start_tray_host
# gio launches the entry's Exec line and ends; the manager goes on.
start_program launcher gio launch "$desktop_entry"
wait "$launcher" || fail "gio could not launch $desktop_entry"
wait_until 30 main_window_shown || fail "the manager showed no main window"
manager_pid=$(xdotool getwindowpid "$(main_window)")
e2e_pids+=("$manager_pid")
runs_installed "$manager_pid" quillary2 || fail "the launcher runs $(readlink "/proc/$manager_pid/exe")"
tray_icon_shown() { xwininfo -tree -id "$tray" | grep -q '("quillary2" "quillary2")'; }
wait_until 10 tray_icon_shown || fail "the manager put no icon into the notification area"

# The tree's node 查看便条 starts the note window from the manager's program folder.
read -r x y < <(window_position "$(main_window)")
xdotool mousemove $((x + 80)) $((y + 73)) sleep 0.2 click 1
note_pid=$(note_window_pid) || fail "the manager's 查看便条 showed no note window"
e2e_pids+=("$note_pid")
runs_installed "$note_pid" kv2 || fail "the manager started $(readlink "/proc/$note_pid/exe")"

# ---- 4. Installing again, while both programs run ---------------------------------------
as_user "$KIVORA_FIXTURE" "$programs" "remin=00000|9:00:00,10000|8:30:00,00000|9:00:00" \
  || fail "the reminders could not be written"
before=$(cd "$programs" && md5sum note.dat remin.ini config.dat)
# Older programs in the folder, so both are copied again.
as_user touch -d 2000-01-01 "$programs/kv2" "$programs/quillary2"
install_into "$prefix" > "$e2e_work/install.log" 2>&1 || fail "installing again failed: $(cat "$e2e_work/install.log")"
[ "$(cd "$programs" && md5sum note.dat remin.ini config.dat)" = "$before" ] \
  || fail "installing again changed the user's files"
for program in kv2 quillary2; do
  grep -qF "Installing: $programs/$program" "$e2e_work/install.log" || fail "$program was not copied again"
  cmp -s "$programs/$program" "$build/kivora/$program" || fail "installing again left the old $program"
done
kill -0 "$manager_pid" && kill -0 "$note_pid" || fail "installing again ended a running program"
kill "$note_pid" "$manager_pid"
process_ends "$manager_pid" 10 || fail "the manager did not end"
process_ends "$note_pid" 10 || fail "kv2 did not end"

# ---- 5. Unwritable folders ------------------------------------------------------------
locked="$e2e_work/locked"
mkdir -p "$locked"
make_read_only "$locked"
if install_into "$locked/prefix" > "$e2e_work/install.log" 2>&1; then
  fail "an install into a folder the user cannot write reported success"
fi
grep -q "CMake Error" "$e2e_work/install.log" || fail "a failed install said: $(cat "$e2e_work/install.log")"

make_read_only "$prefix"
before=$(cd "$programs" && md5sum ./*)
start_program note_pid "$prefix/bin/kivora-note"
[ "$(note_window_pid)" = "$note_pid" ] || fail "kivora-note showed no note window from a read-only folder"
save_in_note_window 1 "x"
find_notice >/dev/null || fail "a save into the read-only program folder said nothing"
[ "$(cd "$programs" && md5sum ./*)" = "$before" ] || fail "files in the read-only program folder changed"
kill "$note_pid"
process_ends "$note_pid" 10 || fail "kv2 did not end"
stop_x_server

echo "install end-to-end: passed"
