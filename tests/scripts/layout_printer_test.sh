#!/usr/bin/env bash
# The layout printer, which every script and window test reads: its output
# is valid shell even for a caption with quotes in it, its device boxes are
# the logical ones at the scale (the client area's size rounded as a size),
# every shape has a kind and a fill, the probe pixel lies on a mask and shows
# that mask's idle colour, the lamps' looks name lamps with their fills, and
# a scale that is no positive number is refused rather than printed.
# Usage: layout_printer_test.sh <layout printer> <the identity's caption>
# shellcheck disable=SC2154 # the printer's variables come by eval
set -uo pipefail
layout=$1
want_caption=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for scale in 1 1.5 2 3; do
    printed=$("$layout" --scale "$scale") || { fail "--scale $scale: exit status $?"; continue; }
    # In a shell of its own, as the scripts eval it, with unset names fatal.
    bash -uc 'eval "$1"' _ "$printed" || fail "--scale $scale: the output is not valid shell"
    eval "$printed"
    [ "$caption" = "$want_caption" ] || fail "caption '$caption', expected '$want_caption'"
    for name in client $(sed -n 's/^box_\([A-Za-z0-9_]*\)=.*/\1/p' <<<"$printed"); do
        if [ "$name" = client ]; then
            read -r l t w h <<<"$client_left $client_top $client_width $client_height"
            device=$device_client
        else
            box=box_$name device_name=device_box_$name
            read -r l t w h <<<"${!box}"
            device=${!device_name}
        fi
        # Each edge at the device pixel nearest to it; the client area's
        # corner so, and its size the size rounded as every front end gives it.
        want=$(awk -v l="$l" -v t="$t" -v w="$w" -v h="$h" -v s="$scale" -v n="$name" '
            function edge(v) { return int(v * s + 0.5) }
            BEGIN {
                if (n == "client") print edge(l), edge(t), edge(w), edge(h)
                else print edge(l), edge(t), edge(l + w) - edge(l), edge(t + h) - edge(t)
            }')
        [ "$device" = "$want" ] || fail "--scale $scale: $name at '$device', expected '$want'"
    done
    for shape in $shapes; do
        kind=kind_$shape fill=fill_$shape
        [[ ${!kind:-} =~ ^(rectangle|circle)$ ]] || fail "$shape: kind '${!kind:-}'"
        [[ ${!fill:-} =~ ^[0-9a-f]{6}$ ]] || fail "$shape: fill '${!fill:-}'"
    done
    for button in command1 command2; do
        caption_of=${button}_caption key_of=${button}_key
        [ -n "${!caption_of:-}" ] || fail "$button: no caption"
        [[ ${!key_of:-} =~ ^[a-z0-9]$ ]] || fail "$button: access key '${!key_of:-}'"
        [[ ${!caption_of,,} == *"${!key_of}"* ]] || fail "$button: key ${!key_of} not in '${!caption_of}'"
    done
    ((beat_ms > 0)) || fail "beat_ms '$beat_ms'"
    for timer in FastTimer Timer1 Timer2; do
        period=period_$timer
        ((${!period:-0} > 0 && ${!period} % beat_ms == 0)) || fail "$timer: period '${!period:-}'"
    done
    [ -n "$masks" ] || fail "no masks"
    on_mask=""
    for mask in $masks; do
        [[ " $shapes " == *" $mask "* ]] || fail "mask $mask is no shape"
        device_name=device_box_$mask fill=fill_$mask
        read -r l t w h <<<"${!device_name}"
        if ((probe_x >= l && probe_x < l + w && probe_y >= t && probe_y < t + h)); then
            on_mask=$mask
            [ "$probe_idle" = "${!fill}" ] || fail "probe idle colour $probe_idle on $mask (${!fill})"
        fi
    done
    [ -n "$on_mask" ] || fail "--scale $scale: the probe pixel $probe_x,$probe_y lies on no mask"
    # The looks of a run: one at least, each a list of shapes, none a mask,
    # with six-digit fills; no look twice.
    [ -n "$running_looks" ] || fail "no running looks"
    for looks in "$running_looks" "$restarted_looks"; do
        [ -z "$looks" ] && continue
        repeated=$(tr ';' '\n' <<<"$looks" | sort | uniq -d)
        [ -z "$repeated" ] || fail "a look given twice: $repeated"
        IFS=';' read -ra each <<<"$looks"
        for look in "${each[@]}"; do
            for lit in $look; do
                name=${lit%%=*} fill=${lit#*=}
                [[ " $shapes " == *" $name "* && " $masks " != *" $name "* ]] ||
                    fail "look '$look': $name is no lamp"
                [[ $fill =~ ^[0-9a-f]{6}$ ]] || fail "look '$look': fill '$fill'"
            done
        done
    done
done

for bad in "" 0 -1 x 1.5x; do
    if "$layout" --scale "$bad" >/dev/null 2>&1 || [ $? -ne 2 ]; then
        fail "--scale '$bad' was not refused with status 2"
    fi
done
"$layout" --scale >/dev/null 2>&1 && fail "--scale without a value was taken"
"$layout" --no-such-option >/dev/null 2>&1 && fail "an unknown option was taken"

[ "$failures" -eq 0 ] && echo "PASS: the layout printer"
[ "$failures" -eq 0 ]
