#!/usr/bin/env python3
"""Runs the Windows installer and uninstaller under Wine and checks what they
did. Two scenarios, each starting and ending with nothing installed:

installs      For all users (/AllUsers), for the current user (/CurrentUser),
              without a switch (for all users: under Wine the installer has
              administrator rights) and into a folder given with /D=: the
              program and its licence in the kind's folder, the Start-menu
              shortcut, the entry among the installed programs in the kind's
              registry, the program starting; then the silent uninstall
              leaves nothing. And an uninstall of a folder that also holds a
              file of the user's own: the file and its folder stay, the
              program, its shortcut and its entry go.
running-copy  An upgrade over a running copy: a per-user install found by an
              installer run without a switch, the running copy asked to
              close (it ends with status 0) and replaced; the same over a
              copy that takes a while to close (SLOW_CLOSE_MS). Then a copy that
              refuses to close: the silent installer and uninstaller exit
              with a non-zero status and touch no file and no registry value,
              and the registered quiet uninstall command says so by its
              status; with the copy gone, the same command removes the
              install before it returns with 0. A copy run from another
              folder (as from the zip) is left running throughout.
one-folder    Two kinds of install into one folder: the second is refused
              with status 3 and changes nothing; the uninstall then leaves no
              entry naming the folder it removed, also where an earlier
              installer left entries of both kinds for it.

The installer's exit status alone proves nothing: a 32-bit installer on a
64-bit-only Wine exits 0 having installed nothing, and an installer that
skips a file in use exits 0 with the old file left in place."""

import argparse
import copy
import hashlib
import pathlib
import shutil
import subprocess
import time

from checks import CheckFailed, Report, load_identity, main, windows_license

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
PENDING_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
ROOT_NAMES = {"HKLM": "HKEY_LOCAL_MACHINE", "HKCU": "HKEY_CURRENT_USER"}
# The folders the scenarios install into or run from besides the kinds' own.
CUSTOM_FOLDER = "C:\\ZentaphylFrontTools"
SHARED_FOLDER = "C:\\ZentaphylFrontShared"
ZIP_FOLDER = "C:\\ZentaphylFrontFromTheZip"
# How long the slow stand-in copy takes to close, in milliseconds: well
# within the few seconds the installer waits for a copy it asked to close,
# also on a loaded machine, and well beyond a wait cut short.
SLOW_CLOSE_MS = 2000


