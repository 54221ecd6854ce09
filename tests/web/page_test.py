"""The web page in headless Chromium and Firefox ESR, served from 127.0.0.1:
its pixels against the Qt window's screenshots, its size at several device
pixel ratios, the key table, the heartbeat in the page's own clock, what the
accessibility tree shows (Chromium), and that it logs no error and asks for
nothing outside its folder.

    page_test.py --browser chromium|firefox --site DIR --layout PRINTER.js
                 --screenshots DIR --keys FILE CASE
"""

import argparse
import base64
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browsers  # noqa: E402
import marionette  # noqa: E402
from browsers import Failure, Image, Layout, check, hexed, wait_until  # noqa: E402

# Instruments the page before its own scripts run: every copy of the canvas
# to the screen, with the page's clock, and every timer and animation-frame
# request and callback. A test may set record.holdWhen: once a timer's
# callback leaves the page where it says, the later callbacks are held back,
# so that the page stays as it is for as long as the test looks. The core's
# contract (the JSON text of zf_page_contract) is kept as the core handed it
# over, and every name the page asks of it that it does not hold is noted.
PROBE = r"""
(() => {
    const record = window.__record = { copies: [], timers: 0, callbacks: 0, frames: 0,
                                       holdWhen: null, held: false, queued: [],
                                       contract: null, unknown: [] };
    const parse = JSON.parse;
    JSON.parse = function (...args) {
        const parsed = parse.apply(this, args);
        if (parsed === null || typeof parsed !== "object" || !("answer" in parsed)) {
            return parsed;
        }
        record.contract = parse.apply(this, args);
        const watched = (value, path) => value === null || typeof value !== "object" ? value
            : new Proxy(value, {
                get(target, key, receiver) {
                    if (typeof key === "string" && !Reflect.has(target, key)) {
                        record.unknown.push(`${path}.${key}`);
                    }
                    return watched(Reflect.get(target, key, receiver), `${path}.${String(key)}`);
                },
            });
        return watched(parsed, "contract");
    };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        record.copies.push([performance.now(), ...args.slice(3)]);
        return put.apply(this, args);
    };
    for (const name of ["setTimeout", "setInterval"]) {
        const original = window[name];
        window[name] = function (callback, ...rest) {
            record.timers++;
            return original.call(window, (...a) => {
                record.callbacks++;
                if (record.held) {
                    record.queued.push(() => callback(...a));
                    return;
                }
                callback(...a);
                record.held = record.holdWhen !== null && record.holdWhen();
            }, ...rest);
        };
    }
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
        record.frames++;
        return frame.call(window, callback);
    };
})();
"""


class Page:
    """The page opened in one browser at one device scale factor."""

    def running(self):
        x, y = int(self.layout.values["probe_x"]), int(self.layout.values["probe_y"])
        colour = self.script("""
            return Array.from(document.getElementById('panel').getContext('2d')
                .getImageData(arguments[0], arguments[1], 1, 1).data.slice(0, 3));""", x, y)
        return hexed(colour) != self.layout.values["probe_idle"]

    def focused(self):
        return self.script("return document.activeElement ? document.activeElement.id : ''")

    def record(self):
        return self.script("return window.__record")

    def canvas(self):
        """What the core painted into the canvas, in device pixels."""
        data = self.script("""
            const c = document.getElementById('panel');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) {
                s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            }
            return [c.width, c.height, btoa(s)];""")
        return Image(data[0], data[1], base64.b64decode(data[2]))

    def wait_ready(self):
        wait_until("the page to draw the photograph",
                   lambda: self.script("return document.getElementById('panel').dataset.ready"))

    def check_requests(self):
        """Every request for a file of the page's folder, none elsewhere."""
        resources = self.script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        outside = [r for r in resources if not r.startswith(self.server.origin + "/")]
        check(not outside, "the page asked for something outside its folder: %s" % outside)
        for path in self.server.requests:
            local = os.path.join(self.server.folder, path.lstrip("/").split("?")[0])
            check(os.path.isfile(local), "the page asked for %s, which is not in its folder"
                  % path)


