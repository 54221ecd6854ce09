#!/usr/bin/env python3
"""Measures the web page in headless Chromium side by side with two
references served from the same folder: a bare page (a black canvas and two
buttons) and a plain script animating the same panel with the canvas's own
drawing, redrawing only the changed boxes (bare.html, plain.html).

    measure.py --site DIR --layout PRINTER.js --assets DIR [--runs N] [--seconds S]

  bytes        what the page loads, cold, at 1x and at 2x
  first frame  from the start of navigation until the panel is drawn (a
               performance mark), the median of N alternating cold loads of
               the page and of the bare page, and their ratio
  running      the renderer's main-thread task time per second (DevTools
               protocol, Performance.getMetrics) over S seconds running, for
               the page and for the plain animation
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


def first_frame(driver):
    return driver.execute_script(
        "return performance.getEntriesByName('zentaphyl-first-frame')[0].startTime")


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
            for scale in (1, 2):
                with browsers.chromium(scale) as driver:
                    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                    del server.requests[:]
                    open_page(driver, server, "index.html")
                    total = sum(os.path.getsize(os.path.join(folder, p.lstrip("/")))
                                for p in server.requests)
                    print("bytes at %gx: %d (%s)" % (scale, total, " ".join(server.requests)))
            with browsers.chromium(1) as driver:
                driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                page, bare = [], []
                for _ in range(args.runs):
                    open_page(driver, server, "index.html")
                    page.append(first_frame(driver))
                    open_page(driver, server, "bare.html")
                    bare.append(first_frame(driver))
                p, b = statistics.median(page), statistics.median(bare)
                print("first frame: page %.1f ms, bare page %.1f ms, ratio %.2f (median of %d)"
                      % (p, b, p / b, args.runs))
            with browsers.chromium(1) as driver:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
                running = cost(driver, server, "index.html", args.seconds, True)
                plain = cost(driver, server, "plain.html", args.seconds, True)
                print("running: page %.2f ms/s, plain animation %.2f ms/s, ratio %.2f"
                      % (running * 1e3, plain * 1e3, running / plain))
                idle = cost(driver, server, "index.html", args.seconds, False)
                record = driver.execute_script("return window.__record")
                print("idle: page %.3f ms/s; %d timers, %d animation frames asked for in %g s"
                      % (idle * 1e3, record["timers"], record["frames"], args.seconds))
        finally:
            server.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
