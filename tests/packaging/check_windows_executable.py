#!/usr/bin/env python3
"""Checks the Windows executable as it ships, from objdump -p: a 64-bit
window program that imports Windows' own DLLs only (linked statically, so no
compiler run-time DLL has to go with it), stripped, and built with the
address-space randomisation and no-execute protections Windows expects."""

import argparse
import re

from checks import Report, main, run

# DLLs that every Windows installation has in its system folder.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll", "imm32.dll",
    "kernel32.dll", "msimg32.dll", "msvcrt.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll",
    "winmm.dll",
}


def check(args):
    report = Report()
    dump = run([args.objdump, "-p", args.exe]).decode(errors="replace")
    report.expect("file format pei-x86-64" in dump, "not a 64-bit x86 Windows executable")
    report.expect(re.search(r"^Magic\s+020b\s+\(PE32\+\)", dump, re.M),
                  "the optional header is not PE32+")
    report.expect(re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", dump, re.M),
                  "not a window program: it would open a console")

    imports = re.findall(r"^\s*DLL Name:\s*(\S+)", dump, re.M)
    print("imports: " + ", ".join(imports))
    report.expect(imports, "no imports found in the objdump output")
    foreign = sorted({name for name in imports if name.lower() not in SYSTEM_DLLS})
    report.equal("DLLs that are not Windows' own", foreign, [])

    characteristics = dump.split("Time/Date", 1)[0]
    for mark in ("symbols stripped", "debugging information removed"):
        report.expect(mark in characteristics, f"the executable is not stripped: no '{mark}'")
    report.expect(not re.search(r"^\s*\d+\s+\.debug_", run([args.objdump, "-h", args.exe]).decode(),
                                re.M), "the executable holds debug sections")
    flags = dump.split("DllCharacteristics", 1)[-1].split("SizeOfStackReserve", 1)[0]
    for protection in ("DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"):
        report.expect(protection in flags, f"{protection} is not set")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--exe", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))
