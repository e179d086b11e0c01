#!/usr/bin/env bash
# End-to-end: note files larger than any note, or damaged, in both real programs (kv2 and
# quillary2) as an unprivileged user on a virtual X server, each case in both:
#  1. A note file of bytes that are no text (0xFF), just under the size limit: the
#     window shows within about twice the start with a small note (middle of three
#     starts each), and no notice comes.
#  2. 10 MB of 0xFF, and at scale 2 from a read-only folder whose note file may be
#     written, a valid note of 10 MB: the window shows with a notice naming the file and
#     the limit; a save says it failed and leaves the file's bytes as they were.
# Usage: bignote_e2e.sh PROGRAM_FOLDER
source "$(dirname "$0")/e2e_lib.sh"
built=$1
limit=$((256 * 1024))  # the size limit the programs state in their notice ("256 KB")

# big_fixture NAME: a program folder with both programs and config.dat, and no note yet:
# note 1 is the current note; the manager starts shown.
big_fixture() { new_fixture "$1 folder" "kv2 quillary2" records=0-0100; }

# note_of_size BYTES: a valid note file of BYTES bytes, its text "便条" and then digits.
note_of_size() {
  local head='"12-14-2026 8:00:00","\xb1\xe3\xcc\xf5' tail='",0,"",12,#FALSE#,#FALSE#\r\n'
  printf "$head"
  head -c $(($1 - 53)) /dev/zero | tr '\0' 7
  printf "$tail"
}

# Each program's window, and where a typed word goes before Ctrl+S saves it: the note
# window's text after a double-click, the manager's editor after a click.
window_of() {
  case $1 in
    kv2) find_window class kv2 ;;
    quillary2) find_window name "$manager_title_pattern" ;;
  esac
}
type_into() {
  local x y
  read -r x y < <(window_position "$2")
  case $1 in
    kv2) xdotool mousemove $((x + 100 * $3)) $((y + 150 * $3)) click --repeat 2 --delay 80 1 ;;
    quillary2) xdotool mousemove $((x + 250 * $3)) $((y + 75 * $3)) click 1 ;;
  esac
  xdotool sleep 0.2 type --delay 20 "x"
  xdotool keydown ctrl key s keyup ctrl
}

# start_shown PROGRAM [VAR=VALUE...]: starts PROGRAM of $folder, waits for its window;
# sets program_pid, window and took_ms (from the start to the shown window).
start_shown() {
  local program=$1; shift
  local start
  start=$(date +%s%N)
  start_program program_pid "$@" "$folder/$program"
  window=$(window_of "$program") || fail "$program showed no window ($case_name)"
  took_ms=$((($(date +%s%N) - start) / 1000000))
}

# The manager asks about unsaved text at SIGTERM: the programs are killed outright.
stop_program() { kill -KILL "$program_pid"; wait "$program_pid" 2>/dev/null || true; }

# expect_notice WHAT TEXT...: a notice comes whose text holds each TEXT; it is dismissed.
expect_notice() {
  local what=$1 notice text part; shift
  notice=$(find_notice) || fail "$program: $what showed no notice ($case_name)"
  text=$(notice_text "$notice")
  for part in "$@"; do
    [[ "$text" == *"$part"* ]] || fail "$program: $what told: $text ($case_name)"
  done
  dismiss_notice "$notice" || fail "$program: the notice of $what stayed ($case_name)"
}

middle_of() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

start_x_server
for program in kv2 quillary2; do
  # ---- 1. Damaged just under the limit, against a small note ------------------------
  # Three starts of each, taken in turns; their middle times are compared.
  small=$(big_fixture "$program small")
  note_of_size 200 > "$small/note.dat"
  damaged=$(big_fixture "$program damaged")
  head -c $((limit - 1)) /dev/zero | tr '\0' '\377' > "$damaged/note.dat"
  small_times=() damaged_times=()
  for _ in 1 2 3; do
    case_name="small note" folder=$small
    start_shown "$program"
    small_times+=("$took_ms")
    stop_program
    case_name="0xFF under the limit" folder=$damaged
    start_shown "$program"
    no_notice || fail "$program: a damaged note under the limit showed a notice"
    damaged_times+=("$took_ms")
    stop_program
  done
  small_ms=$(middle_of "${small_times[@]}") damaged_ms=$(middle_of "${damaged_times[@]}")
  echo "$program: shown after $damaged_ms ms with a damaged note under the limit, $small_ms ms with a small note"
  [ "$damaged_ms" -le $((2 * small_ms + 200)) ] ||
    fail "$program: a damaged note of $((limit - 1)) bytes took $damaged_ms ms to show (${damaged_times[*]}), a small one $small_ms ms (${small_times[*]})"

  # ---- 2. Beyond the limit ---------------------------------------------------------
  for case_name in "10 MB of 0xFF" "10 MB note, scale 2, read-only folder"; do
    folder=$(big_fixture "$program $case_name")
    factor=1 scale=()
    if [ "$case_name" = "10 MB of 0xFF" ]; then
      head -c $((10 << 20)) /dev/zero | tr '\0' '\377' > "$folder/note.dat"
    else
      note_of_size $((10 << 20)) > "$folder/note.dat"
      make_read_only "$folder"
      give_to_user "$folder/note.dat" "$folder/config.dat"
      chmod u+w "$folder/note.dat" "$folder/config.dat"
      factor=2 scale=(QT_SCALE_FACTOR=2)
    fi
    before=$(cd "$folder" && md5sum ./*)
    start_shown "$program" "${scale[@]}"
    expect_notice "opening the note" "$folder/note.dat" "大于256 KB" "无法打开"
    type_into "$program" "$window" "$factor"
    expect_notice "a save" "便条没有保存" "$folder/note.dat" "便条文件不能大于256 KB"
    [ "$before" = "$(cd "$folder" && md5sum ./*)" ] || fail "$program: files changed ($case_name)"
    kill -0 "$program_pid" || fail "$program ended ($case_name)"
    echo "$program: $case_name: notice shown after $took_ms ms, save refused, file untouched"
    stop_program
  done
done
stop_x_server
echo "big note end-to-end: passed"
