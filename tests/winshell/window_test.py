#!/usr/bin/env python3
"""The real Windows program under Wine, driven like a user and judged by the
pixels of its window.

Usage: window_test.py CASE --session DIR --program EXE --layout EXE
       --menu-opener EXE --keys FILE --assets DIR [--dpi N]
       [--keyboard LAYOUTS] [--save DIR]

Cases (each runs the program once; the Wine session is shared):
  looks    caption, place, size, frame, icon, the idle look, the running
           look (chasers, blinker, smooth circles), both green lamps lit,
           idle pixel-identical after Stop; closed with Alt+F4 while running.
  keys     every case of the shared key table; closed from the frame's close
           box.
  menu     closed from the window's system menu.
At --dpi 144 and 192 (Wine's LogPixels) the same looks at 1.5 and 2 times the size.
With --keyboard (setxkbmap layouts, such as "ru,us") the display's keyboard
has that layout while the program runs; letters are then sent as the key
codes of the keys that type them on a US keyboard, as a keyboard sends them,
whatever they type on the layout.
"""

import argparse
import math
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time



class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- The layout --------------------------------------------------------------

class Layout:
    """What the layout printer (tools/layout) says of the window at a scale:
    its caption, the client area and the boxes in device pixels, the click
    points, the shapes' kinds and fills, the masks and the panel's colours."""

    def __init__(self, printed):
        self.values = {}
        for line in printed.splitlines():
            name, sep, value = line.strip().partition("=")
            if sep:
                words = shlex.split(value)
                self.values[name] = words[0] if words else ""
        check("device_client" in self.values, "the layout printer printed nothing")
        colour = lambda name: tuple(int(self.values[name][i:i + 2], 16) for i in (0, 2, 4))
        self.caption = self.values["caption"]
        self.green, self.yellow = colour("colour_green"), colour("colour_yellow")
        self.mid_grey, self.black = colour("colour_mid_grey"), colour("colour_black")
        self.shapes = self.values["shapes"].split()
        # The masks with their idle colours.
        self.masks = {name: colour("fill_" + name) for name in self.values["masks"].split()}
        # The rectangle shapes, whose outlines a reduced photograph keeps sharp.
        self.rectangles = [n for n in self.shapes if self.values["kind_" + n] == "rectangle"]
        # A pixel that shows the idle look, and its colour then.
        self.probe = (int(self.values["probe_x"]), int(self.values["probe_y"]))
        self.probe_idle = colour("probe_idle")
        # What a session of the core shows on the beats of a run, and after a
        # second Start that changes the lamps: each look the lit lamps with
        # their fills. The running window is judged by these alone.
        self.running_looks = self.looks("running_looks")
        self.restarted_looks = self.looks("restarted_looks")
        self.lit_colours = {}
        for look in self.running_looks + self.restarted_looks:
            for name, fill in look.items():
                self.lit_colours.setdefault(name, set()).add(fill)
        self.lamps = sorted(self.lit_colours)

    @staticmethod
    def lamps_of(looks):
        return {name for look in looks for name in look}

    def looks(self, name):
        text = self.values.get(name, "")
        check(name in self.values, "the layout printer printed no %s" % name)
        return [{lamp: tuple(int(fill[i:i + 2], 16) for i in (0, 2, 4))
                 for lamp, _, fill in (word.partition("=") for word in look.split())}
                for look in text.split(";")] if text else []

    def key(self, key):
        """A key of the key table as xdotool names it: "alt+Command1" is Alt
        with Command1's access key, from the element table."""
        button = re.fullmatch(r"alt\+(Command[12])", key)
        return "alt+" + self.values[button.group(1).lower() + "_key"] if button else key

    def numbers(self, name):
        return tuple(int(v) for v in self.values[name].split())

    def box(self, name):
        """An element's box in device pixels."""
        return self.numbers("device_box_" + name)

    def logical_box(self, name):
        return self.numbers("box_" + name)

    def client(self):
        """The client area on the screen in device pixels."""
        return self.numbers("device_client")

    def click_point(self, name):
        """Where a button is clicked, in logical client pixels."""
        return int(self.values[name.lower() + "_x"]), int(self.values[name.lower() + "_y"])


