#!/usr/bin/python3
"""A desktop notification server for the tests.

Owns org.freedesktop.Notifications on the session bus, offers body markup, and appends
each Notify call's arguments, with the id it answered and its urgency as dunst names it
(LOW, NORMAL, CRITICAL; another type than a byte by its type), as one JSON line to the
file given as its argument. Ids are new from 7 on, or the one the call asked to replace.
With --actions it offers buttons too; with --invoke KEY it then picks the button KEY of
the first notice, as a user would, right after answering it.
"""
import argparse
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
  </interface>
</node>
"""

parser = argparse.ArgumentParser()
parser.add_argument("record_file")
parser.add_argument("--actions", action="store_true")
parser.add_argument("--invoke")
options = parser.parse_args()
next_id = 7
invoked = False


def urgency_of(hints):
    urgency = hints.lookup_value("urgency", None)
    if urgency is None:
        return "none"
    if urgency.get_type_string() != "y":
        return f"{urgency.get_type_string()} {urgency.unpack()}"
    return {0: "LOW", 1: "NORMAL", 2: "CRITICAL"}.get(urgency.unpack(), str(urgency.unpack()))


def notify(parameters):
    global next_id
    app, replaces_id, _icon, summary, body, actions, _hints, expire_timeout = parameters.unpack()
    notice_id = replaces_id
    if notice_id == 0:
        notice_id = next_id
        next_id += 1
    call = {"app": app, "replaces_id": replaces_id, "summary": summary, "body": body,
            "expire_timeout": expire_timeout, "id": notice_id, "actions": actions,
            "urgency": urgency_of(parameters.get_child_value(6))}
    with open(options.record_file, "a", encoding="utf-8") as out:
        out.write(json.dumps(call, ensure_ascii=False) + "\n")
    return notice_id


def invoke(connection, notice_id):
    connection.emit_signal(None, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "ActionInvoked", GLib.Variant("(us)", (notice_id, options.invoke)))
    return False


def on_call(connection, _sender, _path, _interface, method, parameters, invocation):
    global invoked
    if method == "GetCapabilities":
        capabilities = ["body", "body-markup"] + (["actions"] if options.actions else [])
        invocation.return_value(GLib.Variant("(as)", (capabilities,)))
    elif method == "Notify":
        notice_id = notify(parameters)
        invocation.return_value(GLib.Variant("(u)", (notice_id,)))
        if options.invoke and not invoked:
            invoked = True
            GLib.idle_add(invoke, connection, notice_id)
    elif method == "CloseNotification":
        invocation.return_value(None)
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("recorder", "kivora tests", "1", "1.2")))


def on_bus(connection, _name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 on_bus, None, lambda *_: sys.exit("the notification name is taken"))
GLib.MainLoop().run()
