"""The running program as a screen reader reads it through AT-SPI: the window
keeps its caption and the buttons their names and keys; over the photograph
lies the panel, named "Instrument panel", whose description says its look.
Start and Stop (Enter, as a keyboard user presses it) each change the
description with one change event; the lamps' steps in between send none.

The checker listens from the start, as a screen reader already running when
the program starts does, then starts the program itself, and at the end
closes its window from the frame: the program must end with status 0.

Usage: accessibility_check.py <program> <layout printer>"""

import os
import subprocess
import sys
import time

from layout_printer import layout
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The caption and what screen readers hear of the panel: its name and its
# two descriptions, as the layout printer gives them (main reads them).
CAPTION = PANEL = IDLE = RUNNING = None


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def pump(seconds):
    """Lets the bus deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        pump(0.1)
    fail(f"{what() if callable(what) else what} within {seconds} s")


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def find_window():
    desktop = Atspi.get_desktop(0)
    for application in children(desktop):
        for window in children(application):
            if window is not None and window.get_name() == CAPTION:
                return window
    return None


def fresh(accessible):
    """What the program says now, not what the library kept of it."""
    accessible.clear_cache()
    return accessible


def key_binding(button, action):
    for i in range(Atspi.Action.get_n_actions(button)):
        # The library's newer name for this is not in its introspection data.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            name = Atspi.Action.get_action_name(button, i)
        if name == action:
            return Atspi.Action.get_key_binding(button, i)
    return None


# Every description change of the panel's, from the start (the button that
# takes the focus carries the new look too: the screen-reader test hears it).
changes = []


def main():
    global CAPTION, PANEL, IDLE, RUNNING
    program_path, printer = sys.argv[1:3]
    printed = layout(printer)
    CAPTION, PANEL, IDLE, RUNNING = (printed[name] for name in
                                     ("caption", "spoken_name", "spoken_idle", "spoken_running"))

    def on_change(event):
        # What a screen reader speaks: the source's description as it is now
        # (the toolkit sends the object itself as the event's data).
        said = event.any_data if isinstance(event.any_data, str) else fresh(event.source).get_description()
        if event.source.get_role() != Atspi.Role.PUSH_BUTTON:
            changes.append((event.source.get_name(), said))

    listener = Atspi.EventListener.new(on_change)
    listener.register("object:property-change:accessible-description")

    # As when a screen reader runs: the toolkit speaks on the accessibility bus.
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([program_path], env=environment, stdin=subprocess.DEVNULL)
    try:
        window_id = check(printed)
        # Closed from the frame, the program ends as it always does, with
        # everything it made for the screen reader released.
        subprocess.run(["wmctrl", "-i", "-c", window_id], check=True)
        try:
            status = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("the program did not end after its window was closed")
        if status != 0:
            fail(f"the program ended with status {status} after its window was closed")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    print("all checks passed")


def check(boxes):
    found = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                            f"^{CAPTION}$"], capture_output=True, text=True)
    if not found.stdout.split():
        fail(f"no window named '{CAPTION}' appeared")
    window_id = found.stdout.split()[0]
    window = wait_for("no window named '%s' on the accessibility bus" % CAPTION, find_window)
    named = {child.get_name(): child for child in children(window)}
    panel = named.get(PANEL)
    if panel is None:
        fail(f"the window has no child named {PANEL!r}; it has {sorted(named)}")
    if panel.get_role() != Atspi.Role.IMAGE:
        fail(f"the panel is a {panel.get_role_name()}, not an image")
    if fresh(panel).get_description() != IDLE:
        fail(f"at opening the panel says {panel.get_description()!r}, not {IDLE!r}")

    # Over the photograph, on the screen.
    left, top = int(boxes["client_left"]), int(boxes["client_top"])
    x, y, width, height = (int(v) for v in boxes["box_Image3"].split())
    extents = panel.get_extents(Atspi.CoordType.SCREEN)
    got = (extents.x, extents.y, extents.width, extents.height)
    if got != (left + x, top + y, width, height):
        fail(f"the panel lies at {got}, not over the photograph at {(left + x, top + y, width, height)}")

    # The buttons by their captions, pressed with Alt and their access keys.
    for button_of in ("command1", "command2"):
        name = boxes[button_of + "_caption"]
        keys = "Alt+" + boxes[button_of + "_key"].upper()
        button = named.get(name)
        if button is None or button.get_role() != Atspi.Role.PUSH_BUTTON:
            fail(f"no push button {name!r} beside the panel")
        if key_binding(button, "Press") != keys:
            fail(f"{name} is pressed with {key_binding(button, 'Press')!r}, not {keys!r}")

    # The program learns of the listener over the bus before it sends.
    pump(0.5)
    changes.clear()

    for press, expected in (("Start", RUNNING), ("Stop", IDLE)):
        # Enter clicks the focused button: Start first, then Stop, which Start
        # gave the focus to.
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id, "key", "Return"], check=True)
        wait_for(lambda: f"no description change after {press} (the panel says "
                 f"{fresh(panel).get_description()!r})", lambda: changes)
        if changes != [(PANEL, expected)]:
            fail(f"after {press} the changes sent were {changes}, expected {[(PANEL, expected)]}")
        if fresh(panel).get_description() != expected:
            fail(f"after {press} the panel says {panel.get_description()!r}, not {expected!r}")
        if fresh(panel).get_name() != PANEL or fresh(window).get_name() != CAPTION:
            fail(f"after {press} the names changed: {panel.get_name()!r}, {window.get_name()!r}")
        print(f"ok: {press} announced {expected!r}")
        # A second of the running lamps, or of the idle panel: nothing more.
        pump(1.0)
        if changes != [(PANEL, expected)]:
            fail(f"after {press} the panel went on announcing: {changes}")
        changes.clear()
    return window_id


if __name__ == "__main__":
    main()
