#!/usr/bin/env bash
# Starts the Windows build (scripts/windows-build.sh) under Wine on a virtual X server of
# its own with openbox and a notification area, in a Chinese locale, and takes pictures
# into build-windows/try/: the manager's main window, the note window over it, and the
# note window's second start with its notice.
#
#   scripts/windows-try.sh [SCALE]     SCALE: Qt's scale factor, 1 by default
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-lib.sh
source scripts/windows-lib.sh
scale=${1:-1}
built="$PWD/$windows_out/programs/kivora" pictures="$PWD/$windows_out/try/scale-$scale"
[ -f "$built/kv2.exe" ] && [ -f "$built/quillary2.exe" ] || scripts/windows-build.sh
export KIVORA_MANAGER_TITLE="Kivora v2.2" KIVORA_FIXTURE="$PWD/$windows_out/tools/tests/kvfixture"
# shellcheck source=../tests/e2e/e2e_lib.sh
source tests/e2e/e2e_lib.sh
trap 'windows_stop_wine; e2e_cleanup' EXIT
mkdir -p "$pictures"

windows_chinese_locale
start_x_server
start_window_manager
start_tray_host
windows_start_wine
# Wine hands no QT_* variable of this environment to a Windows program; the user's
# environment in the registry it does.
environment='HKCU\Environment'
wine reg delete "$environment" /v QT_SCALE_FACTOR /f > /dev/null 2>&1 || true
[ "$scale" = 1 ] || wine reg add "$environment" /v QT_SCALE_FACTOR /d "$scale" /f > /dev/null
picture() { scrot --overwrite "$pictures/$1.png"; echo "picture: $pictures/$1.png"; }

folder=$(new_fixture "try folder" "quillary2.exe kv2.exe doorbell.wav kvhelp.chm readme.txt" \
    note1=$'周五下午三点：和李老师讨论新学期的课程安排。\r\n记得带上教材样书。' note2='买牛奶、面包和鸡蛋' \
    records=0-0100 pset=1200,1200)
cp -r "$built/translations" "$built/remin.ini" "$folder/"

# Wine's programs run as this user, in its prefix: the Windows processes' ids are not ours.
start_wine() { wine "$folder/$1" > /dev/null 2>&1 & e2e_pids+=("$!"); }

start_wine quillary2.exe
wait_until 90 main_window_shown || fail "the manager's main window did not show"
picture manager

start_wine kv2.exe
note=$(find_window class kv2) || fail "the note window did not show"
picture note-window
echo "the note window as the window manager sees it:"
xprop -id "$note" WM_CLASS _NET_WM_WINDOW_OPACITY _NET_WM_STATE _NET_WM_WINDOW_TYPE | sed 's/^/  /'
echo "the notification area holds:"; xwininfo -tree -id "$tray" | grep '^ *0x' | sed 's/^ */  /'

start_wine kv2.exe
find_window name '^注意$' > /dev/null || fail "a second note window told nothing"
picture second-start

# A killed note window keeps no later start out: Windows frees its mutex with it.
wine taskkill /F /IM kv2.exe > /dev/null 2>&1 || fail "taskkill could not end kv2.exe"
kv2_windows() { search_windows --onlyvisible --class kv2 | sort; }
kv2_gone() { [ -z "$(kv2_windows)" ]; }
wait_until 60 kv2_gone || fail "kv2.exe still shows a window after taskkill"
# The notice is a window of kv2.exe too: a note window is any other.
note_window_shown() { comm -23 <(kv2_windows) <(notice_windows | sort) | grep -q .; }
kv2_answered() { note_window_shown || notice_shown; }
start_wine kv2.exe
wait_until 60 kv2_answered || fail "kv2.exe showed nothing after a killed one"
picture after-kill
no_notice || fail "the start after a killed note window was told it already runs"
echo "windows-try: both programs started under Wine"