# --- Pictures ----------------------------------------------------------------

class Image:
    """RGB pixels read from a binary PPM."""

    def __init__(self, data):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not match:
            raise Failure("not an 8-bit PPM picture")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.pixels = data[match.end():match.end() + self.width * self.height * 3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            i = (y * self.width + left) * 3
            rows.append(self.pixels[i:i + width * 3])
        return b"".join(rows)


def read_png(path):
    return Image(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                capture_output=True).stdout)


def hexed(colour):
    return "%02x%02x%02x" % colour


# --- The session -------------------------------------------------------------

class Session:
    """The Wine session's environment and the program's window in it."""

    def __init__(self, args):
        self.args = args
        with open(os.path.join(args.session, "display")) as f:
            display = f.read().strip()
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                              "wine", "env.sh")
        printed = subprocess.run(
            ["bash", "-c", 'source "$1" "$2" >&2; env -0; printf "\\0WINE=%s" "$ZENTAPHYL_WINE"',
             "env", script, args.session], check=True, capture_output=True).stdout
        self.env = dict(item.split("=", 1) for item in printed.decode().split("\0") if "=" in item)
        self.env["DISPLAY"] = display
        self.wine = self.env.pop("WINE")
        self.window = None
        self.program = None
        self.layout = None
        self.letter_keys = {}

    def run(self, *command, **kwargs):
        return subprocess.run(list(command), env=self.env, capture_output=True, text=True,
                              **kwargs)

    def wine_run(self, *command):
        return self.run(self.wine, *command, timeout=60)

    def set_dpi(self, dpi):
        result = self.wine_run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                               "/t", "REG_DWORD", "/d", str(dpi), "/f")
        check(result.returncode == 0, "could not set LogPixels: " + result.stderr)

    def read_layout(self, scale):
        self.layout = Layout(self.wine_run(self.args.layout, "--scale", str(scale)).stdout)
        return self.layout

    def set_keyboard(self, layouts):
        """Gives the display's keyboard the layouts, after noting the key
        code of each letter on the US layout."""
        result = self.run("setxkbmap", "-layout", "us", timeout=20)
        check(result.returncode == 0, "setxkbmap failed: " + result.stderr)
        for line in self.run("xmodmap", "-pke", timeout=20).stdout.splitlines():
            match = re.match(r"keycode\s+(\d+) = ([a-z])\b", line)
            if match:
                self.letter_keys.setdefault(match.group(2), match.group(1))
        check(len(self.letter_keys) == 26, "the US layout lacks letters: %s" % self.letter_keys)
        result = self.run("setxkbmap", "-layout", layouts, timeout=20)
        check(result.returncode == 0, "setxkbmap -layout %s failed: %s" % (layouts, result.stderr))

    def start_program(self):
        self.program = subprocess.Popen([self.wine, self.args.program], env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        found = self.run("timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                         "^%s$" % re.escape(self.layout.caption)).stdout.split()
        check(found, "no window named %r appeared" % self.layout.caption)
        self.window = found[0]
        self.xdo("windowfocus", "--sync", self.window)

    def xdo(self, *arguments):
        result = self.run("xdotool", *arguments, timeout=20)
        check(result.returncode == 0, "xdotool %s failed: %s" % (" ".join(arguments),
                                                                 result.stderr))
        return result.stdout

    def key(self, name):
        """A key as X keysym names joined by "+"; letters by their US key
        codes when a keyboard layout was set."""
        parts = [self.letter_keys.get(part, part) for part in name.split("+")]
        self.xdo("windowfocus", "--sync", self.window)
        self.xdo("key", "--clearmodifiers", "+".join(parts))

    def grab(self, what_shows=False):
        """The window's client area; with what_shows, as the screen shows it,
        with any window that lies over it."""
        source = ["-window", self.window]
        if what_shows:
            x, y, width, height = self.client_place()
            source = ["-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                      "+repage"]
        shot = subprocess.run(["import", *source, "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=20)
        check(shot.returncode == 0, "could not take a picture of the window")
        return Image(shot.stdout)

    def client_place(self):
        info = self.run("xwininfo", "-id", self.window).stdout
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                number("Height"))

    def wait_for_exit(self, seconds=10):
        try:
            return self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %d s of closing" % seconds)

    def stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()


# --- What the window shows ---------------------------------------------------

class Looks:
    """Reads the panel's state from pictures of the client area at a scale."""

    def __init__(self, layout, scale, photograph, tolerance=0):
        self.layout, self.scale, self.photograph = layout, scale, photograph
        self.tolerance = tolerance

    def box(self, name):
        return self.layout.box(name)

    def centre(self, image, name):
        left, top, width, height = self.box(name)
        return image.at(left + width // 2, top + height // 2)

    def lit(self, image, name, colour):
        return self.centre(image, name) == colour

    def shown_lamps(self, image):
        """The lamps a picture shows lit, with their colours: each lamp of the
        core's looks whose centre shows a colour it is lit in."""
        shown = {}
        for name in self.layout.lamps:
            colour = self.centre(image, name)
            if colour in self.layout.lit_colours[name]:
                shown[name] = colour
        return shown

    def idle(self, image):
        return image.at(*self.layout.probe) == self.layout.probe_idle

    def running(self, image):
        return not self.idle(image)

    def photo_pixel(self, x, y):
        """The photograph's pixel under client pixel x, y at this scale."""
        left, top, _, _ = self.box("Image3")
        return self.photograph.at(x - left, y - top)

    def shows_photo(self, image, x, y):
        return all(abs(a - b) <= self.tolerance
                   for a, b in zip(image.at(x, y), self.photo_pixel(x, y)))


def check_idle(looks, image):
    for name, colour in looks.layout.masks.items():
        check(looks.centre(image, name) == colour,
              "idle: %s shows %s, expected %s" % (name, hexed(looks.centre(image, name)),
                                                 hexed(colour)))
    check(all(looks.lit(image, "MidLED_%d" % i, looks.layout.mid_grey) for i in range(1, 9)),
          "idle: the middle row is not all grey")
    lit = looks.shown_lamps(image)
    check(not lit, "idle: lamps are lit: %s" % described(lit))
    # Outside the shapes the photograph shows as it is, and the margins are
    # black.
    left, top, width, height = looks.box("Image3")
    shapes = [looks.box(n) for n in looks.layout.shapes]
    # Where the photograph is reduced, the rectangle shapes' outlines stay
    # sharp: the ring of pixels just outside each holds nothing of what lies
    # under it, so it differs from a plain reduction. There the check is that
    # no lit display's colour shows: the display panel around them is a
    # neutral dark.
    rings = [] if looks.tolerance == 0 else [
        (l - 1, t - 1, w + 2, h + 2) for l, t, w, h in map(looks.box, looks.layout.rectangles)]
    inside = lambda x, y, boxes: any(l <= x < l + w and t <= y < t + h for l, t, w, h in boxes)
    for y in range(top, top + height, 3):
        for x in range(left, left + width, 3):
            if inside(x, y, shapes) or inside(x, y, rings):
                continue
            check(looks.shows_photo(image, x, y),
                  "idle: photograph pixel %d,%d is %s, expected %s"
                  % (x, y, hexed(image.at(x, y)), hexed(looks.photo_pixel(x, y))))
    for l, t, w, h in rings:
        for x, y in ([(x, t) for x in range(l, l + w)] + [(x, t + h - 1) for x in range(l, l + w)]
                     + [(l, y) for y in range(t, t + h)] + [(l + w - 1, y) for y in range(t, t + h)]):
            if inside(x, y, shapes):
                continue
            colour = image.at(x, y)
            check(max(colour) - min(colour) <= 12,
                  "idle: pixel %d,%d beside a mask is %s, a display's colour" % (x, y, hexed(colour)))
    for x, y in ((1, 1), (left - 1, top + height // 2), (left + width // 2, top + height),
                 (image.width - 2, image.height - 2)):
        check(image.at(x, y) == looks.layout.black, "idle: margin pixel %d,%d is not black" % (x, y))


def check_smooth_circle(looks, image, name, colour):
    """A lit circle: its fill at the centre, the photograph in the box's
    corners, and blended pixels at its rim."""
    left, top, width, height = looks.box(name)
    check(looks.centre(image, name) == colour, "%s is not lit" % name)
    check(looks.shows_photo(image, left, top),
          "%s covers its box's corner: not round" % name)
    blended = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
               if image.at(x, y) != colour and not looks.shows_photo(image, x, y)]
    check(len(blended) >= 4, "%s has hard edges: %d blended pixels" % (name, len(blended)))


def described(look):
    return " ".join(sorted(look)) or "none"


def check_running_frame(looks, image, wanted=None, what="after Start"):
    """One picture of the running panel: no mask, and the lamps lit as a
    session of the core shows them on some beat (of a run from Start, unless
    other looks are wanted). Returns the lit lamps."""
    wanted = looks.layout.running_looks if wanted is None else wanted
    check(not any(looks.lit(image, n, c) for n, c in looks.layout.masks.items()),
          "running: a mask shows")
    lit = looks.shown_lamps(image)
    check(lit in wanted,
          "running: the window shows the lamps %s lit, which a session of the core never "
          "shows %s (it shows, for one, %s)" % (described(lit), what, described(wanted[0])))
    return lit


# --- Cases ------------------------------------------------------------------

def check_window(session, layout):
    actual = session.client_place()
    check(actual == layout.client(), "client area at %s, expected %s" % (actual, layout.client()))
    check(session.run("xdotool", "getwindowname", session.window).stdout.strip() == layout.caption,
          "wrong caption")
    props = session.run("xprop", "-id", session.window).stdout
    # The program's icon, at the size the system asks for at this DPI.
    check(re.search(r"Icon \((\d+) x \1\)", props), "no window icon")
    # No maximise: the frame hints leave out its function (16) and its
    # decoration (64), and the window manager offers no such action.
    hints = re.search(r"_MOTIF_WM_HINTS\S* = (.*)", props).group(1)
    flags = [int(v, 0) for v in hints.split(",")]
    check(flags[1] & 16 == 0 and flags[2] & 64 == 0, "the frame offers maximise: " + hints)
    actions = re.search(r"_NET_WM_ALLOWED_ACTIONS\S* = (.*)", props).group(1)
    check("MAXIMIZE" not in actions and "RESIZE" not in actions,
          "the window can be maximised or resized: " + actions)
    check("_NET_WM_ACTION_MINIMIZE" in actions and "_NET_WM_ACTION_CLOSE" in actions,
          "the window cannot be minimised or closed: " + actions)


def wait_until(session, condition, seconds=10):
    """The first picture of the window that meets the condition, or the last
    one taken when none has within the time; the caller checks it and says
    what it waited for. The time is for a loaded machine: a wait that is met
    ends at once."""
    deadline = time.monotonic() + seconds
    image = session.grab()
    while not condition(image) and time.monotonic() < deadline:
        time.sleep(0.02)
        image = session.grab()
    return image


def first_paint(session, looks, seconds=30):
    """The window once its first paint is on the screen: the probe pixel shows
    the idle mask. A loaded machine can keep a new window unpainted for
    seconds; one still unpainted after thirty fails the test."""
    deadline = time.monotonic() + seconds
    image = session.grab()
    while not looks.idle(image):
        check(time.monotonic() < deadline,
              "the window never painted: after %d s its pixel at %d,%d is %s, not the idle "
              "mask's %s" % (seconds, *looks.layout.probe, hexed(image.at(*looks.layout.probe)),
                            hexed(looks.layout.probe_idle)))
        time.sleep(0.05)
        image = session.grab()
    return image


def check_captions(looks, image):
    """The buttons' captions render: dark text on the light face."""
    for name in ("Command1", "Command2"):
        left, top, width, height = looks.box(name)
        inner = [image.at(x, y) for y in range(top + height // 4, top + height * 3 // 4)
                 for x in range(left + width // 4, left + width * 3 // 4)]
        dark = sum(1 for p in inner if sum(p) < 200)
        check(dark >= 10 * looks.scale, "%s shows no caption (%d dark pixels)" % (name, dark))


def case_looks(session, layout, looks, save):
    check_window(session, layout)
    idle = first_paint(session, looks)
    check_idle(looks, idle)
    check_captions(looks, idle)
    if save:
        save("idle", idle)

    session.key("Return")
    # Until every lamp the core's session lights on some beat has been seen
    # lit, and dark, each frame showing one of the session's looks.
    lamps = set(layout.lamps_of(layout.running_looks))
    seen_lit, seen_dark = set(), set()
    deadline = time.monotonic() + 6
    wait_until(session, lambda i: looks.shown_lamps(i) in layout.running_looks)
    while time.monotonic() < deadline and not (seen_lit >= lamps and seen_dark >= lamps):
        image = session.grab()
        lit = check_running_frame(looks, image)
        seen_lit |= set(lit)
        seen_dark |= lamps - set(lit)
        # The picture kept for the docs: the middle row's centre pair, the
        # bottom row's one step out.
        if save and {"MidLED_1", "GndLED_2"} <= set(lit):
            save("running", image)
        time.sleep(0.013)
    check(seen_lit >= lamps, "the lamps %s never lit" % described(lamps - seen_lit))
    check(seen_dark >= lamps, "the lamps %s never went dark" % described(lamps - seen_dark))
    image = wait_until(session, lambda i: looks.lit(i, "GndLED_1", layout.yellow))
    check_smooth_circle(looks, image, "GndLED_1", layout.yellow)
    check_smooth_circle(looks, image, "GndLED_5", layout.yellow)

    # A second Start that changes the lamps (with LED1 lit it lights both
    # green lamps, which from then on flash together): Start's access key at
    # random moments until the window shows a look only such a Start gives;
    # from then on every frame shows a look the session shows after it.
    restarted = layout.restarted_looks
    only_restarted = [look for look in restarted if look not in layout.running_looks]
    if only_restarted:
        together = None
        for attempt in range(40):
            session.key(layout.key("alt+Command1"))
            image = session.grab()
            if looks.shown_lamps(image) in only_restarted:
                together = image
                break
            time.sleep(0.037 * (attempt % 3))
        check(together is not None,
              "Start's access key never showed a look that only a second Start gives (such "
              "as %s)" % described(only_restarted[0]))
        shown = set()
        for _ in range(25):
            image = session.grab()
            shown.add(frozenset(check_running_frame(looks, image, restarted,
                                                    "after a second Start that changed it")))
            time.sleep(0.021)
        check(len(shown) > 1, "the lamps stood still after the second Start: %s"
              % described(next(iter(shown))))

    session.key("Return")  # the focus is on Stop
    after = wait_until(session, lambda i: not looks.running(i))
    time.sleep(0.3)
    after = session.grab()
    check(after.pixels == idle.pixels, "after Stop the window is not pixel-identical to idle")

    # Closed with Alt+F4 while running.
    session.key("Return")
    wait_until(session, looks.running)
    session.key("alt+F4")
    status = session.wait_for_exit()
    check(status == 0, "exit status %d after Alt+F4, expected 0" % status)


def read_key_table(path):
    cases = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, steps = line.partition(":")
            cases.append((name, [step.split() for step in steps.split(";")]))
    check(cases, "the key table is empty")
    return cases


def case_keys(session, layout, looks, save):
    idle = first_paint(session, looks)
    # What each button looks like with and without the focus, from the
    # known states: focus on Start when the window opens, on Stop after a
    # mouse click on Start.
    def buttons(image):
        return {n: image.crop(*looks.box(n)) for n in ("Command1", "Command2")}

    def click(name):
        x, y = layout.click_point(name)
        session.xdo("mousemove", "--window", session.window, str(int(x * looks.scale)),
                    str(int(y * looks.scale)), "click", "1")
        session.xdo("mousemove", "--window", session.window, "2", "2")

    focused_start = buttons(idle)
    click("Command1")
    wait_until(session, looks.running)
    time.sleep(0.2)
    focused_stop = buttons(session.grab())

    # A second click on a button soon after the first is a click of its own,
    # not half of a double-click.
    click("Command2")
    wait_until(session, lambda i: not looks.running(i))
    session.key("Return")
    wait_until(session, looks.running)
    click("Command2")
    check(not looks.running(wait_until(session, lambda i: not looks.running(i))),
          "a quick second click on Stop did not stop the panel")
    looks_of = {"Command1": focused_start, "Command2": focused_stop}

    def focus(image):
        now = buttons(image)
        for owner, reference in looks_of.items():
            if now == reference:
                return owner
        return "unclear"

    def reset():
        # A click on Stop: idle, the focus on Start, as when the window opens.
        click("Command2")
        image = wait_until(session, lambda i: not looks.running(i) and focus(i) == "Command1")
        check(not looks.running(image) and focus(image) == "Command1",
              "a click on Stop did not bring back the idle panel with the focus on Start")

    for name, steps in read_key_table(session.args.keys):
        if steps[0] == ["unfocused"]:
            # The program's window hands the focus to a button whenever it
            # takes it, so from outside no key reaches it with no button
            # focused; the window's own tests (Form1Test) run these cases.
            continue
        reset()
        for number, (key, clicked, state, owner) in enumerate(steps, 1):
            session.key(layout.key(key))
            want = lambda i: looks.running(i) == (state == "running") and focus(i) == owner
            image = wait_until(session, want)
            if clicked == "none":
                time.sleep(0.3)  # nothing may follow later either
                image = session.grab()
            where = "%s, step %d (%s)" % (name, number, key)
            check(looks.running(image) == (state == "running"),
                  "%s: the panel is %s, expected %s" % (where, "running" if looks.running(image)
                                                        else "idle", state))
            check(focus(image) == owner, "%s: the focus is on %s, expected %s"
                  % (where, focus(image), owner))
    reset()

    # Closed from the frame's close box, the right-most button of the title bar.
    frame = session.run("xprop", "-id", session.window, "_NET_FRAME_EXTENTS").stdout
    left, right, top, bottom = [int(v) for v in frame.split("=")[1].split(",")]
    client_x, client_y, width, _ = session.client_place()
    x = client_x + width + right - top // 2
    y = client_y - top // 2
    session.xdo("mousemove", str(x), str(y), "click", "1")
    status = session.wait_for_exit()
    check(status == 0, "exit status %d after the close box, expected 0" % status)


def case_menu(session, layout, looks, save):
    before = first_paint(session, looks)
    session.key("Return")
    wait_until(session, looks.running)
    opened = session.wine_run(session.args.menu_opener, layout.caption)
    check(opened.returncode == 0, "could not open the system menu: " + opened.stderr)
    # The menu is a window over the client area's top-left.
    deadline = time.monotonic() + 3
    while session.grab(what_shows=True).at(2, 2) == before.at(2, 2):
        check(time.monotonic() < deadline, "no system menu opened")
        time.sleep(0.05)
    # Close is the menu's "C".
    session.xdo("key", "c")
    status = session.wait_for_exit()
    check(status == 0, "exit status %d after the system menu's Close, expected 0" % status)


def area_average(source, source_scale, place, scale, device):
    """A plain area average of source, drawn at source_scale pixels per
    logical pixel in the logical box place, to the device pixels of device
    (left, top, width, height in the window at scale): each device pixel the
    mean of the source pixels it covers, weighted by how much it covers."""
    out = bytearray()
    for dy in range(device[1], device[1] + device[3]):
        y0 = max(0.0, (dy / scale - place[1]) * source_scale)
        y1 = min(source.height, ((dy + 1) / scale - place[1]) * source_scale)
        for dx in range(device[0], device[0] + device[2]):
            x0 = max(0.0, (dx / scale - place[0]) * source_scale)
            x1 = min(source.width, ((dx + 1) / scale - place[0]) * source_scale)
            sums, weight = [0.0, 0.0, 0.0], 0.0
            for sy in range(math.floor(y0), math.ceil(y1)):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(math.floor(x0), math.ceil(x1)):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    for c, value in enumerate(source.at(sx, sy)):
                        sums[c] += w * value
                    weight += w
            out += bytes(int(v / weight + 0.5) if weight else 0 for v in sums)
    return Image(b"P6\n%d %d\n255\n" % (device[2], device[3]) + bytes(out))


def expected_photograph(assets, scale, place, box):
    """The photograph as the window should show it at a scale, and how far a
    pixel may be from it: the variant the program picks (the smallest at or
    above the scale, else the largest), averaged over the areas that make
    each pixel. Exact where the variant is the scale's own."""
    variants = {1: os.path.join(assets, "instrument.png")}
    for name in os.listdir(assets):
        match = re.fullmatch(r"instrument@(\d)x\.png", name)
        if match:
            variants[int(match.group(1))] = os.path.join(assets, name)
    above = [v for v in variants if v >= scale - 1e-9]
    chosen = min(above) if above else max(variants)
    picture = read_png(variants[chosen])
    if scale == chosen:
        return picture, 0
    return area_average(picture, chosen, place, scale, box), 12


CASES = {"looks": case_looks, "keys": case_keys, "menu": case_menu}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("--session", "--program", "--layout", "--menu-opener", "--keys", "--assets"):
        parser.add_argument(option, required=True)
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--keyboard", help="the display's keyboard layouts, for setxkbmap")
    parser.add_argument("--save", help="write the idle and running pictures here")
    args = parser.parse_args()

    session = Session(args)
    scale = args.dpi / 96
    def save(name, image):
        os.makedirs(args.save, exist_ok=True)
        path = os.path.join(args.save, "windows-%ddpi-%s.png" % (args.dpi, name))
        with tempfile.NamedTemporaryFile(suffix=".ppm") as raw:
            raw.write(b"P6\n%d %d\n255\n" % (image.width, image.height) + image.pixels)
            raw.flush()
            subprocess.run(["convert", raw.name, "-strip", path], check=True)

    try:
        session.set_dpi(args.dpi)
        layout = session.read_layout(scale)
        if args.keyboard:
            session.set_keyboard(args.keyboard)
        looks = Looks(layout, scale, None)
        looks.photograph, looks.tolerance = expected_photograph(
            args.assets, scale, layout.logical_box("Image3"), looks.box("Image3"))
        session.start_program()
        CASES[args.case](session, layout, looks, save if args.save else None)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        session.stop()
        if args.dpi != 96:
            session.set_dpi(96)
        if args.keyboard:
            session.run("setxkbmap", "-layout", "us", timeout=20)
    print("PASS: %s at %d dpi%s" % (args.case, args.dpi,
                                    " with the %s keyboard" % args.keyboard
                                    if args.keyboard else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
