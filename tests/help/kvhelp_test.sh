#!/usr/bin/env bash
# The compiled help as a viewer reads it: contents, index and pages in the code page the
# help declares (936, written as GB18030), every page listed in the contents and the
# index under its name, every page reachable by links from the first page, what the pages
# say and the texts they quote from the programs.
# Usage: kvhelp_test.sh PROGRAM_FOLDER (needs extract_chmLib and enum_chmLib of libchm-bin, and python3)
set -euo pipefail
chm="$1/kvhelp.chm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0

[ -f "$chm" ] || { echo "FAIL: no $chm" >&2; exit 1; }
extract_chmLib "$chm" "$work/chm" >/dev/null

# readable FILE: the file in code page 936, as UTF-8; fails when it is not (a UTF-8 file
# with Chinese in it is never valid in both).
readable() {
  if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 && LC_ALL=C grep -q -P '[\x80-\xff]' "$1"; then
    return 1
  fi
  iconv -f GB18030 -t UTF-8 "$1"
}

# Each page and the name it has in the contents.
pages=(
  "index.html|Kivora 简介"
  "notewindow.html|桌面便条"
  "manager.html|便条管理器"
  "reminders.html|定时提醒"
  "settings.html|设置与开机启动"
  "questions.html|常见问题"
)

contents=$(readable "$work/chm/toc.hhc") || fail "the contents are not in code page 936"
index=$(readable "$work/chm/kvhelp.hhk") || fail "the index is missing or not in code page 936"
# The compiler's binary index holds the keywords in another encoding than the help's
# code page, and viewers prefer it to the index file: it shows them as "????".
enum_chmLib "$chm" | grep -q 'WWKeywordLinks' && fail "the index is also stored in binary form"

