"""What the page's browser tests share: a static server for the built page on
127.0.0.1, and headless Chromium (through chromedriver) and Firefox ESR
(through its own Marionette protocol) opened on it."""

import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_case(cases, name, args):
    """Runs one case of a test script: prints PASS or FAIL with the reason,
    and answers the script's exit status."""
    try:
        cases[name](args)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("PASS: %s" % name)
    return 0


def wait_until(what, probe, seconds=20, interval=0.02):
    """Polls probe() until it returns something true; fails naming what it
    waited for."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited %d s for %s" % (seconds, what))
        time.sleep(interval)


class Server:
    """Serves one folder on 127.0.0.1 at a free port, and records every path
    asked for."""

    def __init__(self, folder, headers=None):
        self.requests = []
        # (path, status) of every answer: 304 for a file the browser had.
        self.answers = []
        requests, answers = self.requests, self.answers
        # Paths whose answers wait until released (a slow link held still).
        self.held, self.changed = set(), threading.Condition()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript",
                              ".webmanifest": "application/manifest+json"}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def do_GET(self):
                requests.append(self.path)
                with server.changed:
                    server.changed.wait_for(
                        lambda: not any(part in self.path for part in server.held), 120)
                super().do_GET()

            def end_headers(self):
                for name, value in (headers or {}).items():
                    self.send_header(name, value)
                super().end_headers()

            def log_request(self, code="-", size="-"):
                answers.append((self.path, int(code)))

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def origin(self):
        return "http://127.0.0.1:%d" % self.port

    def hold(self, *parts):
        """Answers for paths holding any of `parts` wait until released."""
        with self.changed:
            self.held.update(parts)

    def release(self, *parts):
        """Lets the answers held for `parts` (for all, with none) go."""
        with self.changed:
            self.held.difference_update(parts or set(self.held))
            self.changed.notify_all()

    def stop(self):
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


def private_home(folder):
    """An environment whose home, configuration, cache and data folders lie
    in `folder`: a browser then leaves nothing in the user's own (its crash
    reports, its download folder)."""
    environment = dict(os.environ)
    for variable, name in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                           ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data")):
        environment[variable] = os.path.join(folder, name)
        os.makedirs(environment[variable], exist_ok=True)
    return environment


def chromium_options(scale, extra=()):
    from selenium.webdriver.chrome.options import Options
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-default-apps", "--mute-audio",
                     "--force-device-scale-factor=%g" % scale, "--window-size=600,400",
                     *extra]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options


@contextlib.contextmanager
def chromium(scale=1, extra=()):
    """A headless Chromium with a fresh profile at a device scale factor."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    profile = tempfile.mkdtemp(prefix="zentaphyl-chromium-")
    driver = None
    try:
        options = chromium_options(scale, ["--user-data-dir=" + profile, *extra])
        service = Service("/usr/bin/chromedriver", env=private_home(profile))
        driver = webdriver.Chrome(service=service, options=options)
        yield driver
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


class Image:
    """An RGB picture: width, height and three bytes a pixel."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_png(data):
        size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data,
                              capture_output=True, check=True).stdout.split()
        raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data,
                             capture_output=True, check=True).stdout
        return Image(int(size[0]), int(size[1]), raw)

    @staticmethod
    def read(path):
        with open(path, "rb") as f:
            return Image.from_png(f.read())

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def crop(self, width, height):
        """The top-left width x height pixels."""
        rows = [self.pixels[3 * y * self.width:3 * (y * self.width + width)]
                for y in range(height)]
        return Image(width, height, b"".join(rows))


def hexed(colour):
    return "%02x%02x%02x" % tuple(colour)


class Layout:
    """The layout printer's variables at a scale (run under node)."""

    def __init__(self, printer, scale):
        text = subprocess.run(["node", "--no-experimental-fetch", printer, "--scale", "%g" % scale],
                              capture_output=True, text=True, check=True).stdout
        self.values = {}
        for line in text.splitlines():
            name, _, value = line.partition("=")
            self.values[name] = value.strip("'\"")

    def box(self, name):
        """An element's device box at the scale: left, top, width, height."""
        return tuple(int(v) for v in self.values["device_box_" + name].split())

    def colour(self, name):
        return tuple(bytes.fromhex(self.values["colour_" + name]))
