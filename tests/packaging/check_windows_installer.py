#!/usr/bin/env python3
"""Runs the Windows installer silently under Wine and checks what it did:
the program is in the 64-bit Program Files with its Start-menu shortcut,
listed among the installed programs with its version, publisher and icon,
and it starts. Then runs the uninstaller silently and checks that nothing is
left: no file, no shortcut, no registry entry.

The installer's exit status alone proves nothing: a 32-bit installer on a
64-bit-only Wine exits 0 having installed nothing."""

import argparse
import pathlib
import subprocess
import time

from checks import CheckFailed, Report, load_identity, main, run

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PENDING_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"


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
        prefix = key.replace("HKLM\\", "HKEY_LOCAL_MACHINE\\", 1).lower() + "\\"
        return {line.strip() for line in result.stdout.decode(errors="replace").splitlines()
                if line.strip().lower().startswith(prefix)}

    def deletions_at_restart(self):
        """Files that Windows deletes at the next restart, lower case: the
        renames to nothing in PendingFileRenameOperations."""
        values = self.registry_values(PENDING_KEY) or {}
        names = values.get("PendingFileRenameOperations", "").split("\\0")
        return {source.removeprefix("\\??\\").lower()
                for source, target in zip(names[0::2], names[1::2]) if source and not target}

    def display(self):
        return (self.session / "display").read_text().strip()

    def files(self):
        """Every file and folder of the prefix's drive C:, relative to it."""
        return {str(p.relative_to(self.drive_c)) for p in self.drive_c.rglob("*")}

    def unix_path(self, windows_path):
        relative = windows_path.split(":\\", 1)[1].replace("\\", "/")
        return self.drive_c / relative


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def check_program_starts(report, wine, program, caption, xdotool):
    """The installed program opens its window and ends with status 0 when it
    is asked to close, as the window's close box asks."""
    env = {"DISPLAY": wine.display()}
    process = subprocess.Popen(wine.command(program), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        found = subprocess.run([xdotool, "search", "--sync", "--onlyvisible", "--name",
                                f"^{caption}$"], capture_output=True, timeout=60,
                               env={**env, "PATH": "/usr/bin:/bin"})
        report.expect(found.returncode == 0 and found.stdout.strip(),
                      f"the installed program showed no window named {caption!r}")
        # taskkill without /f posts WM_CLOSE to the program's windows.
        wine.run("taskkill", "/im", pathlib.PureWindowsPath(program).name)
        status = process.wait(timeout=30)
        report.equal("exit status of the installed program after closing", status, 0)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def check(args):
    identity = load_identity(args.identity)
    wine = Wine(args.runner, args.session)
    report = Report()
    product = identity["product_name"]
    exe_name = identity["original_filename"]
    key = f"{UNINSTALL_KEY}\\{product}"
    install_dir = f"C:\\Program Files\\{product}"
    program = f"{install_dir}\\{exe_name}"
    uninstaller = f"{install_dir}\\Uninstall.exe"
    shortcut = f"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\{product}.lnk"

    if wine.unix_path(install_dir).exists() or wine.registry_values(key) is not None:
        raise CheckFailed(f"{product} is installed in {wine.session} before the test")
    files_before = wine.files()
    programs_before = wine.registry_subkeys(UNINSTALL_KEY)

    # --- install -------------------------------------------------------------
    wine.run(args.installer, "/S")
    installed = wine.unix_path(program)
    x86 = f"C:\\Program Files (x86)\\{product}"
    report.expect(not wine.unix_path(x86).exists(), f"installed into the 32-bit {x86}")
    if not report.expect(installed.is_file(), f"{program} was not installed"):
        report.finish()
    report.expect(installed.read_bytes() == pathlib.Path(args.exe).read_bytes(),
                  f"the installed {exe_name} is not the built one")
    report.expect(wine.unix_path(uninstaller).is_file(), f"{uninstaller} was not installed")
    link = wine.unix_path(shortcut)
    if report.expect(link.is_file(), f"no Start-menu shortcut {shortcut}"):
        data = link.read_bytes()
        report.expect(program.encode("latin-1") in data or program.encode("utf-16-le") in data,
                      f"the Start-menu shortcut does not lead to {program}")

    values = wine.registry_values(key)
    if report.expect(values is not None, f"no entry {key} among the installed programs"):
        print("installed-programs entry:")
        for name, value in sorted(values.items()):
            print(f"  {name} = {value}")
        expected = {
            "DisplayName": product,
            "DisplayVersion": identity["version_text"],
            "Publisher": identity["company_name"],
            "DisplayIcon": f"{program},0",
            "InstallLocation": install_dir,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S',
        }
        for name, value in expected.items():
            report.equal(f"installed-programs {name}", values.get(name), value)

    check_program_starts(report, wine, program, args.caption, args.xdotool)

    # --- uninstall -----------------------------------------------------------
    # The uninstaller runs from a copy in the temporary folder, so that it can
    # delete itself; the command returns as soon as the copy has started.
    wine.run(uninstaller, "/S")
    gone = wait_until(lambda: not wine.unix_path(install_dir).exists()
                      and wine.registry_values(key) is None, 60)
    report.expect(gone, f"{install_dir} or its registry entry is still there after uninstalling")
    report.equal("installed programs after uninstalling",
                 sorted(wine.registry_subkeys(UNINSTALL_KEY) - programs_before), [])
    for root in ("HKLM", "HKCU"):
        for name in (product, identity["developer_name"]):
            report.expect(wine.registry_values(f"{root}\\Software\\{name}") is None,
                          f"{root}\\Software\\{name} is left in the registry")

    # Windows deletes the uninstaller's running copy at the next restart;
    # everything else left is a fault.
    deleted_at_restart = wine.deletions_at_restart()
    left = [path for path in sorted(wine.files() - files_before)
            if "c:\\" + path.replace("/", "\\").lower() not in deleted_at_restart]
    report.equal("files left after uninstalling", left, [])
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "runner", "session", "installer", "exe", "caption", "xdotool"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))
