#!/usr/bin/python3
"""A tiny ibus engine for the input-method tests.

It joins the ibus daemon named by the environment, becomes the global engine and, for
every press of the key 'a', commits TEXT (given in UTF-8 as the first argument) instead
of the letter. Each focus change of an input context is written to the log file named
by the second argument, one line each ("focus-in" / "focus-out"), so a test can wait
for the text box to take the context before it types.
"""
import sys

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

ENGINE = "kivora-test"
COMMIT_TEXT, LOG_PATH = sys.argv[1], sys.argv[2]


def log(line):
    with open(LOG_PATH, "a", encoding="utf-8") as out:
        out.write(line + "\n")


class CommitEngine(IBus.Engine):
    def do_process_key_event(self, keyval, keycode, state):
        if keyval != IBus.KEY_a:
            return False
        if not state & IBus.ModifierType.RELEASE_MASK:
            self.commit_text(IBus.Text.new_from_string(COMMIT_TEXT))
            log("commit")
        return True

    def do_focus_in(self):
        log("focus-in")

    def do_focus_out(self):
        log("focus-out")


def main():
    IBus.init()
    bus = IBus.Bus()
    if not bus.is_connected():
        sys.exit("no ibus daemon")
    loop = GLib.MainLoop()
    bus.connect("disconnected", lambda _bus: loop.quit())
    factory = IBus.Factory.new(bus.get_connection())
    factory.add_engine(ENGINE, CommitEngine.__gtype__)
    component = IBus.Component.new("org.kivora.TestEngine", "input-method test engine",
                                   "1", "", "", "", "", "")
    component.add_engine(IBus.EngineDesc.new(ENGINE, ENGINE, "commits a fixed text",
                                             "zh", "", "", "", "us"))
    bus.register_component(component)
    # The daemon asks this process to create the engine while it sets it, so the request
    # goes out from the running loop, not as a blocking call.
    def engine_set(source, result):
        if not source.set_global_engine_async_finish(result):
            sys.exit("the engine could not be made global")
        log("ready")

    GLib.idle_add(lambda: bus.set_global_engine_async(ENGINE, -1, None, engine_set) and False)
    loop.run()


if __name__ == "__main__":
    main()
