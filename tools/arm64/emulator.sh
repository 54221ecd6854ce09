#!/usr/bin/env bash
# Lets the kernel run arm64 programs through qemu's user-mode emulator: mounts
# binfmt_misc where a container has not, and registers Debian's entry for
# arm64 (tools/packages.d/arm64.txt installs qemu). The entry opens the
# emulator once, when it is registered: one registered before the emulator
# was installed or upgraded is disabled and registered again, so that it
# takes the one installed now. Needs root.
set -euo pipefail
misc=/proc/sys/fs/binfmt_misc
conf=/usr/lib/binfmt.d/qemu-aarch64.conf
stamp=/run/zentaphylfront-qemu-aarch64.registered
[ -f "$conf" ] || { echo "no $conf: install tools/packages.d/arm64.txt" >&2; exit 1; }
[ -e "$misc/register" ] || mount -t binfmt_misc binfmt_misc "$misc"
entry=$(grep -v '^#' "$conf")
interpreter=$(cut -d: -f7 <<<"$entry")
if [ -e "$misc/qemu-aarch64" ]; then
    if grep -qx enabled "$misc/qemu-aarch64" &&
        grep -qx "interpreter $interpreter" "$misc/qemu-aarch64" &&
        [ "$stamp" -nt "$(readlink -f "$interpreter")" ]; then
        exit 0
    fi
    echo -1 >"$misc/qemu-aarch64"
fi
printf '%s\n' "$entry" >"$misc/register"
touch "$stamp"
