"""What the layout printer says, for the window tests written in Python:
its NAME=VALUE lines as a dictionary, each value unquoted as the shell would."""

import shlex
import subprocess


def layout(printer):
    values = {}
    for line in subprocess.run([printer], capture_output=True, text=True, check=True).stdout.splitlines():
        name, _, value = line.partition("=")
        values[name] = shlex.split(value)[0] if value else ""
    return values
