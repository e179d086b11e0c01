"""The log-on entries the manager writes, read and started by GLib as a GNOME session
starts them (Gio.DesktopAppInfo), for program folders with awkward names.

Usage: autostart_glib_check.py AUTOSTARTENTRY
Each folder of the table gets a program that records the path it was started as; the
entry written for it must be taken by GLib and start exactly that path. A folder that no
entry can hold must be refused, with a notice, and leave no entry behind.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

STARTED = ["100%", "50 %% off", "%f %u %k %c", "a=b%", "two  spaces", "trailing space ",
           'say "hi"', "it's", "back\\slash", "\\n\\s", "$HOME", "`date`", "便条 程序",
           "~", "~user", "tab\there", "#;&|*?[]{}<>()!", "-dash", "😀", "%"]
REFUSED = ["line\nbreak", "carriage\rreturn"]

RECORDER = '#!/bin/sh\nprintf "%s" "$0" > "$0.started"\n'


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def write_entry(writer, entries, name, program):
    return subprocess.run([writer, entries, name, program], capture_output=True, text=True)


def start_and_wait(info):
    """Starts the entry as a session starts it and waits for the program's end; False
    when GLib could not start it."""
    pids = []
    flags = GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD
    if not info.launch_uris_as_manager([], None, flags, None, None, lambda _info, pid, *_: pids.append(pid), None):
        return False
    for pid in pids:
        os.waitpid(pid, 0)
    return bool(pids)


def started_as(program):
    """The path the program recorded it was started as, or None."""
    try:
        with open(program + ".started", encoding="utf-8", errors="surrogateescape") as file:
            return file.read()
    except FileNotFoundError:
        return None


def check_started(writer, root, entries, index, folder_name):
    folder = os.path.join(root, folder_name)
    os.makedirs(folder)
    program = os.path.join(folder, "kv2")
    with open(program, "w") as file:
        file.write(RECORDER)
    os.chmod(program, 0o755)
    name = "Entry%d" % index
    written = write_entry(writer, entries, name, program)
    if written.returncode != 0:
        return "%r: refused: %s" % (folder_name, written.stderr.strip())
    entry = os.path.join(entries, name + ".desktop")
    try:
        info = Gio.DesktopAppInfo.new_from_filename(entry)
    except TypeError:  # the constructor gave no object
        info = None
    if info is None:
        return "%r: GLib refuses the entry:\n%s" % (folder_name, open(entry, encoding="utf-8").read())
    if not start_and_wait(info):
        return "%r: GLib could not start %s" % (folder_name, info.get_commandline())
    started = started_as(program)
    if started != program:
        return "%r: GLib started %r for %r (Exec=%s)" % (folder_name, started, program, info.get_commandline())
    return None


def check_refused(writer, root, entries, folder_name):
    program = os.path.join(root, folder_name, "kv2")
    written = write_entry(writer, entries, "Refused", program)
    if written.returncode != 1 or not written.stderr.strip():
        return "%r: taken without a notice (exit %d)" % (folder_name, written.returncode)
    if os.path.exists(os.path.join(entries, "Refused.desktop")):
        return "%r: refused, yet an entry was left" % folder_name
    return None


def as_user_who_is_not_root(root, writer):
    """As root, the rest runs as the user nobody, as the programs do, with a copy of the
    writer in the work folder (the build folder may lie where nobody cannot reach)."""
    if os.geteuid() != 0:
        return writer
    copy = os.path.join(root, "autostartentry")
    shutil.copy(writer, copy)
    os.chmod(root, 0o755)
    os.chown(root, 65534, 65534)
    os.setgid(65534)
    os.setuid(65534)
    return copy


def main():
    with tempfile.TemporaryDirectory() as root:
        writer = as_user_who_is_not_root(root, sys.argv[1])
        entries = os.path.join(root, "autostart")
        problems = [check_started(writer, root, entries, index, name) for index, name in enumerate(STARTED)]
        problems += [check_refused(writer, root, entries, name) for name in REFUSED]
        problems = [problem for problem in problems if problem]
        if problems:
            fail("\n".join(problems))
    print("GLib took and started all %d entries; the %d paths no entry can hold were refused"
          % (len(STARTED), len(REFUSED)))


main()
