#!/usr/bin/python3
"""A screen reader's view of the running programs, through the accessibility bus.

Walks each window of the manager (welcome balloon, main window, 设置, 定时提醒设置,
关于Kivora) and the note window, failing on any control that takes the focus or offers an
action without a name; checks a few names and roles, and the texts a sighted user reads:
the note window's text box, saved-at line and which note is shown (checked), the
manager's status line and clock (their descriptions, and each status change heard as it
happens), the tree's column and the reminder preview; and works the manager and the note
window from the keyboard alone (xdotool keys), following the focus as the screen reader
does, which never stops at a plain label.

Usage: accessibility_walk.py NOTE_FOLDER NOTE1_TEXT NOTE2_TEXT NOTE3_TEXT SAVE(yes|no) READY_FILE
Run it as the programs' user, with DISPLAY and the session bus of theirs.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

folder, note1, note2, note3, save, ready = sys.argv[1:7]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


# The controls the focus came to, in turn, as the focus events tell them: each its name,
# its parent's (a tree's item tells the tree) and its role.
focus_moves = []
# The descriptions heard changing, as (name, new description), in turn.
descriptions_heard = []


def on_focus(event):
    if event.detail1:
        focus_moves.append((event.source.name, event.source.parent.name, event.source.getRoleName()))


def on_description(event):
    try:
        descriptions_heard.append((event.source.name, event.source.description))
    except Exception:  # a control gone before its event was read
        pass


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
# The programs start once the walker listens: one starting while a listener registers
# may miss it, and then tells no focus move.
open(ready, "w").close()


def take_events():
    while GLib.MainContext.default().iteration(False):
        pass


def wait_for(what, probe, limit=60):
    """Probes until it gives a true value, for at most LIMIT seconds; events are taken in between."""
    deadline = time.monotonic() + limit
    while True:
        take_events()
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"{what} within {limit} s")
        time.sleep(0.1)


def children(node):
    try:
        found = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a control gone while it was read
        return []
    return [child for child in found if child is not None]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def application(name):
    def probe():
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app is not None and app.name == name:
                app.set_cache_mask(Atspi.Cache.NONE)  # states as they are now
                return app
        return None
    return wait_for(f"the program {name} on the accessibility bus", probe)


def shown_window(app, title):
    for child in children(app):
        try:
            if child.name == title and states(child).contains(pyatspi.STATE_SHOWING):
                return child
        except Exception:  # a window closing while it was read
            pass
    return None


def window(app, title):
    return wait_for(f"the window {title} shown to the screen reader", lambda: shown_window(app, title))


def visible_windows(program):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--class", program],
                          capture_output=True, text=True).stdout.split()


def open_menu(program, access_key, item_key):
    """Opens a menu by its access key; the item's key only once the menu shows (a window
    of its own) and so takes the keys."""
    before = len(visible_windows(program))
    keys(access_key)
    wait_for(f"{access_key} opening its menu", lambda: len(visible_windows(program)) > before)
    keys(item_key)


def window_gone(app, title):
    wait_for(f"the window {title} closed", lambda: shown_window(app, title) is None)


def action_count(node):
    try:
        return node.queryAction().nActions
    except NotImplementedError:
        return 0


def check_all_named(top, where):
    """Every control that takes the focus or offers an action has a name."""
    nameless = []
    for node in walk(top):
        state = states(node)
        if state is None:
            continue
        focusable = state.contains(pyatspi.STATE_FOCUSABLE)
        if (focusable or action_count(node)) and not node.name.strip():
            nameless.append(f"{node.getRoleName()} in {node.parent.name or node.parent.getRoleName()}"
                            f" ({'focusable' if focusable else 'actions ' + str(action_count(node))})")
    if nameless:
        fail(f"{where}: controls without a name: {', '.join(nameless)}")


def labels(node):
    """The names of the labels a control is labelled by (how lists are named on Linux)."""
    return [relation.getTarget(i).name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def find(top, name, role=None):
    for node in walk(top):
        if (role is None or node.getRoleName() == role) and (node.name == name or name in labels(node)):
            return node
    return None


def check_named(top, where, table):
    for name, role in table:
        node = find(top, name)
        if node is None:
            fail(f"{where}: no control named {name}")
        if role and node.getRoleName() != role:
            fail(f"{where}: {name} is a {node.getRoleName()}, not a {role}")


def described(node):
    try:
        return node.description
    except Exception:
        return None


def checked(node):
    state = states(node)
    return state is not None and state.contains(pyatspi.STATE_CHECKED)


def check_shown_note(top, shown):
    """The note window's 1, 2 and 3 say which one is shown: that one checked, as Qt tells a
    checked button (its bridge tells no "checkable")."""
    return all(checked(find(top, name)) == (name == shown) for name in ("便条一", "便条二", "便条三"))


def heard(name, description):
    return (name, description) in descriptions_heard


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def focus_window(top, field, pattern):
    """Keys go to the window (no window manager runs to give the focus: the pointer on it
    too). Once the program reports the window active, the focus events of its activation
    have come before the answer, and are taken: a key's focus events come after them."""
    found = wait_for(f"an X window of {field} {pattern}", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", f"--{field}", pattern],
        capture_output=True, text=True).stdout.split())
    subprocess.run(["xdotool", "mousemove", "--window", found[0], "5", "5",
                    "windowfocus", "--sync", found[0]], check=True)
    wait_for(f"the window {top.name} active", lambda: states(top).contains(pyatspi.STATE_ACTIVE))
    take_events()


