#!/usr/bin/env bash
# End-to-end: the Debian package, as cpack makes it and as users meet it.
#  1. cpack makes kivora_<version>_<arch>.deb; lintian finds no error in it; it holds the
#     program folder, launchers, desktop files and Debian's documents, all root's, and
#     depends on the libraries the programs link.
#  2. Unpacked (dpkg-deb -x) into a folder of root's and run from there by a user who is
#     not root, at scale 1 and 2: the manager starts from its launcher and saves a note
#     into the user's own data folder ($XDG_DATA_HOME/kivora, else
#     ~/.local/share/kivora), made 0700 and given the default schedule; the note window
#     it starts from the package's folder shows that note and saves into the same file.
#     The program folder stays as it was; another user cannot read the notes.
#  3. Where the machine allows it (root, apt, every dependency installed): apt-get
#     installs the package, the round of 2 runs on /usr, and apt-get remove takes the
#     programs and leaves every user's notes.
# Usage: deb_e2e.sh BUILD_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
build=$(realpath "$1")
app_id=org.kivora.Kivora
unset DBUS_SESSION_BUS_ADDRESS XDG_DATA_HOME  # trayer's notification area; the default data home
cd /

# ---- 1. The package ---------------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$e2e_work/package" > "$e2e_work/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$e2e_work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$e2e_work/package/kivora_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$e2e_work/package")"

as_user lintian --fail-on error --tag-display-limit 0 "$deb" > "$e2e_work/lintian.log" 2>&1 \
  || fail "lintian: $(cat "$e2e_work/lintian.log")"
sed 's/^/lintian says: /' "$e2e_work/lintian.log"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kivora ] || fail "the package is called $(field Package)"
[ "$(field Section)" = utils ] || fail "the package's section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
for needed in libqt6widgets6 libc6 qt6-qpa-plugins; do
  [[ "$(field Depends)" == *"$needed"* ]] || fail "the package does not depend on $needed: $(field Depends)"
done

# path, mode: what the package holds, every entry root's.
dpkg-deb -c "$deb" > "$e2e_work/contents"
while read -r path mode; do
  grep -qE "^$mode root/root .* \./$path\$" "$e2e_work/contents" || fail "the package lacks $path ($mode root/root)"
done <<EOF
usr/lib/kivora/kv2 -rwxr-xr-x
usr/lib/kivora/quillary2 -rwxr-xr-x
usr/lib/kivora/kvhelp.chm -rw-r--r--
usr/lib/kivora/readme.txt -rw-r--r--
usr/lib/kivora/doorbell.wav -rw-r--r--
usr/lib/kivora/remin.ini -rw-r--r--
usr/bin/kivora-manager -rwxr-xr-x
usr/bin/kivora-note -rwxr-xr-x
usr/share/applications/$app_id.desktop -rw-r--r--
usr/share/metainfo/$app_id.metainfo.xml -rw-r--r--
usr/share/icons/hicolor/scalable/apps/$app_id.svg -rw-r--r--
usr/share/icons/hicolor/48x48/apps/$app_id.png -rw-r--r--
usr/share/doc/kivora/copyright -rw-r--r--
usr/share/doc/kivora/changelog.gz -rw-r--r--
usr/share/man/man1/kivora-manager.1.gz -rw-r--r--
EOF
if grep -vE '^(d|-)[rwx-]{9} root/root ' "$e2e_work/contents"; then fail "entries above are not root's"; fi

# Unpacked as a system install lies: a folder of root's, read-only to the user.
unpacked="$e2e_work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
make_read_only "$unpacked"
trap 'chmod -R u+w "$e2e_work" 2>/dev/null || true; e2e_cleanup' EXIT  # without root, so it may be removed
grep -qx "Exec=\"/usr/bin/kivora-manager\"" "$unpacked/usr/share/applications/$app_id.desktop" \
  || fail "the desktop entry runs $(grep ^Exec= "$unpacked/usr/share/applications/$app_id.desktop")"
desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate rejects the entry"