class ChromiumPage(Page):
    """The page in Chromium, driven through chromedriver and DevTools."""

    def __init__(self, driver, server, layout):
        self.driver, self.server, self.layout = driver, server, layout
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})

    def open(self):
        self.driver.get(self.server.origin + "/index.html")
        self.wait_ready()

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def goto(self, url):
        self.driver.get(url)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def screenshot(self):
        """The client area as the screen shows it, in device pixels."""
        shot = self.cdp("Page.captureScreenshot", clip={"x": 0, "y": 0, "width": 341,
                                                          "height": 126, "scale": 1})
        return Image.from_png(base64.b64decode(shot["data"]))

    def key(self, name, layout_key=None):
        """Presses and releases a key as the keyboard sends it, with Alt,
        Ctrl or Shift held when its name starts with "alt+", "ctrl+" or
        "shift+"."""
        modifiers = {"alt+": 1, "ctrl+": 2, "shift+": 8}
        held = next((m for m in modifiers if name.startswith(m)), "")
        down = dict(KEYS[name[len(held):]])
        if held:
            down["modifiers"] = modifiers[held]
        if held == "alt+":
            down["key"] = layout_key or down["key"]
            down.pop("text", None)
        self.cdp("Input.dispatchKeyEvent", type="keyDown", **down)
        up = {k: v for k, v in down.items() if k != "text"}
        self.cdp("Input.dispatchKeyEvent", type="keyUp", **up)

    def check_clean(self):
        """No error in the console, and every request for the page's folder."""
        errors = [entry["message"] for entry in self.driver.get_log("browser")
                  if entry["level"] == "SEVERE"]
        check(not errors, "the console shows errors: %s" % errors)
        self.check_requests()


# WebDriver's codes for the key table's keys (Firefox sends US key codes).
WEBDRIVER_KEYS = {"Return": "\ue006", "KP_Enter": "\ue007", "space": " ", "Tab": "\ue004",
                  "Escape": "\ue00c", "s": "s", "t": "t"}
WEBDRIVER_ALT = "\ue00a"


class FirefoxPage(Page):
    """The page in Firefox ESR, driven through Marionette. It has no script
    that runs before the page's own, so the probe is laid in once the page
    has loaded; nor a way to send another layout's keys, nor to read its
    accessibility tree from content."""

    def __init__(self, client, server, layout):
        self.client, self.server, self.layout = client, server, layout
        self.log_start = 0

    def open(self):
        self.client.command("WebDriver:Navigate", url=self.server.origin + "/index.html")
        self.wait_ready()
        self.script(PROBE)

    def script(self, code, *args):
        return self.client.command("WebDriver:ExecuteScript", script=code, args=list(args))

    def goto(self, url):
        self.client.command("WebDriver:Navigate", url=url)

    def screenshot(self):
        shot = Image.from_png(base64.b64decode(
            self.client.command("WebDriver:TakeScreenshot", full=False)))
        _, _, width, height = (int(v) for v in self.layout.values["device_client"].split())
        return shot.crop(width, height)

    def key(self, name, layout_key=None):
        key = WEBDRIVER_KEYS[name.replace("alt+", "")]
        actions = [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if name.startswith("alt+"):
            actions = ([{"type": "keyDown", "value": WEBDRIVER_ALT}] + actions +
                       [{"type": "keyUp", "value": WEBDRIVER_ALT}])
        self.client.command("WebDriver:PerformActions",
                            actions=[{"type": "key", "id": "keyboard", "actions": actions}])
        self.client.command("WebDriver:ReleaseActions")

    def check_clean(self):
        """No error of the page's in Firefox's output (its console), and every
        request for the page's folder."""
        self.client.log.flush()
        self.client.log.seek(0)
        lines = self.client.log.read().splitlines()
        errors = [line for line in lines
                  if line.startswith("JavaScript error: " + self.server.origin) or
                  line.startswith('console.error: "')]
        check(not errors, "the console shows errors: %s" % errors)
        self.check_requests()


def key_event(key, code, vk, text=None):
    event = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
    if text is not None:
        event["text"] = text
        event["unmodifiedText"] = text
    return event


# The key table's X keysym names as the browser's keyboard events.
KEYS = {
    "Return": key_event("Enter", "Enter", 13, "\r"),
    "KP_Enter": key_event("Enter", "NumpadEnter", 13, "\r"),
    "space": key_event(" ", "Space", 32, " "),
    "Tab": key_event("Tab", "Tab", 9),
    "Escape": key_event("Escape", "Escape", 27),
    "s": key_event("s", "KeyS", 83, "s"),
    "t": key_event("t", "KeyT", 84, "t"),
    "x": key_event("x", "KeyX", 88, "x"),
}

# What the letters' keys type on the layouts the Windows window is tested with.
LAYOUTS = {"us": {"s": "s", "t": "t"}, "ru": {"s": "ы", "t": "е"}, "gr": {"s": "σ", "t": "τ"}}

# The key table names the buttons by their elements, and writes Alt with a
# button's access key as "alt+Command1"; the key comes from the layout
# printer, which takes it from the element table.
BUTTON_OF = {"Command1": "Command1", "Command2": "Command2"}


def table_key(layout, key):
    button = re.fullmatch(r"alt\+(Command[12])", key)
    return "alt+" + layout.values[button.group(1).lower() + "_key"] if button else key


# --- What the page shows -------------------------------------------------------

def panel_boxes(layout):
    """The photograph's box, and the circles' boxes, where smoothing may differ."""
    circles = [layout.box(n) for n in layout.values["shapes"].split()
               if layout.values["kind_" + n] == "circle"]
    return layout.box("Image3"), circles


def inside(x, y, box):
    return box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]