for row in "${pages[@]}"; do
  page=${row%%|*} name=${row#*|}
  entry="<param name=\"Name\" value=\"$name\"><param name=\"Local\" value=\"$page\">"
  grep -qF "$entry" <<<"$contents" || fail "the contents do not list $page as \"$name\""
  grep -qF "value=\"$page\"" <<<"$index" || fail "the index does not lead to $page"
  [ -f "$work/chm/$page" ] || { fail "$page is not in the help"; continue; }
  text=$(readable "$work/chm/$page") || { fail "$page is not in code page 936"; continue; }
  grep -qi 'charset=gb2312' <<<"$text" || fail "$page does not declare its code page"
  grep -q '<title>[^<]*[^ -~<][^<]*</title>' <<<"$text" || fail "$page has no Chinese title"
done

# What the pages say about the programs: sentences that describe them wrongly, and the
# right ones (a pattern matches within one sentence, tags taken out; page * is every page).
#   page | must or never | pattern
claims=(
  # The pin, the numbers and Esc of the note window.
  "notewindow.html|never|图钉[^。]*右键|右键[^。]*图钉"
  "questions.html|never|图钉[^。]*右键|右键[^。]*图钉"
  "notewindow.html|never|左上[^。]*图钉"
  "notewindow.html|never|便条[一二三]"
  "notewindow.html|never|放弃修改"
  "notewindow.html|must|顶部中间的红色图钉"
  "notewindow.html|must|双击图钉，便条回到"
  "notewindow.html|must|“1”、“2”、“3”"
  "notewindow.html|must|按 Esc 退出编辑状态，但不保存"
  "questions.html|must|双击便条的图钉"
  # Where the notes live: the program folder only where its user may write it.
  "*|never|便条[^。]*(保存|放)在程序文件夹"
  "*|never|只要[^。]*(复制|移动)[^。]*便条[^。]*带走"
  "index.html|must|程序文件夹可以写入时[^。]*数据文件夹就是程序文件夹"
  "index.html|must|/usr/lib/kivora[^。]*~/\.local/share/kivora"
  "index.html|must|XDG_DATA_HOME/kivora"
  "index.html|must|Windows 上是 %LOCALAPPDATA%.Kivora"
  "index.html|must|只有您自己能读写"
  "index.html|must|只有在第一种情况下[^。]*(复制|移动)[^。]*便条"
  "questions.html|must|不能写入时[^。]*~/\.local/share/kivora"
  # One note window and one manager per data folder, not per user.
  "*|never|同一时间只(能打开|运行)一个"
  "index.html|must|每个数据文件夹各有自己的桌面便条和管理器"
  "index.html|must|自己编译的文件夹里的程序和软件包的程序可以同时运行"
  "notewindow.html|must|一个数据文件夹只能打开一个桌面便条"
  "notewindow.html|must|在另一个显示器上时[^。]*哪个显示器"
  "manager.html|must|一个数据文件夹只运行一个管理器"
  "manager.html|must|在另一个显示器上[^。]*哪个显示器"
  # A first start is ready to type in.
  "notewindow.html|must|第一次打开时[^。]*“1”[^。]*保存"
  "manager.html|must|第一次启动时[^。]*便条一[^。]*保存"
  # Unsaved words are dropped only when the user says so; a log-out waits only for the save question.
  "*|never|没有保存的修改会被丢弃"
  "manager.html|must|载入另一张便条时，如果编辑框中有没保存的修改，程序会先询问"
  "manager.html|must|注销或关机时，程序只询问是否保存：定时提醒正在运行的提示不会等您回答"
  # A window wholly on its screen; the pin puts it back at its reset place.
  "*|never|一部分在屏幕外[^。]*双击"
  "notewindow.html|must|完整地显示在它所在的屏幕上，任何缩放比例"
  "questions.html|must|完整地显示在它所在的屏幕上，任何缩放比例"
  # Reminders: missed ones ring at the start, the notice's buttons.
  "*|never|提醒只在管理器运行时"
  "reminders.html|must|在管理器启动时补响一次"
  "reminders.html|must|“便条[一二三]的定时提醒（[0-9]+:[0-9]{2}）已错过”"
  "reminders.html|must|最后看守提醒的时间[^。]*lastwatch\.dat"
  "reminders.html|must|这个时间以后、而且在最近 24 小时以内的最后一次提醒"
  "reminders.html|must|星期五[^。]*星期一 9:31 启动时，星期一 8:00 的提醒补响"
  "reminders.html|must|第一次启动管理器"
  "reminders.html|must|时钟往回调"
  "reminders.html|must|只读的程序文件夹[^。]*lastwatch\.dat"
  "reminders.html|must|能显示按钮时[^。]*“查看便条”[^。]*“10分钟后提醒”"
  "questions.html|must|最近 24 小时以内的最后一次提醒"
)
for row in "${claims[@]}"; do
  IFS='|' read -r page rule pattern <<<"$row"
  if [ "$page" = "*" ]; then targets=("${pages[@]%%|*}"); else targets=("$page"); fi
  for target in "${targets[@]}"; do
    [ -f "$work/chm/$target" ] || continue
    text=$(readable "$work/chm/$target" | sed 's/<[^>]*>//g') || continue
    said=$(LC_ALL=C.UTF-8 grep -oE "$pattern" <<<"$text" | head -n1 || true)
    if [ "$rule" = never ] && [ -n "$said" ]; then
      fail "$target says what the programs do not: $said"
    elif [ "$rule" = must ] && [ -z "$said" ]; then
      fail "$target does not say \"$pattern\""
    fi
  done
done

# Texts the pages quote from the programs, found in both: a text the programs no longer
# show makes the page wrong. Programs hold their texts in UTF-16 or UTF-8.
#   page | program | text
quoted=(
  "notewindow.html|kv2|“程序已执行”"
  "notewindow.html|kv2|“便条已在别处保存，按Esc载入”"
  "manager.html|quillary2|“欢迎使用Kivora”"
  "manager.html|quillary2|“已保存”"
  "reminders.html|quillary2|定时提醒已开启”"
  "reminders.html|quillary2|“时间格式错误”"
  "reminders.html|quillary2|的定时提醒（"
  "reminders.html|quillary2|）已错过”"
  "reminders.html|quillary2|“查看便条”"
  "reminders.html|quillary2|“10分钟后提醒”"
  "settings.html|quillary2|“左边距和上边距必须是数字”"
  "settings.html|quillary2|“请输入数字”"
)
for row in "${quoted[@]}"; do
  IFS='|' read -r page program quote <<<"$row"
  text=$(readable "$work/chm/$page" | sed 's/<[^>]*>//g') || continue
  grep -qF "$quote" <<<"$text" || fail "$page does not quote $quote"
  python3 - "$1/$program" "${quote//[“”]/}" <<'CHECK' || fail "$program does not show the text $quote that $page quotes"
import sys
binary = open(sys.argv[1], "rb").read()
text = sys.argv[2]
sys.exit(0 if text.encode("utf-16-le") in binary or text.encode("utf-8") in binary else 1)
CHECK
done

# Every page from the first page (the default topic), link by link.
reached=(index.html)
queue=(index.html)
while [ ${#queue[@]} -gt 0 ]; do
  page=${queue[0]}; queue=("${queue[@]:1}")
  for link in $(grep -o 'href="[^"#]*\.html' "$work/chm/$page" | sed 's/href="//' | sort -u); do
    if [[ " ${reached[*]} " != *" $link "* ]]; then
      reached+=("$link")
      queue+=("$link")
    fi
  done
done
for row in "${pages[@]}"; do
  page=${row%%|*}
  [[ " ${reached[*]} " == *" $page "* ]] || fail "no link leads to $page from the first page"
done

[ "$failed" -eq 0 ] || exit 1
echo "kvhelp.chm: all passed"
