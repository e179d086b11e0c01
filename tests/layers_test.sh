#!/usr/bin/env bash
# Each layer includes only itself and the layers it stands on (README's map), and the
# core includes no Qt header. Prints every include that crosses a layer the wrong way.
set -uo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [core]="core"
    [platform/system]="core"
    [platform/window]="core platform/window"
    [platform/desktop]="core platform/window platform/desktop"
    [framework]="core platform/window framework"
    [app]="core platform/window framework app"
    [notewindow]="core platform/window framework app notewindow"
    [manager]="core platform/window platform/desktop framework app manager"
)

layer_of() {  # the layer an included path belongs to
    case $1 in
        platform/*/*) echo "${1%/*}" ;;
        */*) echo "${1%%/*}" ;;
        *) echo "(no folder)" ;;
    esac
}

status=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line text; do
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<< "$text")
        layer=$(layer_of "$included")
        if [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
            echo "$file:$line: $folder includes $included ($layer)"
            status=1
        fi
    done < <(grep -rn '#include "' "$folder" --include='*.h' --include='*.cpp' \
                 | grep -v '\.moc"')
done
if grep -rnE '#include <Q|#include <qt' core platform/system --include='*.h' --include='*.cpp'; then
    echo "the Qt-free core includes a Qt header"
    status=1
fi
[ $status -eq 0 ] && echo "every include keeps to its layer"
exit $status