# Smoothed circle edges: each rasteriser rounds a little differently; the rest
# of the panel is the same pixel for pixel.
CIRCLE_EDGE_TOLERANCE = 24


def compare(layout, shown, reference, what, leave_out=()):
    """The page's picture against the Qt window's, pixel for pixel over the
    photograph, but for the boxes left out."""
    check((shown.width, shown.height) == (reference.width, reference.height),
          "%s: %dx%d, the Qt window's is %dx%d" % (what, shown.width, shown.height,
                                                   reference.width, reference.height))
    photograph, circles = panel_boxes(layout)
    left, top, width, height = photograph
    worst = None
    for y in range(top, top + height):
        for x in range(left, left + width):
            if any(inside(x, y, box) for box in leave_out):
                continue
            a, b = shown.at(x, y), reference.at(x, y)
            if a == b:
                continue
            off = max(abs(p - q) for p, q in zip(a, b))
            if any(inside(x, y, c) for c in circles) and off <= CIRCLE_EDGE_TOLERANCE:
                continue
            worst = worst or (x, y, a, b)
    check(worst is None, "%s: pixel %d,%d is %s, the Qt window's %s"
          % ((what,) + worst[:2] + (hexed(worst[2]), hexed(worst[3]))) if worst else "")


def core_looks(layout, name):
    """The looks of the lamps a session of the core shows (the layout
    printer's running_looks or restarted_looks): each the lit lamps with the
    fills they show, six hex digits."""
    text = layout.values.get(name, "")
    return [{lamp: fill for lamp, _, fill in (word.partition("=") for word in look.split())}
            for look in text.split(";")] if text else []


def lit_colours(layout):
    """Each lamp the core's session lights, with the fills it shows lit."""
    colours = {}
    for look in core_looks(layout, "running_looks") + core_looks(layout, "restarted_looks"):
        for lamp, fill in look.items():
            colours.setdefault(lamp, set()).add(fill)
    return colours


def described(look):
    return " ".join(sorted(look)) or "none"


