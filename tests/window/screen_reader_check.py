"""What a blind user hears: the screen reader Orca, with its speech sent
through speech-dispatcher to espeak-ng writing to a file, reads the real
program while Enter presses Start and Alt+T presses Stop. After each press
Orca says the button that took the focus and the panel's new look, once;
in the two seconds after, while the lamps run or the panel is idle, it says
nothing more. What Orca spoke is read from its debug log, and the same
phrases must have reached the speech synthesizer.

It runs inside a session bus of its own (the caller starts it), with HOME
and the XDG folders pointing into a private folder (Orca's settings and
speech-dispatcher's configuration are written there), and with DISPLAY set
to a virtual display with a window manager.

Usage: screen_reader_check.py <program> <layout printer> <orca> <python3>"""

import os
import re
import subprocess
import sys
import time

from layout_printer import layout

HERE = os.path.dirname(os.path.abspath(__file__))

# What Orca says of a button, named by its caption as the layout printer
# gives it: "push button" is Orca's word for its role, and Orca ends each
# phrase with a full stop.
def button_phrase(caption):
    return f"{caption} push button."

SECONDS = 60  # the longest wait for one phrase, on a loaded machine

children = []


def fail(message, heard=None):
    print(f"FAIL: {message}")
    if heard is not None:
        print(f"--- Orca said, in all: {heard}")
    sys.exit(1)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def configure(private):
    """Speech through speech-dispatcher's generic module: each phrase
    appended to spoken.txt, then rendered by espeak-ng to a sound file. The
    server opens its audio device all the same: ALSA's file plugin over its
    null device stands in for a sound card. Orca's own settings: its
    defaults, but keys are not echoed, so that it speaks only what the
    program shows."""
    home = os.environ["HOME"]
    config = os.environ["XDG_CONFIG_HOME"]
    write(f"{home}/.asoundrc", f'pcm.!default {{\n    type file\n    slave.pcm "null"\n'
                               f'    file "{private}/speech.raw"\n    format "raw"\n}}\n')
    module = f"{config}/speech-dispatcher/modules/tofile.conf"
    write(module, "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + private + "/spoken.txt; "
                  "printf %s \\'$DATA\\' | espeak-ng -v $VOICE --stdin -w " + private + "/last.wav\"\n"
                  'GenericCmdDependency "espeak-ng"\n'
                  'GenericLanguage "en" "en" "utf-8"\n'
                  'AddVoice "en" "MALE1" "en"\n')
    write(f"{config}/speech-dispatcher/speechd.conf",
          f'LogLevel 3\nLogDir "{private}/speechd-log"\nDisableAutoSpawn\nAudioOutputMethod "alsa"\n'
          f'AddModule "tofile" "sd_generic" "{module}"\nDefaultModule "tofile"\n'
          'DefaultLanguage "en"\n')
    os.makedirs(f"{private}/speechd-log", exist_ok=True)
    write(f"{os.environ['XDG_DATA_HOME']}/orca/user-settings.conf",
          '{"general": {"enableKeyEcho": false},\n'
          ' "profiles": {"default": {"profile": ["Default", "default"]}},\n'
          ' "pronunciations": {}, "keybindings": {}}\n')


def start(arguments, log, **options):
    process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT, **options)
    children.append(process)
    return process


class Orca:
    def __init__(self, log):
        self.log = log

    def heard(self):
        """Every phrase Orca has spoken so far, in order."""
        try:
            with open(self.log, errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return [said for said in re.findall(r" - SPEECH OUTPUT: '([^']*)'", text) if said.strip()]

    def wait_for(self, what, condition):
        end = time.monotonic() + SECONDS
        while time.monotonic() < end:
            if condition(self.heard()):
                return
            time.sleep(0.05)
        fail(f"Orca did not say {what} within {SECONDS} s", self.heard())


def spoken(private):
    try:
        with open(f"{private}/spoken.txt", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def main():
    program, printer, orca_script, python = sys.argv[1:5]
    private = os.environ["ZENTAPHYL_PRIVATE"]
    printed = layout(printer)
    caption, idle, running = (printed[name] for name in ("caption", "spoken_idle", "spoken_running"))
    START, STOP = (button_phrase(printed[name]) for name in ("command1_caption", "command2_caption"))
    configure(private)

    with open(f"{private}/servers.log", "w") as log:
        speechd = start(["speech-dispatcher", "-s", "-t", "0"], log)
        socket = f"{os.environ['XDG_RUNTIME_DIR']}/speech-dispatcher/speechd.sock"
        end = time.monotonic() + SECONDS
        while not os.path.exists(socket):
            if speechd.poll() is not None or time.monotonic() > end:
                fail(f"speech-dispatcher did not open {socket}")
            time.sleep(0.05)

        orca = Orca(f"{private}/orca.log")
        start([python, f"{HERE}/run_orca.py", orca_script, f"--debug-file={orca.log}"], log)
        orca.wait_for("'Screen reader on.'", lambda heard: "Screen reader on." in heard)

        # As a user starts it, with the screen reader on: no variable turns
        # the toolkit's accessibility on; it asks the bus.
        environment = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
        start([program], log, env=environment)
        found = subprocess.run(["timeout", str(SECONDS), "xdotool", "search", "--sync", "--onlyvisible",
                                "--name", f"^{caption}$"], capture_output=True, text=True)
        if not found.stdout.split():
            fail(f"no window named '{caption}' appeared")
        window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        orca.wait_for(f"the window and its focused button ({caption!r}, {START!r})",
                      lambda heard: heard[-2:] == [f"{caption}.", START])

        stop_key = "alt+" + printed["command2_key"]
        for keys, expected in (("Return", [STOP, f"{running}."]), (stop_key, [START, f"{idle}."])):
            before = len(orca.heard())
            subprocess.run(["xdotool", "key", keys], check=True)
            orca.wait_for(f"{expected} after {keys}", lambda heard: len(heard) >= before + len(expected))
            heard = orca.heard()
            if heard[before:] != expected:
                fail(f"after {keys} Orca said {heard[before:]}, not {expected}", heard)
            print(f"ok: after {keys} Orca said {expected}")
            # Two seconds of the running lamps, or of the idle panel: silence.
            time.sleep(2)
            if orca.heard()[before + len(expected):]:
                fail(f"after {keys} Orca went on: {orca.heard()[before + len(expected):]}", orca.heard())

        # What Orca spoke reached the synthesizer.
        end = time.monotonic() + SECONDS
        while not all(f"{look}." in spoken(private) for look in (running, idle)):
            if time.monotonic() > end:
                fail(f"the synthesizer was not given both looks; it was given {spoken(private)}")
            time.sleep(0.05)
    print("all checks passed")


if __name__ == "__main__":
    try:
        main()
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