def tab_to(name, where, limit=16, key="Tab"):
    """Tab (or KEY) on until the focus comes to NAME; each key waits for the focus to move."""
    for _ in range(limit):
        moved = len(focus_moves)
        keys(key)
        wait_for(f"{where}: the focus to move on from {focus_moves[-1][0] if focus_moves else 'nothing'}",
                 lambda: len(focus_moves) > moved, 30)
        # A tree reports itself, then its current item.
        if name in focus_moves[-1]:
            return
    fail(f"{where}: {key} never reached {name} (the focus went to "
         f"{', '.join(move[0] for move in focus_moves[-limit:])})")


def read_note_file(name):
    with open(f"{folder}/{name}", "rb") as file:
        return file.read().decode("gb18030")


# ---- The welcome balloon, while it shows ------------------------------------------------

quillary2 = application("quillary2")


def balloon():
    for child in children(quillary2):
        if any(node.name == "欢迎使用Kivora" for node in walk(child)):
            return child
    return None


check_all_named(wait_for("the welcome balloon shown to the screen reader", balloon), "welcome balloon")

# ---- The note window -----------------------------------------------------------------

kv2 = application("kv2")
note = window(kv2, "Kivora便条")
check_all_named(note, "note window")
check_named(note, "note window", [
    ("便条一", "push button"), ("便条二", "push button"), ("便条三", "push button"),
    ("帮助", "push button"), ("关闭", "push button"), ("图钉：拖动移动便条", None), ("便条内容", "text")])
box = find(note, "便条内容")
wait_for(f"the note window reading note one ({note1!r})", lambda: text_of(box) == note1)
wait_for("便条一 checked as the note shown", lambda: check_shown_note(note, "便条一"))
if not any(node.getRoleName() == "label" and node.name.startswith("保存于") for node in walk(note)):
    fail("note window: no saved-at line read as a label named 保存于...")

focus_window(note, "class", "^kv2$")
first_move = len(focus_moves)
tab_to("便条三", "note window")
keys("Return")
wait_for(f"Return on 便条三 showing note three ({note3!r})", lambda: text_of(box) == note3)
wait_for("便条三 checked as the note shown, 便条一 no more", lambda: check_shown_note(note, "便条三"))
tab_to("关闭", "note window")
stops = [f"{name} ({role})" for name, _, role in focus_moves[first_move:] if role == "label"]
if stops:
    fail(f"note window: Tab stopped at plain labels: {', '.join(stops)}")
