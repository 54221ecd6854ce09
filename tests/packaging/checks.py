"""Helpers shared by the packaging checks: the identity the build was
configured with, reading desktop entries and PNG headers, and reporting."""

import json
import struct
import subprocess
import sys


class CheckFailed(Exception):
    pass


class Report:
    """Collects every mismatch so that one run shows them all."""

    def __init__(self):
        self.problems = []

    def expect(self, condition, message):
        if not condition:
            self.problems.append(message)
        return condition

    def equal(self, what, actual, expected):
        return self.expect(actual == expected, f"{what}: got {actual!r}, expected {expected!r}")

    def finish(self):
        for problem in self.problems:
            print(f"FAIL: {problem}")
        if self.problems:
            sys.exit(1)
        print("all checks passed")


def load_identity(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def run(args, **kwargs):
    """Runs a command and returns its standard output; a failure ends the check."""
    result = subprocess.run(args, capture_output=True, **kwargs)
    if result.returncode != 0:
        raise CheckFailed(
            f"{' '.join(map(str, args))} exited with {result.returncode}\n"
            f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group, without locale variants."""
    entries = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                entries[key.strip()] = value.strip()
    return entries


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise CheckFailed(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def main(body):
    try:
        body()
    except CheckFailed as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
