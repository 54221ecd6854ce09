#!/usr/bin/env python3
"""Measures the web page in headless Chromium side by side with two
references served from the same folder: a bare page (a black canvas and two
buttons) and a plain script animating the same panel with the canvas's own
drawing, redrawing only the changed boxes (bare.html, plain.html).

    measure.py --site DIR --layout PRINTER.js --assets DIR [--runs N] [--seconds S]

  bytes        what the page loads, cold, at ratios 1, 2 and 3 until it shows
               the photograph at its screen's density; and what its service
               worker then fetches once to keep the page offline
  first frame  from the start of navigation until the panel is first drawn
               complete (photograph and masks; a performance mark), the
               median of N alternating cold loads of the page and of the bare
               page, and their ratio: on this machine's loopback at ratio 1,
               and on an emulated slow link (150 ms, 200 kB/s) at ratio 3,
               where the time until the photograph at the screen's density
               (the refined frame) is given too
  running      the renderer's main-thread task time per second (DevTools
               protocol, Performance.getMetrics) over S seconds running, for
               the page and for the plain animation; on a desktop browser at
               ratio 1 and on an emulated phone (360x740 at ratio 3, fitted)
  idle         the same over S seconds idle, and the timers and animation
               frames the page asked for
"""

import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))

import browsers  # noqa: E402
from page_test import PROBE  # noqa: E402


def layout_json(printer):
    layout = browsers.Layout(printer, 1)
    values = layout.values
    shapes = {}
    for name in reversed(values["shapes"].split()):
        shapes[name] = {"box": [int(v) for v in values["box_" + name].split()],
                        "kind": values["kind_" + name], "fill": values["fill_" + name]}
    box = [int(v) for v in values["box_Image3"].split()]
    return {"shapes": shapes, "masks": values["masks"].split(), "photograph": box[:2]}


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {m["name"]: m["value"] for m in metrics}["TaskDuration"]


def open_page(driver, server, name):
    driver.get("%s/%s" % (server.origin, name))
    browsers.wait_until(name + " to draw", lambda: driver.execute_script(
        "return document.getElementById('panel').dataset.ready"))


def first_frame(driver, mark="zentaphyl-first-frame"):
    return driver.execute_script(
        "return performance.getEntriesByName(arguments[0])[0].startTime", mark)


def cold(driver):
    """Every load from the network: no browser cache, no service worker."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})


def slow_link(driver):
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 150, "downloadThroughput": 200000,
        "uploadThroughput": 200000})


def phone(driver):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def size_of(folder, paths):
    return sum(os.path.getsize(os.path.join(folder, p.split("?")[0].lstrip("/")))
               for p in paths)


def frames(driver, server, runs):
    page, sharp, bare = [], [], []
    for _ in range(runs):
        open_page(driver, server, "index.html")
        page.append(first_frame(driver))
        sharp.append(first_frame(driver, "zentaphyl-sharp-frame"))
        open_page(driver, server, "bare.html")
        bare.append(first_frame(driver))
    return statistics.median(page), statistics.median(sharp), statistics.median(bare)


def cost(driver, server, name, seconds, click):
    open_page(driver, server, name)
    driver.execute_cdp_cmd("Performance.enable", {})
    if click:
        driver.execute_script("document.getElementById('Command1').click()")
    time.sleep(0.5)
    before = task_seconds(driver)
    time.sleep(seconds)
    return (task_seconds(driver) - before) / seconds


def main():
    parser = argparse.ArgumentParser()
    for option in ("--site", "--layout", "--assets"):
        parser.add_argument(option, required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="zentaphyl-web-bench-")
    try:
        shutil.copytree(args.site, folder, dirs_exist_ok=True)
        for name in ("bare.html", "plain.html"):
            shutil.copy(os.path.join(here, name), folder)
        shutil.copy(os.path.join(args.assets, "instrument.png"), folder)
        with open(os.path.join(folder, "layout.json"), "w") as f:
            json.dump(layout_json(args.layout), f)
        server = browsers.Server(folder)
        try:
            for scale in (1, 2, 3):
                # A first visit: a fresh profile, its HTTP cache empty.
                with browsers.chromium(scale) as driver:
                    del server.answers[:]
                    open_page(driver, server, "index.html")
                    own = ["/index.html"] + [urllib.parse.urlparse(name).path for name in
                                             driver.execute_script(
                        "return performance.getEntriesByType('resource').map(e => e.name)")]
                    total = size_of(folder, own)
                    # The service worker, registered once the page shows, keeps
                    # the page's files: it asks again, and is sent what the
                    # browser's cache does not hold.
                    browsers.wait_until("the service worker to keep the page", lambda:
                                        driver.execute_script(
                                            "return navigator.serviceWorker.controller !== null"))
                    sent = size_of(folder, [path for path, code in server.answers if code == 200])
                    print("bytes at %gx: %d loaded by the page (%s); %d sent in all with what its "
                          "service worker kept" % (scale, total, " ".join(own), sent))
            with browsers.chromium(1) as driver:
                cold(driver)
                p, _, b = frames(driver, server, args.runs)
                print("first frame: page %.1f ms, bare page %.1f ms, ratio %.2f (median of %d)"
                      % (p, b, p / b, args.runs))
            with browsers.chromium(3) as driver:
                cold(driver)
                slow_link(driver)
                p, sharp, b = frames(driver, server, max(3, args.runs // 2))
                print("slow link at 3x: first complete frame %.0f ms, at the screen's density "
                      "%.0f ms, bare page %.0f ms (median of %d)"
                      % (p, sharp, b, max(3, args.runs // 2)))
            for where, setup in (("desktop 1x", None), ("phone 3x fitted", phone)):
                with browsers.chromium(1) as driver:
                    if setup:
                        setup(driver)
                    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": PROBE})
                    running = cost(driver, server, "index.html", args.seconds, True)
                    plain = cost(driver, server, "plain.html", args.seconds, True)
                    print("running, %s: page %.2f ms/s, plain animation %.2f ms/s, ratio %.2f"
                          % (where, running * 1e3, plain * 1e3, running / plain))
                    idle = cost(driver, server, "index.html", args.seconds, False)
                    record = driver.execute_script("return window.__record")
                    print("idle, %s: page %.3f ms/s; %d timers, %d animation frames asked for "
                          "in %g s" % (where, idle * 1e3, record["timers"], record["frames"],
                                       args.seconds))
        finally:
            server.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
