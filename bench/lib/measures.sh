# shellcheck shell=bash
# shellcheck disable=SC2154 # seconds is the measuring script's own
# Sourced by the benchmark scripts: figures of a running process from /proc,
# the medians of samples, and the rows of the table they print.

# Wall-clock time now, in microseconds.
now_us() { echo "${EPOCHREALTIME/./}"; }

# utime + stime of process $1, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# CPU time of every thread of a process, in nanoseconds.
cpu_ns() {
    local total=0 t ns
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" || continue
        total=$((total + ns))
    done
    echo "$total"
}

# The median of the whole numbers on standard input, one a line.
median() {
    sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}

# The window of that exact title, once it is shown (up to 30 s).
window_of() {
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# One row of the table: figure | program | reference | ratio | target | verdict.
# "-" for the program's figure when it was not measured. The widths of the
# name and target columns are row_name_width and row_target_width.
row_name_width=34 row_target_width=26
row() {
    local name=$1 app=$2 ref=$3 target=$4 ok=$5 ratio
    ratio=$(awk -v a="$app" -v r="$ref" 'BEGIN {
        if (a == "-") print "-"; else if (r + 0 == 0) print (a + 0 == 0 ? "1.00" : "-");
        else printf "%.2f", a / r }')
    printf "%-${row_name_width}s %12s %12s %7s  %-${row_target_width}s %s\n" \
        "$name" "$app" "$ref" "$ratio" "$target" "$ok"
}

# The table's heading, in the rows' widths.
row_heading() {
    printf "%-${row_name_width}s %12s %12s %7s  %-${row_target_width}s %s\n" \
        "figure" "program" "reference" "ratio" "target" ""
}

# Whether a figure meets its target: verdict FIGURE CONDITION prints met or
# MISSED, or "-" when the figure is "-" (not measured). The condition is an
# awk expression.
verdict() { if [ "$1" = "-" ]; then echo "-"; elif awk "BEGIN {exit !($2)}"; then echo met; else echo MISSED; fi; }

# A number of nanoseconds in milliseconds, and per second of the measured
# period ($seconds).
ms() { awk -v n="$1" 'BEGIN {printf "%.3f", n / 1e6}'; }
per_s() { awk -v n="$1" -v s="$seconds" 'BEGIN {printf "%.3f", n / 1e6 / s}'; }
