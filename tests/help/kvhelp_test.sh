#!/usr/bin/env bash
# The compiled help as a viewer reads it: contents, index and pages in the code page the
# help declares (936, written as GB18030), every page listed in the contents and the
# index under its name, and every page reachable by links from the first page.
# Usage: kvhelp_test.sh PROGRAM_FOLDER (needs extract_chmLib and enum_chmLib of libchm-bin)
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
# right ones (a pattern matches within one sentence, tags taken out).
#   page | must or never | pattern
claims=(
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
)
for row in "${claims[@]}"; do
  IFS='|' read -r page rule pattern <<<"$row"
  [ -f "$work/chm/$page" ] || continue
  text=$(readable "$work/chm/$page" | sed 's/<[^>]*>//g') || continue
  said=$(LC_ALL=C.UTF-8 grep -oE "$pattern" <<<"$text" | head -n1 || true)
  if [ "$rule" = never ] && [ -n "$said" ]; then
    fail "$page says what the programs do not: $said"
  elif [ "$rule" = must ] && [ -z "$said" ]; then
    fail "$page does not say \"$pattern\""
  fi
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
