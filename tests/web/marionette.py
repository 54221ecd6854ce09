"""A small client of Firefox's own remote protocol, Marionette: Debian ships
no geckodriver, but firefox-esr speaks the protocol itself (--marionette).
Messages are length-prefixed JSON: [0, id, command, parameters] out,
[1, id, error, result] back."""

import contextlib
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from browsers import private_home


class MarionetteError(Exception):
    pass


class Marionette:
    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.buffer = b""
        self.next_id = 0
        hello = self.receive()
        if hello.get("applicationType") != "gecko":
            raise MarionetteError("not a Marionette server: %s" % hello)

    def receive(self):
        while b":" not in self.buffer:
            self.fill()
        length, _, rest = self.buffer.partition(b":")
        length = int(length)
        while len(rest) < length:
            self.buffer = length and rest
            self.fill()
            rest = self.buffer
        self.buffer = rest[length:]
        return json.loads(rest[:length])

    def fill(self):
        data = self.socket.recv(1 << 20)
        if not data:
            raise MarionetteError("Firefox closed the connection")
        self.buffer += data

    def command(self, name, **parameters):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters]).encode()
        self.socket.sendall(b"%d:%s" % (len(message), message))
        while True:
            reply = self.receive()
            if reply[0] == 1 and reply[1] == self.next_id:
                break
        if reply[2]:
            raise MarionetteError("%s: %s" % (name, reply[2].get("message", reply[2])))
        result = reply[3]
        return result.get("value", result) if isinstance(result, dict) else result

    def close(self):
        self.socket.close()


@contextlib.contextmanager
def firefox(scale=1, preferences=None):
    """A headless Firefox ESR on a fresh profile at a device pixel ratio,
    driven through Marionette on a port of its own choosing."""
    profile = tempfile.mkdtemp(prefix="zentaphyl-firefox-")
    prefs = {
        "marionette.port": 0,
        "layout.css.devPixelsPerPx": "%g" % scale,
        # Nothing of its own from the network: updates, telemetry, studies,
        # safe browsing, captive portal and connectivity checks, first-run.
        "app.update.disabledForTesting": True,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.startup.page": 0,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.normandy.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "extensions.update.enabled": False,
        "browser.newtabpage.enabled": False,
        "browser.aboutwelcome.enabled": False,
        "devtools.console.stdout.content": True,
        **(preferences or {}),
    }
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in prefs.items():
            f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    log = open(os.path.join(profile, "output.log"), "w+")
    process = subprocess.Popen(
        ["firefox-esr", "--headless", "--marionette", "--no-remote", "--profile", profile,
         "--window-size", "600,400"],
        stdout=log, stderr=subprocess.STDOUT,
        env={**private_home(os.path.join(profile, "home")), "MOZ_HEADLESS": "1"})
    client = None
    try:
        port_file = os.path.join(profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if process.poll() is not None or time.monotonic() > deadline:
                raise MarionetteError("Firefox did not open Marionette within 60 s")
            time.sleep(0.05)
        client = Marionette(int(open(port_file).read().strip()))
        client.command("WebDriver:NewSession", capabilities={})
        client.log = log
        yield client
    finally:
        if client is not None:
            with contextlib.suppress(Exception):
                client.command("Marionette:Quit")
            client.close()
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        log.close()
        shutil.rmtree(profile, ignore_errors=True)
