#!/bin/sh
# dunst's menu command: dunst writes the entries of its context menu, one a line, and
# takes the line written back. This picks the first that holds KIVORA_DUNST_PICK, as a
# user would, and keeps the entries offered in KIVORA_DUNST_MENU.
tee -a "$KIVORA_DUNST_MENU" | grep -m1 -F -- "$KIVORA_DUNST_PICK"
