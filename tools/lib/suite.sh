# shellcheck shell=bash
# Runs a preset's tests as tools/test.sh does, and reads CTest's record of the
# run (Testing/Temporary/LastTest.log in the build folder), which holds every
# attempt of every test with its whole output. Source it from the top of the
# tree; it defines functions and changes nothing else.

# Runs the tests of a built preset, as many at once as the processors this
# run may use (nproc honours a CPU affinity such as taskset's), each once,
# and ends with CTest's status.
#   run_suite PRESET [CTEST OPTIONS...]
run_suite() {
    local preset=$1
    shift
    ctest --preset "$preset" -j "$(nproc)" "$@"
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