# ---- 2. A user's round ------------------------------------------------------------------
folder_state() { (cd "$1" && ls -lA --time-style=+ && md5sum ./*); }
mode_of() { stat -c %a "$1"; }
holding() { grep -lF "$2" "$1"/note*.dat 2>/dev/null | head -n1; }

# user_round NAME FACTOR PREFIX DATA_HOME STORE: as the test user at scale FACTOR, with
# $XDG_DATA_HOME set to DATA_HOME (unset when empty), the manager of PREFIX/bin saves a
# note and opens the note window, which shows it and saves it again: both into STORE.
user_round() {
  local name=$1 factor=$2 prefix=$3 data_home=$4 store=$5
  local programs="$3/lib/kivora" environment=(QT_SCALE_FACTOR="$2") manager note_pid x y file
  [ -n "$data_home" ] && environment+=(XDG_DATA_HOME="$data_home")
  local programs_before
  programs_before=$(folder_state "$programs")
  start_x_server
  start_tray_host

  start_program manager "${environment[@]}" "$prefix/bin/kivora-manager"
  wait_until 60 main_window_shown || fail "$name: the manager showed no main window"
  [ "$(readlink "/proc/$manager/exe")" = "$programs/quillary2" ] \
    || fail "$name: kivora-manager runs $(readlink "/proc/$manager/exe")"
  [ "$(mode_of "$store")" = 700 ] || fail "$name: the data folder $store has mode $(mode_of "$store")"
  cmp -s "$store/remin.ini" "$programs/remin.ini" || fail "$name: the data folder got no default schedule"

  read -r x y < <(window_position "$(main_window)")
  local editor_x=$((x + 150 * factor + 100)) editor_y=$((y + 75 * factor))
  # A first start has no note loaded: 文件 > 载入 > the second note, then typed and saved.
  xdotool mousemove "$editor_x" "$editor_y" sleep 0.2 click 1 sleep 0.3 key alt+f sleep 0.4 key l \
    sleep 0.4 key Down sleep 0.2 key Return
  xdotool mousemove "$editor_x" "$editor_y" sleep 0.2 click 1 sleep 0.2 key ctrl+End
  xdotool type --delay 30 "saved by $name"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 20 holding "$store" "saved by $name" || fail "$name: the manager's save is not in $store"
  file=$(holding "$store" "saved by $name")

  # 查看便条 (Alt+S, V): the note window of the same program folder, on the same files.
  xdotool mousemove "$editor_x" "$editor_y" sleep 0.2 key alt+s sleep 0.5 key v
  note_pid=$(note_window_pid) || fail "$name: 查看便条 showed no note window"
  e2e_pids+=("$note_pid")
  [ "$(readlink "/proc/$note_pid/exe")" = "$programs/kv2" ] \
    || fail "$name: the manager started $(readlink "/proc/$note_pid/exe")"
  read -r x y < <(window_position "$(find_window class kv2)")
  local text_x=$((x + 100 * factor)) text_y=$((y + 150 * factor))
  shown_text "$text_x" "$text_y" "saved by $name" "$name: the note window"
  xdotool mousemove "$text_x" "$text_y" click --repeat 2 --delay 80 1 sleep 0.3
  xdotool key ctrl+End sleep 0.1 type --delay 30 " and kv2"
  xdotool keydown ctrl key s keyup ctrl
  wait_until 20 grep -qF "saved by $name and kv2" "$file" || fail "$name: the note window's save is not in $file"

  [ "$(folder_state "$programs")" = "$programs_before" ] || fail "$name: the program folder changed"
  if [ "$(id -u)" -eq 0 ]; then
    if setpriv --reuid=65533 --regid=65533 --clear-groups cat "$file" >/dev/null 2>&1; then
      fail "$name: another user can read $file"
    fi
  fi
  kill "$note_pid" "$manager"
  process_ends "$manager" 20 || fail "$name: the manager did not end"
  process_ends "$note_pid" 20 || fail "$name: kv2 did not end"
  kill "$tray_pid"
  stop_x_server
}

# The base folder for DATA_HOME exists, readable by all: the data folder alone keeps
# others out.
mkdir -p "$e2e_home/xdg data"
give_to_user "$e2e_home/xdg data"
# name factor prefix data-home store
while read -r name factor prefix data_home store; do
  [ "$data_home" = - ] && data_home=""
  user_round "$name" "$factor" "${prefix//+/ }" "${data_home//+/ }" "${store//+/ }"
done <<EOF
unpacked-x1 1 $unpacked/usr $e2e_home/xdg+data $e2e_home/xdg+data/kivora
unpacked-x2 2 $unpacked/usr - $e2e_home/.local/share/kivora
EOF
[ "$(mode_of "$e2e_home/.local")$(mode_of "$e2e_home/.local/share")" = 700700 ] \
  || fail "the folders made on the way to the data folder are open to others"

# ---- 3. apt-get install and remove -----------------------------------------------------
apt_skip() { echo "apt-get install skipped: $*"; }
if [ "$(id -u)" -ne 0 ]; then
  apt_skip "not root"
elif ! command -v apt-get >/dev/null; then
  apt_skip "no apt-get"
elif dpkg-query -W -f='${Status}' kivora 2>/dev/null | grep -q installed; then
  apt_skip "a kivora package is installed already, which this test would take away"
elif apt-get install -s "$deb" 2>/dev/null | grep '^Inst ' | grep -vq '^Inst kivora '; then
  apt_skip "it would download $(apt-get install -s "$deb" | grep '^Inst ' | grep -v '^Inst kivora ' | cut -d' ' -f2 | xargs)"
else
  trap 'apt-get remove -y -qq kivora >/dev/null 2>&1 || true; chmod -R u+w "$e2e_work" 2>/dev/null || true; e2e_cleanup' EXIT
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" > "$e2e_work/apt.log" 2>&1 \
    || fail "apt-get install failed: $(cat "$e2e_work/apt.log")"
  user_round apt-x1 1 /usr "$e2e_home/apt data" "$e2e_home/apt data/kivora"
  before=$(md5sum "$e2e_home/xdg data/kivora"/* "$e2e_home/.local/share/kivora"/* "$e2e_home/apt data/kivora"/*)
  apt-get remove -y -qq -o DPkg::Lock::Timeout=300 kivora > "$e2e_work/apt.log" 2>&1 \
    || fail "apt-get remove failed: $(cat "$e2e_work/apt.log")"
  for path in /usr/lib/kivora /usr/bin/kivora-manager "/usr/share/applications/$app_id.desktop"; do
    [ ! -e "$path" ] || fail "apt-get remove left $path"
  done
  [ "$(md5sum "$e2e_home/xdg data/kivora"/* "$e2e_home/.local/share/kivora"/* "$e2e_home/apt data/kivora"/*)" = "$before" ] \
    || fail "apt-get remove changed the users' notes"
fi
echo "Debian package end-to-end: passed"