keys("space")
wait_for("Space on 关闭 ending the note window",
         lambda: all(app is None or app.name != "kv2" for app in children(pyatspi.Registry.getDesktop(0))))

# ---- The manager, from the keyboard alone ----------------------------------------------

main = window(quillary2, "Kivora v2.2")
check_all_named(main, "main window")
check_named(main, "main window", [
    ("便条与功能", "tree"), ("便条内容编辑框", "text"), ("保存", "push button"), ("退出", "push button"),
    ("状态", "label"), ("时钟", "label")])
tree = find(main, "便条与功能", "tree")
columns = [node.name for node in walk(tree) if node.getRoleName() == "table column header"]
if columns != ["便条与功能"]:
    fail(f"main window: the tree's columns are named {columns}")
clock = find(main, "时钟")
wait_for("the clock reading the time as its description",
         lambda: re.fullmatch(r"\d{1,2}:\d\d:\d\d", described(clock) or ""))

focus_window(main, "name", r"^Kivora v2\.2$")
tab_to("便条与功能", "main window")
editor = find(main, "便条内容编辑框")
# Home to the root, * opens it, Down to note one; Return loads it, as a click would.
def current_item(name):
    item = find(main, name, "table cell")
    return item is not None and states(item).contains(pyatspi.STATE_FOCUSED)


keys("Home")
wait_for("Home on the tree reaching Kivora2.2", lambda: current_item("Kivora2.2"))
keys("asterisk")
wait_for("* on the tree opening Kivora2.2", lambda: find(main, "便条一", "table cell"))
keys("Down")
wait_for("Down on the tree reaching 便条一", lambda: current_item("便条一"))
take_events()
keys("Return")
wait_for(f"the tree's 便条一 loading note one ({note1!r}) into the editor", lambda: text_of(editor) == note1)
# What the status line then says is heard as it changes, on the line and on its window.
wait_for("the status line heard saying 便条一载入", lambda: heard("状态", "便条一载入"))
wait_for("the main window heard describing itself 便条一载入", lambda: heard("Kivora v2.2", "便条一载入"))
if save == "yes":
    tab_to("便条内容编辑框", "main window")
    keys("ctrl+End")
    type_text("键盘")
    tab_to("保存", "main window")
    keys("space")
    wait_for("Space on 保存 saving the typed words", lambda: "键盘" in read_note_file("note.dat"))
    wait_for("the status line heard saying 已保存", lambda: heard("状态", "已保存"))

# 选项 → 设置 by its access keys, then its controls in Tab order.
open_menu("quillary2", "alt+s", "Return")
settings = window(quillary2, "设置")
check_all_named(settings, "设置")
check_named(settings, "设置", [("左边距", "text"), ("提醒时间：时", "text"), ("确定", "push button")])
focus_window(settings, "name", "^设置$")
tab_to("高级设置...", "设置")
keys("space")
window_gone(quillary2, "设置")
setup = window(quillary2, "定时提醒设置")
check_all_named(setup, "定时提醒设置")
check_named(setup, "定时提醒设置", [("月", "combo box"), ("每星期提醒", "radio button"), ("取消", "push button")])
preview = described(find(setup, "便条预览"))
if preview != f"便条二内容:{note2}...":
    fail(f"定时提醒设置: the preview reads {preview!r}")
focus_window(setup, "name", "^定时提醒设置$")
tab_to("取消", "定时提醒设置")
keys("space")
window_gone(quillary2, "定时提醒设置")
# 取消 there brings back a settings dialog of its own.
settings = window(quillary2, "设置")
focus_window(settings, "name", "^设置$")
tab_to("取消", "设置")
keys("space")
window_gone(quillary2, "设置")

# 帮助 → 关于Kivora by its access keys.
focus_window(main, "name", r"^Kivora v2\.2$")
open_menu("quillary2", "alt+h", "a")
about = window(quillary2, "关于Kivora")
check_all_named(about, "关于Kivora")
check_named(about, "关于Kivora", [("确定", "push button")])
print("walked: every control named, the keys reached them all")