def lamps_lit(layout, image):
    """The lamps a picture shows lit, with their fills: each lamp of the
    core's looks whose centre shows a fill it is lit in."""
    lit = {}
    for lamp, fills in lit_colours(layout).items():
        left, top, width, height = layout.box(lamp)
        colour = hexed(image.at(left + width // 2, top + height // 2))
        if colour in fills:
            lit[lamp] = colour
    return lit


def hold_at(page, look):
    """Holds the page's heartbeat once a beat leaves the lamps showing `look`
    (lamps_lit's), read from the canvas at the lamps' centres."""
    points = []
    for lamp, fills in sorted(lit_colours(page.layout).items()):
        left, top, width, height = page.layout.box(lamp)
        points.append([left + width // 2, top + height // 2, look.get(lamp, min(fills)),
                       lamp in look])
    page.script("""
        const points = arguments[0];
        const context = document.getElementById('panel').getContext('2d');
        const hex = (d) => Array.from(d.slice(0, 3), (v) => v.toString(16).padStart(2, '0'))
            .join('');
        window.__record.holdWhen = () => points.every(([x, y, colour, lit]) =>
            (hex(context.getImageData(x, y, 1, 1).data) === colour) === lit);""", points)


def case_looks(args, scale):
    """Idle, and running in the phase the Qt screenshot shows, at one scale."""
    suffix = "" if scale == 1 else "@%gx" % scale
    idle = Image.read(os.path.join(args.screenshots, "idle%s.png" % suffix))
    running = Image.read(os.path.join(args.screenshots, "running%s.png" % suffix))
    with session(args, scale) as page:
        page.open()
        compare(page.layout, page.screenshot(), idle, "idle at %gx" % scale)
        # The page held on the beat whose look a session of the core shows
        # that is nearest the screenshot's: the same when the screenshots
        # are as new as the core's running look. Where the core has changed
        # since they were made, the lamps that differ are left out of the
        # comparison, so that what the page draws is still compared with
        # what the Qt window draws, and what the lamps are is the core's
        # own tests' business.
        shown = lamps_lit(page.layout, running)
        differing = lambda look: set(look.items()) ^ set(shown.items())
        wanted = min(core_looks(page.layout, "running_looks"),
                     key=lambda look: (len(differing(look)), sorted(look.items())))
        changed = sorted({lamp for lamp, _ in differing(wanted)})
        if changed:
            print("note: the screenshot running%s.png shows the lamps %s lit; the nearest look "
                  "of the core's session, %s: %s left out (the screenshots are older than the "
                  "core's running look; tools/screenshot.sh makes them again)"
                  % (suffix, described(shown), described(wanted), described(changed)))
        hold_at(page, wanted)
        page.key("Return")
        wait_until("the running phase nearest the Qt screenshot's, lit %s" % described(wanted),
                   lambda: page.script("return window.__record.held"))
        shot = page.screenshot()
        compare(page.layout, shot, running, "running at %gx" % scale,
                [page.layout.box(lamp) for lamp in changed])
        page.check_clean()


def case_size(args):
    """The client area in device pixels at each ratio, the canvas shown pixel
    for pixel as the core painted it."""
    for scale in (1, 1.25, 1.5, 2, 3):
        with session(args, scale) as page:
            page.open()
            _, _, width, height = (int(v) for v in page.layout.values["device_client"].split())
            size = page.script("""
                const c = document.getElementById('panel');
                const r = document.getElementById('Form1').getBoundingClientRect();
                return [c.width, c.height, r.width * devicePixelRatio,
                        r.height * devicePixelRatio, devicePixelRatio];""")
            check(size[4] == scale, "the device pixel ratio is %s, not %g" % (size[4], scale))
            check(size[:2] == [width, height], "at %g the canvas is %dx%d, not %dx%d"
                  % (scale, size[0], size[1], width, height))
            check([round(size[2], 3), round(size[3], 3)] == [width, height],
                  "at %g the client area is %sx%s device pixels, not %dx%d"
                  % (scale, size[2], size[3], width, height))
            shown, painted = page.screenshot(), page.canvas()
            photograph, _ = panel_boxes(page.layout)
            left, top, w, h = photograph
            for y in range(top, top + h):
                for x in range(left, left + w):
                    check(shown.at(x, y) == painted.at(x, y),
                          "at %g the screen shows %s at %d,%d where the canvas holds %s"
                          % (scale, hexed(shown.at(x, y)), x, y, hexed(painted.at(x, y))))
            page.check_clean()


def case_rescale(args):
    """A change of the device pixel ratio (zoom, another monitor) makes the
    canvas again at the new ratio, with the photograph of its density loaded
    then and drawn as the Qt window draws it there."""
    with session(args, 1) as page:
        page.open()
        # The emulated ratio alone tells the page nothing (no change of
        # resolution is reported), so the size changes once the ratio has, as
        # it does with a zoom, and the page hears of it through the resize.
        for scale, suffix, viewport in ((2, "@2x", 500), (1.5, "@1.5x", 520)):
            page.cdp("Emulation.setDeviceMetricsOverride", width=viewport, height=300,
                     deviceScaleFactor=scale, mobile=False)
            wait_until("the ratio %g" % scale,
                       lambda: page.script("return devicePixelRatio") == scale)
            page.cdp("Emulation.setDeviceMetricsOverride", width=viewport + 1, height=300,
                     deviceScaleFactor=scale, mobile=False)
            wait_until("the page drawn again at %g" % scale, lambda: page.script(
                "return document.getElementById('panel').dataset.ready") == "%g" % scale)
            page.layout = Layout(args.layout, scale)
            _, _, width, height = (int(v) for v in page.layout.values["device_client"].split())
            size = page.script("const c = document.getElementById('panel'); "
                               "return [c.width, c.height]")
            check(size == [width, height], "at %g the canvas is %s, not %dx%d"
                  % (scale, size, width, height))
            reference = Image.read(os.path.join(args.screenshots, "idle%s.png" % suffix))
            compare(page.layout, page.screenshot(), reference, "idle after a change to %g" % scale)
        # The page's own loads (not the service worker's keeping them).
        loaded = [p for p in page.script(
            "return performance.getEntriesByType('resource').map(e => new URL(e.name).pathname)")
            if p.startswith("/instrument")]
        check(loaded == ["/instrument.png", "/instrument@2x.png"],
              "the page loaded %s" % loaded)
        page.check_clean()


def read_key_table(path):
    cases = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, steps = line.partition(":")
            cases.append((name, [s.split() for s in steps.split(";")]))
    return cases


# In a browser Tab from the last button leaves the page for the browser's
# own controls, as every page's tab order does: it does not come round.
BROWSER_TAB_ORDER = {"Tab goes round both buttons"}


def case_keys(args, layout_name):
    letters = LAYOUTS[layout_name]
    with session(args, 1) as page:
        for name, steps in read_key_table(args.keys):
            if name in BROWSER_TAB_ORDER:
                continue
            page.open()
            page.script("""
                window.__clicks = [];
                for (const b of document.querySelectorAll('button')) {
                    b.addEventListener('click', () => window.__clicks.push(b.id));
                }""")
            for number, step in enumerate(steps, 1):
                if step == ["unfocused"]:
                    page.script("document.activeElement.blur()")
                    continue
                key, clicks, state, focus = step
                key = table_key(page.layout, key)
                before = len(page.script("return window.__clicks"))
                page.key(key, letters.get(key[-1]) if key.startswith("alt+") else None)
                expected = [] if clicks == "none" else [BUTTON_OF[clicks]]
                clicked = page.script("return window.__clicks")[before:]
                where = "%s, step %d (%s) on the %s layout" % (name, number, key, layout_name)
                check(clicked == expected, "%s: clicked %s, expected %s"
                      % (where, clicked, expected))
                check(page.running() == (state == "running"), "%s: the panel is not %s"
                      % (where, state))
                check(page.focused() == BUTTON_OF[focus], "%s: the focus is on %r, not %s"
                      % (where, page.focused(), BUTTON_OF[focus]))
        if args.browser == "chromium":
            # With no button focused only Enter alone clicks the default
            # button: not Enter with Ctrl or Shift held, nor a letter.
            for key in ("ctrl+Return", "shift+Return", "x"):
                page.open()
                page.script("""
                    window.__clicks = [];
                    for (const b of document.querySelectorAll('button')) {
                        b.addEventListener('click', () => window.__clicks.push(b.id));
                    }
                    document.activeElement.blur();""")
                page.key(key)
                clicked = page.script("return window.__clicks")
                check(clicked == [], "%s with no button focused clicked %s" % (key, clicked))
                check(not page.running(), "%s with no button focused started the panel" % key)
        page.check_clean()


def case_timing(args):
    """The lamps' steps in the page's own clock: each row steps on its
    timer's period counted from the click, on the heartbeat's grid (the
    periods and the beat from the layout printer); nothing after Stop, and no
    timer while idle."""
    with session(args, 1) as page:
        page.open()
        idle = page.record()
        check(idle["timers"] == 0 and idle["frames"] == 0,
              "the idle page asked for %d timers and %d animation frames"
              % (idle["timers"], idle["frames"]))
        # A while idle: still nothing.
        time.sleep(0.5)
        check(page.record()["timers"] == 0, "a timer was armed while idle")
        # Before the page's own handler, which draws the click's boxes.
        page.script("""document.addEventListener('click', (e) => {
            window['__' + e.target.id] = performance.now(); }, { capture: true })""")
        page.key("Return")
        started = page.script("return window.__Command1")
        wait_until("twelve beats", lambda: len(beats(page.layout, page.record(), started)) >= 12,
                   seconds=30)
        page.key("Return")
        stopped = page.script("return window.__Command2")
        at_stop = page.record()
        record = dict(at_stop, copies=[c for c in at_stop["copies"] if c[0] < stopped])
        times = beats(page.layout, record, started)
        bottom = beats(page.layout, record, started, "GndLED")
        values = page.layout.values
        beat, middle, slow = (int(values[name]) for name in
                              ("beat_ms", "period_Timer1", "period_Timer2"))
        # The middle row's steps on its period's grid from the click; a late
        # wake-up (a loaded machine) delivers one step and keeps the grid.
        grid = [round((t - started) / middle) for t in times]
        check(all(g >= 1 for g in grid) and grid == sorted(set(grid)),
              "the middle row's steps do not stand on its period's grid of %d ms: %s"
              % (middle, grid))
        early = [t for t, g in zip(times, grid) if t - started < g * middle - 1]
        check(not early, "middle row steps came before their time: %s" % early)
        check(len(grid) >= 0.6 * grid[-1], "most of the middle row's steps were dropped: %s"
              % grid)
        # The bottom row's on the beats its own period comes round on.
        bottom_grid = [round((t - started) / beat) for t in bottom]
        check(bottom_grid and all(g % (slow // beat) == 0 for g in bottom_grid),
              "the bottom row stepped off its period of %d ms (beats of %d ms): %s"
              % (slow, beat, bottom_grid))
        # After Stop: no step, no timer callback.
        time.sleep(0.5)
        after = page.record()
        late = after["copies"][len(at_stop["copies"]):]
        check(not late, "the canvas was drawn again after Stop: %s" % late)
        check(after["callbacks"] == at_stop["callbacks"], "%d timer callbacks after Stop"
              % (after["callbacks"] - at_stop["callbacks"]))
        page.check_clean()


def beats(layout, record, since, row="MidLED"):
    """When the boxes of a row were drawn again after `since`: one time for
    the copies of one beat."""
    boxes = {tuple(layout.box("%s_%d" % (row, i))) for i in range(1, 9)}
    times = []
    for copy in record["copies"]:
        if copy[0] > since and tuple(copy[1:5]) in boxes:
            if not times or copy[0] - times[-1] > 5:
                times.append(copy[0])
    return times


def case_accessibility(args):
    """The accessibility tree: the image with its name and description before
    and after Start and Stop, and the live region's words."""
    values = Layout(args.layout, 1).values
    with session(args, 1) as page:
        page.open()
        page.cdp("Accessibility.enable")

        def image():
            nodes = page.cdp("Accessibility.getFullAXTree")["nodes"]
            found = [n for n in nodes if n.get("role", {}).get("value") == "image"]
            check(len(found) == 1, "the tree has %d images, not one" % len(found))
            node = found[0]
            return (node.get("name", {}).get("value"), node.get("description", {}).get("value"))

        def live():
            nodes = page.cdp("Accessibility.getFullAXTree")["nodes"]
            for n in nodes:
                props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
                if props.get("live") == "polite" and n.get("role", {}).get("value") != "StaticText":
                    return "".join(c.get("name", {}).get("value", "") for c in nodes
                                   if c.get("parentId") == n["nodeId"])
            raise Failure("no polite live region in the tree")

        check(image() == (values["spoken_name"], values["spoken_idle"]),
              "idle: the image is %s" % (image(),))
        check(live() == "", "idle: the live region says %r" % live())
        page.key("Return")
        wait_until("the running description", lambda: image()[1] == values["spoken_running"])
        check(image()[0] == values["spoken_name"], "running: the image is %s" % (image(),))
        check(live() == values["spoken_running"], "running: the live region says %r" % live())
        page.key("Return")
        wait_until("the idle description", lambda: image()[1] == values["spoken_idle"])
        check(live() == values["spoken_idle"], "stopped: the live region says %r" % live())
        buttons = page.script("""return Array.from(document.querySelectorAll('button'),
            b => [b.id, b.textContent, b.getAttribute('aria-keyshortcuts')])""")
        wanted = [[name, values[name.lower() + "_caption"],
                   "Alt+" + values[name.lower() + "_key"].upper()] for name in ("Command1", "Command2")]
        check(buttons == wanted,
              "the buttons are %s" % buttons)
        page.check_clean()


def case_contract(args):
    """The page takes what it knows of the core from the core's contract: it
    asks the contract for nothing it does not hold, through a start, a stop
    and both access keys; the contract's buttons are the element table's as
    the layout printer gives them; and the page's script names no key of its
    own."""
    with open(os.path.join(args.site, "page.js"), encoding="utf-8") as f:
        own_keys = re.findall(r"[\"'`](?:Key[A-Z]|Digit[0-9])[\"'`]", f.read())
    check(not own_keys, "page.js names keys of its own: %s" % own_keys)
    with session(args, 1) as page:
        page.open()
        values = page.layout.values
        for key in ("Return", "Return", "alt+" + values["command1_key"],
                    "alt+" + values["command2_key"]):
            page.key(key)
        wait_until("Stop's access key to stop the panel", lambda: not page.running())
        record = page.record()
        contract = record["contract"]
        check(contract is not None, "the page never read the core's contract")
        check(not record["unknown"], "the page asked the contract for %s, which it does not hold"
              % sorted(set(record["unknown"])))
        buttons = [[b["id"], b["shown"], b["shown"][b["keyAt"]].lower(), b["key"].lower(),
                    b["code"], b["isDefault"], " ".join(map(str, b["box"]))]
                   for b in contract["buttons"]]
        wanted = [[name, values[name.lower() + "_caption"], values[name.lower() + "_key"],
                   values[name.lower() + "_key"], "Key" + values[name.lower() + "_key"].upper(),
                   name == "Command1", values["box_" + name]] for name in ("Command1", "Command2")]
        check(buttons == wanted, "the contract's buttons are %s, the element table's %s"
              % (buttons, wanted))
        page.check_clean()


def case_failures(args):
    """A page that cannot start says why in one line in the client area:
    opened as a file, or served without its program or its photograph."""
    def status(page, url):
        page.goto(url)
        text = wait_until("a line in the client area", lambda: page.script("""
            const s = document.getElementById('status');
            return s.hidden ? '' : s.textContent;"""))
        # One line: no taller than the line and the padding around it.
        height, line, canvas_hidden, buttons_shown = page.script("""
            const s = document.getElementById('status');
            const style = getComputedStyle(s);
            return [s.getBoundingClientRect().height,
                    parseFloat(style.lineHeight) + parseFloat(style.paddingTop) +
                    parseFloat(style.paddingBottom),
                    document.getElementById('panel').hidden,
                    [...document.querySelectorAll('#Form1 button')]
                        .filter((b) => b.getClientRects().length > 0)
                        .map((b) => b.textContent)];""")
        # The line alone: no panel, and no button that could not work.
        check(canvas_hidden, "%s: the canvas still shows" % url)
        check(not buttons_shown, "%s: the buttons %s still show" % (url, buttons_shown))
        check(height <= line + 1, "%s: the message takes %s px, more than one line of %s"
              % (url, height, line))
        return text

    def status_of_changed_site(page, site, change):
        """The page's line when served from a copy of the site that change(folder)
        has spoiled."""
        folder = tempfile.mkdtemp(prefix="zentaphyl-site-")
        try:
            shutil.copytree(site, folder, dirs_exist_ok=True)
            change(folder)
            server = browsers.Server(folder)
            try:
                return status(page, server.origin + "/index.html")
            finally:
                server.stop()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    with session(args, 1) as page:
        text = status(page, "file://%s/index.html" % os.path.abspath(args.site))
        check("serve" in text, "opened as a file it says %r" % text)
        for missing, word in (("zentaphylfront.wasm", "zentaphylfront.wasm"),
                              ("instrument.png", "instrument.png"),
                              ("zentaphylfront.js", "zentaphylfront.js")):
            text = status_of_changed_site(
                page, args.site, lambda folder: os.remove(os.path.join(folder, missing)))
            check(word in text, "without %s it says %r" % (missing, text))
        def cut_short(folder):
            # A download that broke off: refused, not drawn in part.
            photograph = os.path.join(folder, "instrument.png")
            os.truncate(photograph, os.path.getsize(photograph) // 2)

        text = status_of_changed_site(page, args.site, cut_short)
        check("instrument.png" in text, "with instrument.png cut short it says %r" % text)
        if args.browser == "chromium":
            # A browser without WebAssembly (Chromium, with it taken away
            # before the page's scripts run) says what it lacks.
            added = page.cdp("Page.addScriptToEvaluateOnNewDocument",
                             source="delete globalThis.WebAssembly;")
            try:
                text = status(page, page.server.origin + "/index.html")
            finally:
                page.cdp("Page.removeScriptToEvaluateOnNewDocument",
                         identifier=added["identifier"])
            check("WebAssembly" in text, "without WebAssembly it says %r" % text)
            # A core that fails when the photograph is handed to it (its
            # memory refuses the words) stops the panel, saying so and why.
            added = page.cdp("Page.addScriptToEvaluateOnNewDocument", source="""
                const set = Uint8Array.prototype.set;
                Uint8Array.prototype.set = function (source, offset) {
                    if (source && source.length > 65536) {
                        throw new Error("no room for the photograph");
                    }
                    return set.call(this, source, offset);
                };""")
            try:
                text = status(page, page.server.origin + "/index.html")
            finally:
                page.cdp("Page.removeScriptToEvaluateOnNewDocument",
                         identifier=added["identifier"])
            check(text == "The panel stopped: no room for the photograph",
                  "when the core fails at the photograph it says %r" % text)


def identity_values(source):
    """The settings of cmake/Identity.cmake: set(ZENTAPHYL_<NAME> "value")."""
    with open(os.path.join(source, "cmake", "Identity.cmake"), encoding="utf-8") as f:
        text = f.read()
    values = {}
    for name, value in re.findall(r'set\(ZENTAPHYL_(\w+)\s+"([^"]*)"\)', text):
        values[name] = re.sub(r"\$\{ZENTAPHYL_(\w+)\}", lambda m: values[m.group(1)], value)
    return values


def case_identity(args):
    """The page's title is the window's caption; its metadata carries the
    version, company and copyright; Chromium finds it installable as an app
    from its manifest, with the generator's icons at 192 and 512 pixels."""
    identity = identity_values(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    with session(args, 1) as page:
        page.open()
        check(page.script("return document.title") == page.layout.values["caption"],
              "the title is %r" % page.script("return document.title"))
        meta = page.script("""return Object.fromEntries(Array.from(
            document.querySelectorAll('meta[name]'), m => [m.name, m.content]))""")
        for name, field in (("version", "VERSION_TEXT"), ("author", "COMPANY_NAME"),
                            ("copyright", "COPYRIGHT"), ("application-name", "PRODUCT_NAME")):
            check(meta.get(name) == identity[field], "meta %s is %r, not %r"
                  % (name, meta.get(name), identity[field]))
        errors = page.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        check(not errors, "Chromium cannot install the page: %s" % errors)
        manifest = page.cdp("Page.getAppManifest")
        check(not manifest["errors"], "the manifest has errors: %s" % manifest["errors"])
        fields = json.loads(manifest["data"])
        check(fields["name"] == identity["PRODUCT_NAME"] and fields["display"] == "standalone" and
              fields["background_color"] == "#000000", "the manifest says %s" % fields)
        for icon in fields["icons"]:
            image = Image.read(os.path.join(args.site, icon["src"]))
            check("%dx%d" % (image.width, image.height) == icon["sizes"],
                  "%s is %dx%d, the manifest says %s"
                  % (icon["src"], image.width, image.height, icon["sizes"]))
        check({i["sizes"] for i in fields["icons"]} == {"192x192", "512x512"},
              "the manifest's icons are %s" % fields["icons"])
        page.check_clean()


class session:
    """A browser at a scale on a page server of its own, both stopped after."""

    def __init__(self, args, scale):
        self.args, self.scale = args, scale

    def __enter__(self):
        self.server = browsers.Server(self.args.site)
        self.server.folder = self.args.site
        try:
            layout = Layout(self.args.layout, self.scale)
            if self.args.browser == "firefox":
                self.browser = marionette.firefox(self.scale)
                return FirefoxPage(self.browser.__enter__(), self.server, layout)
            self.browser = browsers.chromium(self.scale)
            return ChromiumPage(self.browser.__enter__(), self.server, layout)
        except Exception:
            self.server.stop()
            raise

    def __exit__(self, *exc):
        try:
            self.browser.__exit__(*exc)
        finally:
            self.server.stop()


CASES = {
    "looks-1x": lambda args: case_looks(args, 1),
    "looks-2x": lambda args: case_looks(args, 2),
    "size": case_size,
    "keys-us": lambda args: case_keys(args, "us"),
    "keys-ru": lambda args: case_keys(args, "ru"),
    "keys-gr": lambda args: case_keys(args, "gr"),
    "timing": case_timing,
    "accessibility": case_accessibility,
    "contract": case_contract,
    "failures": case_failures,
    "identity": case_identity,
    "rescale": case_rescale,
}


# What Firefox cannot be asked through Marionette.
CHROMIUM_ONLY = {"keys-ru", "keys-gr", "accessibility", "identity", "rescale", "contract"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    for option in ("--site", "--layout", "--screenshots", "--keys"):
        parser.add_argument(option, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if args.browser == "firefox" and args.case in CHROMIUM_ONLY:
        parser.error("%s runs in Chromium only" % args.case)
    return browsers.run_case(CASES, args.case, args)


if __name__ == "__main__":
    sys.exit(main())
