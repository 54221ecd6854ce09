# shellcheck shell=bash
# Runs a preset's tests as tools/test.sh does, and reads CTest's record of the
# run (Testing/Temporary/LastTest.log in the build folder), which holds every
# attempt of every test with its whole output. Source it from the top of the
# tree; it defines functions and changes nothing else.

# Runs the tests of a built preset, as many at once as the processors this
# run may use (nproc honours a CPU affinity such as taskset's), and ends with
# CTest's status. Under Wine a failed test runs once more (Wine now and then
# ends a program before it has run at all); ZENTAPHYL_TEST_RETRY=0 turns that
# off. A test that passed only on its second try is listed at the end with the
# end of its first try's output, so that a flaky fault still shows.
#   run_suite PRESET [CTEST OPTIONS...]
run_suite() {
    local preset=$1 status=0 repeated log
    shift
    local options=(-j "$(nproc)")
    if [ "$preset" = windows ] && [ "${ZENTAPHYL_TEST_RETRY:-1}" != 0 ]; then
        options+=(--repeat until-pass:2)
    fi
    ctest --preset "$preset" "${options[@]}" "$@" || status=$?
    log=build/$preset/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return "$status"
    repeated=$(passed_when_repeated "$log")
    if [ -n "$repeated" ]; then
        echo "== $preset: passed only on a second try (ZENTAPHYL_TEST_RETRY=0 runs each once):"
        indent <<<"$repeated"
        echo "== what their first tries said:"
        failed_attempts "$log"
    fi
    return "$status"
}

# Its input, each line indented.
indent() { sed 's/^/    /'; }

# Each attempt in the record, one a line: its result ("Passed" or what else
# CTest wrote, "Failed" for instance), a tab, the test's name.
#   test_attempts LOG
test_attempts() {
    awk '
        /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); next }
        /^<end of output>$/ { ended = 1; next }
        ended && /^Test [A-Z]/ && !/^Test time/ {
            result = $2; sub(/\.$/, "", result)
            print result "\t" name
            ended = 0
        }' "$1"
}

# Each attempt that did not pass: its name, then the last lines of its output
# (15 unless told), indented.
#   failed_attempts LOG [LINES]
failed_attempts() {
    awk -v keep="${2:-15}" '
        function show(   i, first) {
            print name
            first = count > keep ? count - keep : 0
            for (i = first; i < count; i++) print "    " lines[i % keep]
        }
        /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); next }
        /^Output:$/ && !inside { inside = 1; count = 0; getline; next }
        inside && /^<end of output>$/ { inside = 0; ended = 1; next }
        inside { lines[count % keep] = $0; count++; next }
        ended && /^Test [A-Z]/ && !/^Test time/ {
            if ($0 != "Test Passed.") show()
            ended = 0
        }' "$1"
}

# The tests that passed only when run again after a failed attempt, one name
# a line.
#   passed_when_repeated LOG
passed_when_repeated() {
    test_attempts "$1" | awk -F '\t' '
        $1 != "Passed" { failed[$2] = 1; next }
        failed[$2] && !shown[$2]++ { print $2 }'
}
