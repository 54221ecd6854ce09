"""The page on phones, tablets and other devices, in headless Chromium (its
mobile emulation through the DevTools protocol) and Firefox ESR: the client
area fitted to the screen in both orientations and drawn in its device
pixels, buttons a finger can hit, taps; the photograph decoded exactly; the
whole panel before any lamp on a slow link; offline after one visit; the
installed app's start in the page's folder; only Alt+S and Alt+T taken from
the browser; a page refused by a Content-Security-Policy.

    device_test.py --browser chromium|firefox --site DIR --layout PRINTER.js
                   --assets DIR --tools DIR --shots DIR CASE
"""

import argparse
import base64
import json
import os
import shutil
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browsers  # noqa: E402
import marionette  # noqa: E402
from browsers import Failure, Image, Layout, check, hexed, wait_until  # noqa: E402
from page_test import PROBE, identity_values  # noqa: E402

NATURAL = (341, 126)


# --- Driving a page ----------------------------------------------------------

class Chromium:
    """A page in Chromium on a server of its own, emulating a device."""

    def __init__(self, driver, server):
        self.driver, self.server = driver, server
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=PROBE)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def goto(self, path="index.html"):
        self.driver.get(self.server.origin + "/" + path)

    def device(self, width, height, ratio, touch):
        """The viewport, in CSS pixels, at a device pixel ratio, as a phone or
        tablet (touch) or a desktop browser shows pages."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=touch)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)

    def zoom(self, ratio, width, height):
        """A change of the device pixel ratio, as a zoom makes it: the emulated
        ratio alone tells the page nothing (no change of resolution is
        reported), so the viewport's size changes once the ratio has, and the
        page hears of it through the resize."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width - 1, height=height,
                 deviceScaleFactor=ratio, mobile=False)
        wait_until("the ratio %g" % ratio, lambda: self.script("return devicePixelRatio") == ratio)
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=False)

    def screenshot(self, rect):
        """What the screen shows of a rectangle of CSS pixels, in device pixels."""
        shot = self.cdp("Page.captureScreenshot", clip={
            "x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3], "scale": 1})
        return base64.b64decode(shot["data"])

    def tap(self, x, y):
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, code, key, modifiers):
        """A key pressed and released with modifiers (DevTools' bits: Alt 1,
        Ctrl 2, Meta 4, Shift 8)."""
        event = {"code": code, "key": key, "modifiers": modifiers,
                 "windowsVirtualKeyCode": ord(code[-1]), "nativeVirtualKeyCode": ord(code[-1])}
        self.cdp("Input.dispatchKeyEvent", type="rawKeyDown", **event)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", **event)

    def errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


class Firefox:
    """A page in Firefox through Marionette."""

    def __init__(self, client, server):
        self.client, self.server = client, server

    def script(self, code, *args):
        return self.client.command("WebDriver:ExecuteScript", script=code, args=list(args))

    def goto(self, path="index.html"):
        self.client.command("WebDriver:Navigate", url=self.server.origin + "/" + path)

    def screenshot(self, rect):
        shot = self.client.command("WebDriver:TakeScreenshot", full=False)
        return base64.b64decode(shot)

    def key(self, code, key, modifiers):
        names = [(1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008")]
        held = [value for bit, value in names if modifiers & bit]
        actions = ([{"type": "keyDown", "value": v} for v in held] +
                   [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}] +
                   [{"type": "keyUp", "value": v} for v in reversed(held)])
        self.client.command("WebDriver:PerformActions",
                            actions=[{"type": "key", "id": "keyboard", "actions": actions}])
        self.client.command("WebDriver:ReleaseActions")


class opened:
    """A browser on a server of its own for `folder`, both stopped after."""

    def __init__(self, args, folder=None, headers=None, preferences=None):
        self.args, self.folder, self.headers = args, folder or args.site, headers
        self.preferences = preferences

    def __enter__(self):
        self.server = browsers.Server(self.folder, self.headers)
        try:
            if self.args.browser == "firefox":
                self.browser = marionette.firefox(1, self.preferences)
                return Firefox(self.browser.__enter__(), self.server)
            self.browser = browsers.chromium(1)
            return Chromium(self.browser.__enter__(), self.server)
        except Exception:
            self.server.stop()
            raise

    def __exit__(self, *exc):
        try:
            self.browser.__exit__(*exc)
        finally:
            self.server.stop()


def ready(page, what="the page to draw the photograph at its density"):
    return wait_until(what, lambda: page.script(
        "return document.getElementById('panel').dataset.ready"))


def drawn_scale(page, what, before=None):
    """Waits until the page shows the photograph at its density (and at a
    device scale other than `before`); that scale."""
    def probe():
        value = page.script("return document.getElementById('panel').dataset.ready")
        return value and float(value) != before and float(value)
    return wait_until("%s: the page drawn at the density of its size" % what, probe)


def geometry(page):
    """The client area's and the buttons' places in CSS pixels, the canvas's
    size, the ratio, the viewport; and each button's font size."""
    return page.script("""
        const rect = (e) => { const r = e.getBoundingClientRect();
                              return [r.left, r.top, r.width, r.height]; };
        const c = document.getElementById('panel');
        return { client: rect(document.getElementById('Form1')), canvas: [c.width, c.height],
                 canvasCss: rect(c), ratio: devicePixelRatio,
                 view: [document.documentElement.clientWidth,
                        document.documentElement.clientHeight],
                 buttons: Array.from(document.querySelectorAll('button'),
                                     (b) => [b.id, rect(b), parseFloat(getComputedStyle(b).fontSize)]),
                 scrolls: [document.documentElement.scrollWidth,
                           document.documentElement.scrollHeight] };""")


def target_extent(page, button, x, top, bottom):
    """The rows (CSS pixels, in steps of a quarter) along x from top to bottom
    at which a tap hits `button`: its first and last."""
    rows = page.script("""
        const [id, x, top, bottom] = arguments;
        const hit = [];
        for (let y = top; y <= bottom; y += 0.25) {
            const e = document.elementFromPoint(x, y);
            if (e && (e.id === id || e.closest('button')?.id === id)) { hit.push(y); }
        }
        return hit;""", button, x, top, bottom)
    check(rows, "no point along x=%g hits %s" % (x, button))
    return rows[0], rows[-1]


def canvas_box(page, box):
    """The canvas's pixels in a box of device pixels."""
    data = page.script("""
        const [x, y, w, h] = arguments;
        const d = document.getElementById('panel').getContext('2d').getImageData(x, y, w, h).data;
        const rgb = new Uint8Array(w * h * 3);
        for (let i = 0, j = 0; i < d.length; i += 4) {
            rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2];
        }
        let s = '';
        for (let i = 0; i < rgb.length; i += 0x8000) {
            s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
        }
        return btoa(s);""", *box)
    return Image(box[2], box[3], base64.b64decode(data))


def sub_image(image, box):
    left, top, width, height = box
    rows = [image.pixels[3 * ((top + y) * image.width + left):
                         3 * ((top + y) * image.width + left + width)] for y in range(height)]
    return Image(width, height, b"".join(rows))


def running(page, layout):
    x, y = int(layout.values["probe_x"]), int(layout.values["probe_y"])
    colour = page.script("""return Array.from(document.getElementById('panel').getContext('2d')
        .getImageData(arguments[0], arguments[1], 1, 1).data.slice(0, 3));""", x, y)
    return hexed(colour) != layout.values["probe_idle"]


# --- The fitted page -----------------------------------------------------------

def fitted_scale(view):
    return min(view[0] / NATURAL[0], view[1] / NATURAL[1])


def check_fitted(args, page, name, device_scale):
    """The client area fitted to the viewport: at most as large as fits, and
    within a few device pixels of it, centred, drawn in the device pixels of
    that size and shown unresampled; the buttons at their places with their
    text scaled, each a target a finger can hit. Saves the screenshot as
    <name>.png."""
    g = geometry(page)
    ratio = g["ratio"]
    scale = device_scale / ratio
    largest = fitted_scale(g["view"])
    check(largest * (1 - 0.01) <= scale <= largest + 1e-9,
          "%s: shown at %g CSS px a pixel, the viewport %s fits %g" % (name, scale, g["view"],
                                                                       largest))
    layout = Layout(args.layout, device_scale)
    _, _, width, height = (int(v) for v in layout.values["device_client"].split())
    where = "%s (%gx%g CSS px at %g)" % (name, g["view"][0], g["view"][1], ratio)
    check(g["canvas"] == [width, height], "%s: the canvas is %s device pixels, not %dx%d (%g a "
          "pixel)" % (where, g["canvas"], width, height, device_scale))
    left, top, w, h = g["client"]
    # Within the browser's layout unit, a 64th of a CSS pixel.
    check(abs(w * ratio - width) < 0.05 and abs(h * ratio - height) < 0.05,
          "%s: the client area is shown %gx%g CSS px, not its canvas's %dx%d device pixels"
          % (where, w, h, width, height))
    # Centred, and filling the viewport's width or its height.
    spare = (g["view"][0] - w, g["view"][1] - h)
    check(all(s > -1e-6 for s in spare), "%s: the client area %gx%g does not fit the viewport %s"
          % (where, w, h, g["view"]))
    check(abs(left - spare[0] / 2) <= 0.5 + 1e-6 and abs(top - spare[1] / 2) <= 0.5 + 1e-6,
          "%s: the client area stands at %g,%g, not centred" % (where, left, top))
    check(g["scrolls"] == g["view"], "%s: the page scrolls (%s)" % (where, g["scrolls"]))
    # The buttons at their boxes, scaled with their text, and tall enough.
    values = Layout(args.layout, 1).values
    boxes = {}
    for button, rect, font in g["buttons"]:
        box = [int(v) for v in values["box_" + button].split()]
        boxes[button] = box
        wanted = [left + box[0] * scale, top + box[1] * scale, box[2] * scale, box[3] * scale]
        check(all(abs(a - b) < 0.05 for a, b in zip(rect, wanted)),
              "%s: %s stands at %s, not %s" % (where, button, rect, wanted))
        check(abs(font - 12 * scale) < 0.05, "%s: %s's text is %g px, not %g"
              % (where, button, font, 12 * scale))
    # A finger's target: at least 24 px; 44 where the gap between the two
    # buttons leaves room, else up to the middle of that gap.
    start, stop = boxes["Command1"], boxes["Command2"]
    gap_middle = top + (start[1] + start[3] + stop[1]) / 2 * scale
    for button, rect, _ in g["buttons"]:
        x = rect[0] + rect[2] / 2
        first, last = target_extent(page, button, x, max(0, rect[1] - 30), rect[1] + rect[3] + 30)
        tall = last - first + 0.25
        room = (stop[1] + stop[3] - start[1]) * scale / 2
        check(tall >= 24 - 0.3, "%s: a tap hits %s over %g px, fewer than 24" % (where, button, tall))
        check(tall >= min(44, room) - 0.6, "%s: a tap hits %s over %g px; there is room for %g"
              % (where, button, tall, min(44, room)))
        # Hit testing stands on the device pixels: within one CSS pixel.
        if button == "Command1":
            check(last < gap_middle + 1, "%s: Start's target reaches to %g, into Stop's half of "
                  "the gap below %g" % (where, last, gap_middle))
        else:
            check(first > gap_middle - 1, "%s: Stop's target reaches to %g, into Start's half of "
                  "the gap above %g" % (where, first, gap_middle))
    # Shown pixel for pixel as the core painted it.
    photograph = layout.box("Image3")
    png = page.screenshot([0, 0] + g["view"])
    with open(os.path.join(args.shots, name + ".png"), "wb") as f:
        f.write(png)
    shot = Image.from_png(png)
    # Where the browser put the canvas on the device pixels: the nearest to
    # its place, or one beside it at a ratio that is not whole.
    painted = canvas_box(page, photograph)
    corner = (round(left * ratio) + photograph[0], round(top * ratio) + photograph[1])
    shown = None
    for dx, dy in sorted(((dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)),
                         key=lambda d: abs(d[0]) + abs(d[1])):
        if abs(dx) + abs(dy) and float(ratio).is_integer():
            break
        shown = sub_image(shot, (corner[0] + dx, corner[1] + dy) + tuple(photograph[2:]))
        if shown.pixels == painted.pixels:
            break
    if shown.pixels != painted.pixels:
        shown = sub_image(shot, corner + tuple(photograph[2:]))
        index = next(i for i in range(len(shown.pixels)) if shown.pixels[i] != painted.pixels[i])
        x, y = index // 3 % photograph[2], index // 3 // photograph[2]
        raise Failure("%s: the screen shows %s at %d,%d of the photograph, the canvas holds %s: "
                      "the browser resampled it" % (where, hexed(shown.at(x, y)), x, y,
                                                    hexed(painted.at(x, y))))
    check(any(painted.pixels), "%s: the photograph is black" % where)
    return layout, g


def check_photographs(page, where):
    """Above the largest density the page loads the smallest first, then the
    largest, and nothing else."""
    loaded = [p for p in page.script(
        "return performance.getEntriesByType('resource').map(e => new URL(e.name).pathname)")
        if p.startswith("/instrument")]
    check(loaded == ["/instrument.png", "/instrument@3x.png"],
          "%s: the page loaded the photographs %s" % (where, loaded))


def check_taps(page, layout, g, where):
    """Taps on Start and Stop run and stop the panel; a tap at the edge of a
    target, beyond the drawn button, clicks it too."""
    buttons = {b[0]: b[1] for b in g["buttons"]}
    for button, state in (("Command1", True), ("Command2", False)):
        x, y, w, h = buttons[button]
        page.tap(x + w / 2, y + h / 2)
        wait_until("%s: the panel %s after a tap on %s" % (where, "running" if state else "idle",
                                                            button),
                   lambda: running(page, layout) == state)
    x, y, w, h = buttons["Command1"]
    # How far the target reaches above the drawn button.
    reach = page.script("""const b = document.getElementById('Command1');
        return -(b.clientTop + parseFloat(getComputedStyle(b, '::before').top));""")
    if reach >= 2:
        page.tap(x + w / 2, y - reach + 1)
        wait_until("%s: the panel running after a tap %g px above Start" % (where, reach - 1),
                   lambda: running(page, layout))


# Phones and a tablet as their browsers lay pages out: CSS pixels, ratio.
DEVICES = {
    "phone": (360, 740, 3),
    "tablet": (820, 1180, 2),
}


def case_phone(args):
    """A phone upright, then turned: the panel fitted both ways, and taps."""
    width, height, ratio = DEVICES["phone"]
    with opened(args) as page:
        page.device(width, height, ratio, True)
        page.goto()
        before = None
        for name, view in (("phone-portrait", (width, height)),
                           ("phone-landscape", (height, width))):
            page.device(view[0], view[1], ratio, True)
            before = scale = drawn_scale(page, name, before)
            layout, g = check_fitted(args, page, name, scale)
            check_photographs(page, name)
            check_taps(page, layout, g, name)
            page.key("KeyT", "t", 1)
            wait_until("%s: the panel stopped by Alt+T" % name, lambda: not running(page, layout))
        check(not page.errors(), "the console shows errors: %s" % page.errors())


def case_tablet(args):
    width, height, ratio = DEVICES["tablet"]
    with opened(args) as page:
        page.device(width, height, ratio, True)
        page.goto()
        layout, g = check_fitted(args, page, "tablet", drawn_scale(page, "tablet"))
        check_photographs(page, "tablet")
        check_taps(page, layout, g, "tablet")
        check(not page.errors(), "the console shows errors: %s" % page.errors())


def case_desktop(args):
    """A desktop browser, large enough: the natural size at the screen's ratio,
    at the page's top-left corner, as the windows show it; too small for the
    panel: fitted. Screenshots at 1x and 2x."""
    with opened(args) as page:
        for ratio in (1, 2):
            page.device(900, 500, ratio, False)
            page.goto()
            ready(page)
            g = geometry(page)
            check(g["client"] == [0, 0, 341, 126], "a desktop browser at %g shows the client "
                  "area at %s CSS px, not its natural 341x126 at the corner" % (ratio, g["client"]))
            with open(os.path.join(args.shots, "desktop-%gx.png" % ratio), "wb") as f:
                f.write(page.screenshot([0, 0, 900, 500]))
        page.device(300, 200, 2, False)
        check_fitted(args, page, "desktop-small", drawn_scale(page, "a small window", 2))


def case_firefox_fitted(args):
    """Firefox on a touch screen (its primary pointer coarse) at ratio 2:
    fitted, in device pixels."""
    with opened(args, preferences={"layout.css.devPixelsPerPx": "2",
                                   "ui.primaryPointerCapabilities": 1}) as page:
        page.goto()
        check_fitted(args, page, "firefox-fitted", drawn_scale(page, "Firefox on a touch screen"))


# --- The photograph --------------------------------------------------------------

def case_photograph(args):
    """Each density as the page decodes it is the generator's pixels, byte for
    byte (the words every other front end compiles in)."""
    sys.path.insert(0, args.tools)
    import bake_pictures
    with opened(args) as page:
        page.goto()
        ready(page)
        for name in sorted(n for n in os.listdir(args.assets) if n.startswith("instrument")):
            width, height, _, words = bake_pictures.decode(os.path.join(args.assets, name))
            wanted = bytearray()
            for w in words:
                wanted += bytes((w >> 16 & 255, w >> 8 & 255, w & 255, w >> 24 & 255))
            data = page.script("""
                return ZentaphylPhotograph.decode(arguments[0], arguments[1]).then((d) => {
                    let s = '';
                    for (let i = 0; i < d.length; i += 0x8000) {
                        s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
                    }
                    return btoa(s);
                }, (e) => 'failed: ' + e.message);""", name, width * height * 4)
            check(not data.startswith("failed"), "%s: %s" % (name, data))
            got = base64.b64decode(data)
            if got != bytes(wanted):
                i = next(i for i in range(len(wanted)) if got[i] != wanted[i]) // 4
                raise Failure("%s decoded by the browser differs at pixel %d,%d: %s, the "
                              "generator's %s" % (name, i % width, i // width,
                                                  got[4 * i:4 * i + 4].hex(),
                                                  bytes(wanted[4 * i:4 * i + 4]).hex()))


def case_slow_link(args):
    """On a slow link, at ratio 3: nothing drawn and a click doing nothing
    until the photograph is there (no lamps on black); the first frame the
    whole panel from the smallest density; a change of ratio keeps that
    photograph on screen while its own density loads."""
    with opened(args) as page:
        page.cdp("Network.enable")
        page.cdp("Network.emulateNetworkConditions", offline=False, latency=150,
                 downloadThroughput=200000, uploadThroughput=200000)
        page.device(600, 400, 3, False)
        page.server.hold("/instrument.png", "/instrument@")
        page.goto()
        wait_until("the buttons", lambda: page.script(
            "return document.querySelectorAll('button').length === 2"))
        page.script("document.getElementById('Command1').click()")
        record = page.script("return window.__record")
        check(not record["copies"], "drawn before the photograph came: %s" % record["copies"][:3])
        check(record["timers"] == 0, "a click before the photograph armed a timer")
        # The smallest density alone.
        page.server.release("/instrument.png")
        wait_until("the first frame", lambda: page.script(
            "return document.getElementById('panel').dataset.shown"))
        layout = Layout(args.layout, 3)
        copies = page.script("return window.__record.copies")
        _, _, width, height = (int(v) for v in layout.values["device_client"].split())
        check([c[1:] for c in copies] == [[0, 0, width, height]],
              "the first frame is not the whole canvas at once: %s" % copies)
        check(not running(page, layout), "the click before the photograph ran the panel")
        photograph = canvas_box(page, layout.box("Image3"))
        check(any(photograph.pixels), "the first frame has no photograph")
        check(not page.script("return document.getElementById('panel').dataset.ready"),
              "the first frame claims the density of the screen")
        # A zoom while 3x is on its way: the 1x photograph stays shown.
        page.zoom(2, 601, 400)
        wait_until("the canvas made again at 2", lambda: page.script(
            "return document.getElementById('panel').width") == int(
                Layout(args.layout, 2).values["device_client"].split()[2]))
        layout2 = Layout(args.layout, 2)
        check(any(canvas_box(page, layout2.box("Image3")).pixels),
              "a change of ratio dropped the photograph while its density loads")
        page.server.release()
        wait_until("the photograph at 2", lambda: page.script(
            "return document.getElementById('panel').dataset.ready") == "2")
        page.script("document.getElementById('Command1').click()")
        wait_until("the panel running", lambda: running(page, layout2))
        check(not page.errors(), "the console shows errors: %s" % page.errors())
        # The same link, nothing held: every density arrives, throttled.
        page.cdp("Network.setCacheDisabled", cacheDisabled=True)
        page.cdp("Network.setBypassServiceWorker", bypass=True)
        page.goto()
        wait_until("the page on the slow link, nothing held", lambda: page.script("""
            const s = document.getElementById('status');
            return !s.hidden ? s.textContent : document.getElementById('panel').dataset.ready;"""),
            seconds=60)
        status = page.script("const s = document.getElementById('status'); "
                             "return s.hidden ? '' : s.textContent")
        check(not status, "on the slow link the page says %r" % status)


def listed_files(args):
    with open(args.list, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and line.strip() != "photographs:"}


def case_offline(args):
    """After one visit, with the server gone: the page opens from its folder's
    address and runs; it asked only for the files the build lists."""
    with opened(args) as page:
        page.goto()
        ready(page)
        wait_until("the service worker to keep the page and its photograph", lambda: page.script("""
            return navigator.serviceWorker.controller !== null &&
                caches.keys().then(async (names) => names.length === 1 &&
                    !!(await (await caches.open(names[0])).match('instrument.png')));"""))
        # One cache, named by the release, so that a new one replaces it whole.
        identity = identity_values(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "..", ".."))
        names = page.script("return caches.keys()")
        release = "%s-%s-" % (identity["PRODUCT_NAME"], identity["VERSION_TEXT"])
        check(len(names) == 1 and names[0].startswith(release),
              "the service worker's caches are %s, not one of release %s" % (names, release))
        asked = {urllib.parse.urlparse(p).path.lstrip("/") for p in page.server.requests}
        unlisted = asked - listed_files(args) - {""}
        check(not unlisted, "the page asked for files the build does not list: %s" % unlisted)
        origin = page.server.origin
        page.server.stop()
        page.cdp("Network.enable")
        page.cdp("Network.emulateNetworkConditions", offline=True, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
        page.driver.get(origin + "/")
        ready(page, "the page offline")
        layout = Layout(args.layout, 1)
        page.script("document.getElementById('Command1').click()")
        wait_until("the panel running offline", lambda: running(page, layout))
        # A zoom to a density never loaded: the one there is stays, running.
        page.script("""window.__settled = [];
            const fetched = window.fetch;
            window.fetch = (...a) => fetched(...a).finally(() => window.__settled.push(String(a[0])));""")
        page.zoom(2, 601, 400)
        wait_until("the page to try the photograph at 2x offline", lambda: "instrument@2x.png" in
                   page.script("return window.__settled"))
        layout = Layout(args.layout, 2)
        status = page.script("const s = document.getElementById('status'); "
                             "return s.hidden ? '' : s.textContent")
        check(not status, "offline at a new density the page says %r" % status)
        check(page.script("return document.getElementById('panel').width") ==
              int(layout.values["device_client"].split()[2]), "the canvas is not made at 2x")
        check(any(canvas_box(page, layout.box("Image3")).pixels),
              "offline at a new density the photograph is gone")
        wait_until("the panel running offline at 2x", lambda: running(page, layout))


def case_manifest(args):
    """Served from a folder of a site, the installed app starts in that folder
    and its scope is the folder; the page works there."""
    top = tempfile.mkdtemp(prefix="zentaphyl-sites-")
    try:
        os.makedirs(os.path.join(top, "tools"))
        shutil.copytree(args.site, os.path.join(top, "tools", "panel"))
        with opened(args, top) as page:
            page.goto("tools/panel/index.html")
            ready(page)
            folder = page.server.origin + "/tools/panel/"
            manifest = page.cdp("Page.getAppManifest")
            check(not manifest["errors"], "the manifest has errors: %s" % manifest["errors"])
            fields = json.loads(manifest["data"])
            start = urllib.parse.urljoin(manifest["url"], fields.get("start_url", ""))
            scope = urllib.parse.urljoin(manifest["url"], fields.get("scope", ""))
            check(start in (folder, folder + "index.html"),
                  "the installed app starts at %s, not in the page's folder %s" % (start, folder))
            check(scope == folder, "the app's scope is %s, not the page's folder %s"
                  % (scope, folder))
            errors = page.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            check(not errors, "Chromium cannot install the page: %s" % errors)
            outside = [p for p in page.server.requests if not p.startswith("/tools/panel/")]
            check(not outside, "the page asked for %s, outside its folder" % outside)
    finally:
        shutil.rmtree(top, ignore_errors=True)


# --- Keys --------------------------------------------------------------------------

ALT, CTRL, META, SHIFT = 1, 2, 4, 8
# The key, its modifiers, the button it clicks (None: none), and whether the
# page keeps it from the browser.
KEY_CASES = [
    ("KeyS", "s", ALT, "Command1", True),
    ("KeyT", "t", ALT, "Command2", True),
    ("KeyS", "S", ALT | SHIFT, None, False),
    ("KeyT", "T", ALT | SHIFT, None, False),
    ("KeyS", "s", ALT | CTRL, None, False),
    ("KeyT", "t", ALT | META, None, False),
    ("KeyS", "s", 0, None, False),
]


def case_keys(args):
    """Only Alt+S and Alt+T are the page's: those two click their buttons and
    go no further (their default prevented: the browser's own menus and
    shortcuts do not run); with Shift, Ctrl or Meta beside Alt they click
    nothing and reach the browser."""
    with opened(args) as page:
        page.goto()
        ready(page)
        page.script("""
            window.__clicks = [];
            window.__reached = [];
            for (const b of document.querySelectorAll('button')) {
                b.addEventListener('click', () => window.__clicks.push(b.id));
            }
            // Last of all listeners: what the browser would get.
            window.addEventListener('keydown', (e) => {
                if (e.code.startsWith('Key')) { window.__reached.push(!e.defaultPrevented); }
            });""")
        for code, key, modifiers, button, kept in KEY_CASES:
            names = [n for bit, n in ((CTRL, "Ctrl"), (META, "Meta"), (ALT, "Alt"),
                                      (SHIFT, "Shift")) if modifiers & bit]
            what = "+".join(names + [code[-1]])
            page.script("window.__clicks = []; window.__reached = [];")
            page.key(code, key, modifiers)
            reached = wait_until("%s's keydown" % what,
                                 lambda: page.script("return window.__reached"), seconds=10)
            clicks = page.script("return window.__clicks")
            check(clicks == ([button] if button else []), "%s clicked %s" % (what, clicks))
            check(reached == [not kept], "%s %s the browser" % (
                what, "reaches" if reached[0] else "is kept from"))


def case_csp(args):
    """Served with a Content-Security-Policy that refuses WebAssembly, the page
    says the policy refuses it, not that a file is missing."""
    with opened(args, headers={"Content-Security-Policy": "default-src 'self'"}) as page:
        page.goto()
        text = wait_until("a line in the client area", lambda: page.script("""
            const s = document.getElementById('status');
            return s.hidden ? '' : s.textContent;"""))
        check("Content-Security-Policy" in text and "missing" not in text,
              "refused by the policy it says %r" % text)


CASES = {
    "phone": case_phone, "tablet": case_tablet, "desktop": case_desktop,
    "fitted": case_firefox_fitted, "photograph": case_photograph, "slow-link": case_slow_link,
    "offline": case_offline, "manifest": case_manifest, "keys": case_keys, "csp": case_csp,
}
CHROMIUM_ONLY = {"phone", "tablet", "desktop", "slow-link", "offline", "manifest"}
FIREFOX_ONLY = {"fitted"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    for option in ("--site", "--layout", "--assets", "--tools", "--shots", "--list"):
        parser.add_argument(option, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if args.case in (CHROMIUM_ONLY if args.browser == "firefox" else FIREFOX_ONLY):
        parser.error("%s does not run in %s" % (args.case, args.browser))
    os.makedirs(args.shots, exist_ok=True)
    return browsers.run_case(CASES, args.case, args)


if __name__ == "__main__":
    sys.exit(main())