class Wine:
    """Programs in the test session's prefix, through the build's Wine runner."""

    def __init__(self, runner, session):
        self.runner = runner
        self.session = pathlib.Path(session)
        self.drive_c = self.session / "prefix" / "drive_c"

    def command(self, *args):
        return ["bash", self.runner, str(self.session), *args]

    def run(self, *args, check=True):
        result = subprocess.run(self.command(*args), capture_output=True, timeout=120)
        if check and result.returncode != 0:
            raise CheckFailed(f"{' '.join(args)} exited with {result.returncode}\n"
                              f"{result.stderr.decode(errors='replace')}")
        return result

    def start(self, *args):
        return subprocess.Popen(self.command(*args), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)

    def variable(self, name):
        """A Windows environment variable as the prefix's programs see it."""
        return self.run("cmd", "/c", f"echo %{name}%").stdout.decode().strip()

    def registry_values(self, key):
        """The values of a 64-bit registry key, or None when there is no such key."""
        result = self.run("reg", "query", key, "/reg:64", check=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.strip().split("    ")
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def registry_subkeys(self, key):
        result = self.run("reg", "query", key, "/reg:64", check=False)
        root, rest = key.split("\\", 1)
        prefix = f"{ROOT_NAMES[root]}\\{rest}".lower() + "\\"
        return {line.strip() for line in result.stdout.decode(errors="replace").splitlines()
                if line.strip().lower().startswith(prefix)}

    def deletions_at_restart(self):
        """Files and folders that Windows deletes at the next restart, lower
        case: the renames to nothing in PendingFileRenameOperations."""
        values = self.registry_values(PENDING_KEY) or {}
        names = values.get("PendingFileRenameOperations", "").split("\\0")
        # A folder may be named with a trailing backslash.
        return {source.removeprefix("\\??\\").rstrip("\\").lower()
                for source, target in zip(names[0::2], names[1::2]) if source and not target}

    def display(self):
        return (self.session / "display").read_text().strip()

    def files(self):
        """Every file and folder of the prefix's drive C:, relative to it."""
        return {str(p.relative_to(self.drive_c)) for p in self.drive_c.rglob("*")}

    def unix_path(self, windows_path):
        relative = windows_path.split(":\\", 1)[1].replace("\\", "/")
        return self.drive_c / relative


class Kind:
    """Where an install of one kind goes: its folder, the registry that lists
    it and its Start-menu shortcut."""

    def __init__(self, name, root, programs, start_menu, product):
        self.name = name
        self.root = root
        self.install_dir = f"{programs}\\{product}"
        self.key = f"{root}\\{UNINSTALL_KEY}\\{product}"
        self.shortcut = f"{start_menu}\\Microsoft\\Windows\\Start Menu\\Programs\\{product}.lnk"


def kinds(wine, product):
    local = wine.variable("LOCALAPPDATA")
    return {
        "all users": Kind("all users", "HKLM", "C:\\Program Files", "C:\\ProgramData", product),
        "current user": Kind("current user", "HKCU", f"{local}\\Programs",
                             wine.variable("APPDATA"), product),
    }


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def window_shown(args, wine, name):
    """Whether a window of that exact name shows on the session's display
    (waits for it up to a minute)."""
    found = subprocess.run([args.xdotool, "search", "--sync", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, timeout=60,
                           env={"DISPLAY": wine.display(), "PATH": "/usr/bin:/bin"})
    return found.returncode == 0 and bool(found.stdout.strip())


def windows_named(args, wine, name):
    """How many windows of that exact name show on the session's display."""
    found = subprocess.run([args.xdotool, "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, timeout=60,
                           env={"DISPLAY": wine.display(), "PATH": "/usr/bin:/bin"})
    return len(found.stdout.split())


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def check_installed(report, wine, identity, kind, others, args):
    """Everything one install of a kind holds, and nothing of the other kinds."""
    product = identity["product_name"]
    program = f"{kind.install_dir}\\{identity['original_filename']}"
    uninstaller = f"{kind.install_dir}\\Uninstall.exe"
    installed = wine.unix_path(program)
    if not report.expect(installed.is_file(), f"{program} was not installed for {kind.name}"):
        return False
    report.expect(installed.read_bytes() == pathlib.Path(args.exe).read_bytes(),
                  f"the installed {installed.name} is not the built one")
    licence = wine.unix_path(f"{kind.install_dir}\\LICENSE.txt")
    report.expect(licence.is_file() and licence.read_bytes() == windows_license(args.license),
                  f"{kind.install_dir}\\LICENSE.txt is not the licence")
    report.expect(wine.unix_path(uninstaller).is_file(), f"{uninstaller} was not installed")
    x86 = f"C:\\Program Files (x86)\\{product}"
    report.expect(not wine.unix_path(x86).exists(), f"installed into the 32-bit {x86}")
    for other in others:
        report.expect(not wine.unix_path(other.install_dir).exists(),
                      f"an install for {kind.name} also wrote {other.install_dir}")
        report.expect(wine.registry_values(other.key) is None,
                      f"an install for {kind.name} also wrote {other.key}")
        report.expect(not wine.unix_path(other.shortcut).exists(),
                      f"an install for {kind.name} also made {other.shortcut}")

    link = wine.unix_path(kind.shortcut)
    if report.expect(link.is_file(), f"no Start-menu shortcut {kind.shortcut}"):
        data = link.read_bytes()
        report.expect(program.encode("latin-1") in data or program.encode("utf-16-le") in data,
                      f"the Start-menu shortcut does not lead to {program}")

    values = wine.registry_values(kind.key)
    if report.expect(values is not None, f"no entry {kind.key} among the installed programs"):
        print(f"installed-programs entry for {kind.name}:")
        for name, value in sorted(values.items()):
            print(f"  {name} = {value}")
        expected = {
            "DisplayName": product,
            "DisplayVersion": identity["version_text"],
            "Publisher": identity["company_name"],
            "DisplayIcon": f"{program},0",
            "InstallLocation": kind.install_dir,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S _?={kind.install_dir}',
        }
        for name, value in expected.items():
            report.equal(f"{kind.name}: installed-programs {name}", values.get(name), value)
        size = int(values.get("EstimatedSize", "0"), 16)
        report.expect(size * 1024 >= installed.stat().st_size,
                      f"{kind.name}: EstimatedSize {size} KiB is less than the program's size")
    return True


def check_program_starts(report, wine, program, caption, args):
    """The installed program opens its window and ends with status 0 when it
    is asked to close, as the window's close box asks."""
    process = wine.start(program)
    try:
        report.expect(window_shown(args, wine, caption),
                      f"the installed program showed no window named {caption!r}")
        # taskkill without /f posts WM_CLOSE to the program's windows.
        wine.run("taskkill", "/im", pathlib.PureWindowsPath(program).name)
        report.equal("exit status of the installed program after closing", process.wait(timeout=30), 0)
    finally:
        stop(process)


def uninstall(report, wine, kind):
    """The silent uninstall. It runs from a copy in the temporary folder, so
    that it can delete itself; the command returns as soon as the copy has
    started."""
    wine.run(f"{kind.install_dir}\\Uninstall.exe", "/S")
    gone = wait_until(lambda: not wine.unix_path(kind.install_dir).exists()
                      and wine.registry_values(kind.key) is None, 60)
    report.expect(gone, f"{kind.install_dir} or its registry entry is still there after uninstalling")


def quiet_uninstall(wine, kind):
    """Runs the quiet uninstall command the install registered, as a
    deployment tool does; its exit status. (The command is split at its
    blanks: the folders these tests give it have none.)"""
    command = (wine.registry_values(kind.key) or {}).get("QuietUninstallString")
    if not command or not command.startswith('"'):
        raise CheckFailed(f"no quoted QuietUninstallString in {kind.key}: {command!r}")
    program, rest = command[1:].split('"', 1)
    return wine.run(program, *rest.split(), check=False).returncode


def check_nothing_left(report, wine, identity, baseline, allowed_left):
    files_before, programs_before = baseline
    for root in ROOT_NAMES:
        report.equal(f"{root} installed programs after uninstalling",
                     sorted(wine.registry_subkeys(f"{root}\\{UNINSTALL_KEY}") - programs_before[root]), [])
        for name in (identity["product_name"], identity["developer_name"]):
            report.expect(wine.registry_values(f"{root}\\Software\\{name}") is None,
                          f"{root}\\Software\\{name} is left in the registry")
    # Windows deletes the uninstaller's running copy at the next restart;
    # everything else left is a fault.
    deleted_at_restart = wine.deletions_at_restart()
    left = [path for path in sorted(wine.files() - files_before)
            if "c:\\" + path.replace("/", "\\").lower() not in deleted_at_restart
            and path not in allowed_left]
    report.equal("files left after uninstalling", left, [])


def relative(wine, windows_path):
    return str(wine.unix_path(windows_path).relative_to(wine.drive_c))


def start_clean(wine, identity, all_kinds):
    for kind in all_kinds.values():
        if wine.unix_path(kind.install_dir).exists() or wine.registry_values(kind.key) is not None:
            raise CheckFailed(f"{identity['product_name']} is installed for {kind.name} "
                              f"in {wine.session} before the test")
    return wine.files(), {root: wine.registry_subkeys(f"{root}\\{UNINSTALL_KEY}") for root in ROOT_NAMES}


def installs(report, wine, identity, args):
    all_kinds = kinds(wine, identity["product_name"])
    # The per-user programs folder is one of Windows' own known folders, which
    # the first per-user install makes and no uninstaller removes.
    known_folder = relative(wine, all_kinds["current user"].install_dir.rsplit("\\", 1)[0])
    # (switches, kind, folder given with /D= or None). (Wine quotes an
    # argument with a blank, and the installer takes /D= only unquoted.)
    custom = CUSTOM_FOLDER
    cases = [
        (["/AllUsers"], "all users", None),
        (["/CurrentUser"], "current user", None),
        ([], "all users", None),
        (["/CurrentUser", f"/D={custom}"], "current user", custom),
    ]
    for switches, kind_name, folder in cases:
        kind = copy.copy(all_kinds[kind_name])
        if folder:
            kind.install_dir = folder
        print(f"--- installer /S {' '.join(switches)}: for {kind.name}", flush=True)
        baseline = start_clean(wine, identity, all_kinds)
        wine.run(args.installer, "/S", *switches)
        others = [other for name, other in all_kinds.items() if name != kind_name]
        if check_installed(report, wine, identity, kind, others, args):
            check_program_starts(report, wine, f"{kind.install_dir}\\{identity['original_filename']}",
                                 args.caption, args)
        uninstall(report, wine, kind)
        check_nothing_left(report, wine, identity, baseline, {known_folder})
    users_file_kept(report, wine, identity, args, all_kinds, known_folder)


def users_file_kept(report, wine, identity, args, all_kinds, known_folder):
    """An uninstall removes exactly what the install put there: a file of the
    user's own in the program's folder stays, and so does its folder; the
    program, its shortcut and its entry among the installed programs go."""
    kind = all_kinds["all users"]
    print("--- uninstalling a folder that also holds a file of the user's own", flush=True)
    baseline = start_clean(wine, identity, all_kinds)
    wine.run(args.installer, "/S", "/AllUsers")
    folder = wine.unix_path(kind.install_dir)
    own = folder / "notes.txt"
    own.write_bytes(b"the user's own notes\r\n")
    # The deployment tool's command: the uninstall is done when it returns.
    report.equal("the registered quiet uninstall's status", quiet_uninstall(wine, kind), 0)
    report.expect(wine.registry_values(kind.key) is None,
                  f"the uninstall left {kind.key}, naming a folder without the program")
    report.expect(not wine.unix_path(kind.shortcut).exists(), f"the uninstall left {kind.shortcut}")

    def held():
        return sorted(p.name for p in folder.iterdir()) if folder.is_dir() else None
    # The uninstaller itself goes once its copy has seen it end.
    report.expect(wait_until(lambda: held() == [own.name], 60),
                  f"waited a minute for {kind.install_dir} to hold just {own.name}: it holds {held()}")
    report.expect(own.is_file() and own.read_bytes() == b"the user's own notes\r\n",
                  f"the uninstall changed {own.name}, the user's own file")
    # The user's own file goes the user's way.
    own.unlink(missing_ok=True)
    if folder.is_dir() and not any(folder.iterdir()):
        folder.rmdir()
    check_nothing_left(report, wine, identity, baseline, {known_folder})


def snapshot(wine, kind):
    """What an install consists of, down to each file's change time: any
    write, even of the same bytes, shows."""
    files = {}
    for path in sorted(wine.unix_path(kind.install_dir).rglob("*")):
        status = path.stat()
        files[path.name] = (hashlib.sha256(path.read_bytes()).hexdigest()[:16], status.st_mtime_ns,
                            status.st_ctime_ns, status.st_ino)
    link = wine.unix_path(kind.shortcut)
    shortcut = (link.stat().st_mtime_ns, link.stat().st_ctime_ns) if link.exists() else None
    return files, shortcut, wine.registry_values(kind.key)


def running_copy(report, wine, identity, args):
    all_kinds = kinds(wine, identity["product_name"])
    kind = all_kinds["current user"]
    known_folder = relative(wine, kind.install_dir.rsplit("\\", 1)[0])
    program = f"{kind.install_dir}\\{identity['original_filename']}"
    installed = wine.unix_path(program)
    baseline = start_clean(wine, identity, all_kinds)
    wine.run(args.installer, "/S", "/CurrentUser")
    if not report.expect(installed.is_file(), f"{program} was not installed"):
        report.finish()

    print("--- upgrade without a switch over a running per-user copy, "
          "and a copy from another folder", flush=True)
    # An older copy: the same program with bytes appended, which Windows
    # ignores when it runs it, so that its replacement shows.
    with open(installed, "ab") as older:
        older.write(b"an older copy")
    # The same program run from another folder, as from the zip: a window of
    # the same class and caption, which no install or uninstall here touches.
    elsewhere_dir = ZIP_FOLDER
    elsewhere = wine.unix_path(f"{elsewhere_dir}\\{identity['original_filename']}")
    elsewhere.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(args.exe, elsewhere)
    other = wine.start(f"{elsewhere_dir}\\{identity['original_filename']}")
    running = None
    try:
        report.expect(window_shown(args, wine, args.caption), "the copy from another folder showed no window")
        running = wine.start(program)
        report.expect(wait_until(lambda: windows_named(args, wine, args.caption) == 2, 60),
                      "waited a minute for the installed copy's window beside the other one")
        started = time.monotonic()
        status = wine.run(args.installer, "/S", check=False).returncode
        print(f"installer exit status {status} after {time.monotonic() - started:.1f} s")
        report.equal("installer's exit status over a copy that closes", status, 0)
        try:
            ended = running.wait(timeout=30)
        except subprocess.TimeoutExpired:
            ended = "none: it still runs"
        report.equal("exit status of the copy the installer closed", ended, 0)
        report.expect(other.poll() is None, "the installer also ended the copy from another folder")
    finally:
        if running is not None:
            stop(running)
    report.expect(installed.read_bytes() == pathlib.Path(args.exe).read_bytes(),
                  "the running copy was not replaced by the built program")
    check_installed(report, wine, identity, kind, [all_kinds["all users"]], args)

    print(f"--- upgrade over a copy that takes {SLOW_CLOSE_MS / 1000:g} s to close", flush=True)
    shutil.copyfile(args.stubborn, installed)
    slow = wine.start(program, str(SLOW_CLOSE_MS))
    try:
        report.expect(window_shown(args, wine, "Slow copy"), "the slow copy showed no window")
        started = time.monotonic()
        status = wine.run(args.installer, "/S", check=False).returncode
        print(f"installer exit status {status} after {time.monotonic() - started:.1f} s")
        report.equal(f"installer's exit status over a copy that takes {SLOW_CLOSE_MS} ms to close",
                     status, 0)
        try:
            ended = slow.wait(timeout=30)
        except subprocess.TimeoutExpired:
            ended = "none: it still runs"
        report.equal("exit status of the slow copy the installer closed", ended, 0)
    finally:
        stop(slow)
    report.expect(installed.read_bytes() == pathlib.Path(args.exe).read_bytes(),
                  "the slow copy was not replaced by the built program")

    print("--- install and uninstall while a copy refuses to close", flush=True)
    shutil.copyfile(args.stubborn, installed)
    before = snapshot(wine, kind)
    stubborn = wine.start(program)
    try:
        report.expect(window_shown(args, wine, "Stubborn copy"), "the stubborn copy showed no window")
        commands = {
            "installer": [args.installer, "/S"],
            # _?= runs the uninstaller in place, so that its exit status is its own.
            "uninstaller": [f"{kind.install_dir}\\Uninstall.exe", "/S", f"_?={kind.install_dir}"],
        }
        for name, command in commands.items():
            started = time.monotonic()
            status = wine.run(*command, check=False).returncode
            print(f"{name} exit status {status} after {time.monotonic() - started:.1f} s")
            report.expect(status != 0, f"the {name} exited with 0 while a copy was still running")
            report.equal(f"the install after the {name} gave up", snapshot(wine, kind), before)
        # The command the list of installed programs gives deployment tools.
        status = quiet_uninstall(wine, kind)
        print(f"registered quiet uninstall exit status {status}")
        report.equal("the registered quiet uninstall's status while a copy refuses to close", status, 2)
        report.equal("the install after the quiet uninstall gave up", snapshot(wine, kind), before)
        report.expect(stubborn.poll() is None, "the stubborn copy was ended")
    finally:
        stop(stubborn)

    # Once the copy is gone, the same installer puts the program back, and
    # the registered quiet uninstall removes it before it returns 0 (all but
    # the uninstaller and its folder, which a copy of it removes once it has
    # ended).
    wine.run(args.installer, "/S")
    report.expect(installed.read_bytes() == pathlib.Path(args.exe).read_bytes(),
                  "an install after the stubborn copy ended did not replace it")
    report.equal("the registered quiet uninstall's status", quiet_uninstall(wine, kind), 0)
    report.expect(wine.registry_values(kind.key) is None and not installed.exists()
                  and not wine.unix_path(kind.shortcut).exists(),
                  "the quiet uninstall returned before the program, its entry and its shortcut were gone")
    report.expect(wait_until(lambda: not wine.unix_path(kind.install_dir).exists(), 60),
                  f"waited a minute for {kind.install_dir} to go after the quiet uninstall")
    report.expect(other.poll() is None, "an uninstall ended the copy from another folder")
    stop(other)
    try:
        elsewhere.unlink()
        elsewhere.parent.rmdir()
    except OSError as error:
        report.expect(False, f"the copy from another folder could not be removed: {error}")
    check_nothing_left(report, wine, identity, baseline, {known_folder})


def one_folder(report, wine, identity, args):
    all_kinds = kinds(wine, identity["product_name"])
    folder = SHARED_FOLDER
    here = {name: copy.copy(kind) for name, kind in all_kinds.items()}
    for kind in here.values():
        kind.install_dir = folder
    machine, user = here["all users"], here["current user"]
    baseline = start_clean(wine, identity, all_kinds)

    print("--- for all users into a folder, then for the current user into the same one", flush=True)
    wine.run(args.installer, "/S", "/AllUsers", f"/D={folder}")
    if not check_installed(report, wine, identity, machine, [], args):
        report.finish()
    before = snapshot(wine, machine)
    status = wine.run(args.installer, "/S", "/CurrentUser", f"/D={folder}", check=False).returncode
    report.equal("status of an install into a folder another kind of install owns", status, 3)
    report.equal("the first install after the second was refused", snapshot(wine, machine), before)
    report.expect(wine.registry_values(user.key) is None, f"the refused install wrote {user.key}")
    report.expect(not wine.unix_path(user.shortcut).exists(), f"the refused install made {user.shortcut}")

    print("--- uninstalling a folder that entries of both kinds name", flush=True)
    # As an earlier installer could leave it: a per-user entry and shortcut
    # for the same folder beside the machine's.
    for name, value in (machine_values := wine.registry_values(machine.key)).items():
        if name in ("DisplayName", "InstallLocation", "UninstallString", "QuietUninstallString"):
            wine.run("reg", "add", user.key, "/v", name, "/t", "REG_SZ", "/d", value, "/f", "/reg:64")
    report.equal("the per-user entry made by hand", (wine.registry_values(user.key) or {}).get("InstallLocation"),
                 machine_values.get("InstallLocation"))
    link = wine.unix_path(user.shortcut)
    link.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(wine.unix_path(machine.shortcut), link)
    uninstall(report, wine, machine)
    for kind in (machine, user):
        report.expect(wine.registry_values(kind.key) is None,
                      f"{kind.key} is left, naming the removed {folder}")
        report.expect(not wine.unix_path(kind.shortcut).exists(), f"{kind.shortcut} is left")
    check_nothing_left(report, wine, identity, baseline, set())


def clean_up(wine, identity):
    """Takes away whatever a failed scenario left installed, so that the
    scenarios after it (and its own second run) start with nothing."""
    all_kinds = kinds(wine, identity["product_name"])
    for kind in all_kinds.values():
        wine.run("reg", "delete", kind.key, "/f", "/reg:64", check=False)
        wine.unix_path(kind.shortcut).unlink(missing_ok=True)
    folders = [kind.install_dir for kind in all_kinds.values()]
    for folder in folders + [CUSTOM_FOLDER, SHARED_FOLDER, ZIP_FOLDER]:
        shutil.rmtree(wine.unix_path(folder), ignore_errors=True)


def check(args):
    identity = load_identity(args.identity)
    wine = Wine(args.runner, args.session)
    report = Report()
    scenarios = {"installs": installs, "running-copy": running_copy, "one-folder": one_folder}
    try:
        scenarios[args.scenario](report, wine, identity, args)
    except SystemExit:
        # A scenario that could not go on has reported what it found.
        clean_up(wine, identity)
        raise
    except BaseException:
        # What was found before the scenario stopped.
        for problem in report.problems:
            print(f"FAIL: {problem}")
        clean_up(wine, identity)
        raise
    if report.problems:
        clean_up(wine, identity)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenario", choices=("installs", "running-copy", "one-folder"), required=True)
    for option in ("identity", "runner", "session", "installer", "exe", "license", "caption", "xdotool"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--stubborn", help="a program of the program's window class that will not close")
    arguments = parser.parse_args()
    if arguments.scenario == "running-copy" and not arguments.stubborn:
        parser.error("the running-copy scenario needs --stubborn")
    main(lambda: check(arguments))
