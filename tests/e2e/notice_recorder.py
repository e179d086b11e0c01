#!/usr/bin/python3
"""A desktop notification server for the tests.

Owns org.freedesktop.Notifications on the session bus, offers body markup, and appends
each Notify call's arguments, with the id it answered, as one JSON line to the file
given as its argument. Ids are new from 7 on, or the one the call asked to replace.
"""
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
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
  </interface>
</node>
"""

record_file = sys.argv[1]
next_id = 7


def notify(arguments):
    global next_id
    app, replaces_id, _icon, summary, body, _actions, _hints, expire_timeout = arguments
    notice_id = replaces_id
    if notice_id == 0:
        notice_id = next_id
        next_id += 1
    call = {"app": app, "replaces_id": replaces_id, "summary": summary, "body": body,
            "expire_timeout": expire_timeout, "id": notice_id}
    with open(record_file, "a", encoding="utf-8") as out:
        out.write(json.dumps(call, ensure_ascii=False) + "\n")
    return GLib.Variant("(u)", (notice_id,))


def on_call(_connection, _sender, _path, _interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body", "body-markup"],)))
    elif method == "Notify":
        invocation.return_value(notify(parameters.unpack()))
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
