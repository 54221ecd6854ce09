#!/usr/bin/env python3
"""The generator of faults made by rule (tools/mutate/rules.py) on a tiny
C++ file of its own: each operator makes the faults it should and none
where a token only looks like an operator (a template's angle brackets, an
include's, a string's '+', a unary minus); a fault's text is found at its
offset; the sample for a seed is the same every time and after an edit
elsewhere in the file, and another seed gives another.

Usage: mutate_rules_test.py <tools/mutate folder> <scratch folder>
"""

import pathlib
import shutil
import sys

sys.path.insert(0, sys.argv[1])
import rules  # noqa: E402

scratch = pathlib.Path(sys.argv[2])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


FIXTURE = """\
#include <vector>
#include <string>

void tick();

int step(int a, int b) {
    std::vector<int> kept;
    if (a < b && b >= 0) {
        tick();
        return a + 1;
    }
    int c = -a;
    c *= 2;
    return c;
}

bool idle(bool running) {
    return !running;
}

std::string named(const std::string& name) {
    return name + "!";
}

double half(double x) {
    return x == 0.5 ? x : x / 2;
}
"""

# (operator, line, original, replacement): every fault the fixture has.
EXPECTED = {
    ("boundary", 8, "<", "<="),
    ("logical", 8, "&&", "||"),
    ("boundary", 8, ">=", ">"),
    ("constant", 8, "0", "1"),
    ("negate", 8, "a < b && b >= 0", "!(a < b && b >= 0)"),
    ("call", 9, "tick()", ""),
    ("arithmetic", 10, "+", "-"),
    ("constant", 10, "1", "2"),
    ("constant", 10, "1", "0"),
    ("return", 10, "a + 1", "0"),
    ("arithmetic", 13, "*=", "/="),
    ("constant", 13, "2", "3"),
    ("constant", 13, "2", "1"),
    ("return", 14, "c", "0"),
    ("negate", 18, "!running", "running"),
    ("return", 18, "!running", "!(!running)"),
    ("return", 22, 'name + "!"', "{}"),
    ("negate", 26, "==", "!="),
    ("constant", 26, "0.5", "1.5"),
    ("negate", 26, "x == 0.5", "!(x == 0.5)"),
    ("arithmetic", 26, "/", "*"),
    ("constant", 26, "2", "3"),
    ("constant", 26, "2", "1"),
    ("return", 26, "x == 0.5 ? x : x / 2", "0"),
}


def generate(text, name="panel/Fixture.cpp"):
    root = scratch / "root"
    shutil.rmtree(root, ignore_errors=True)
    (root / name).parent.mkdir(parents=True)
    (root / name).write_text(text)
    return rules.mutants_of_file(root, name, rules.folder_of(name))


mutants = generate(FIXTURE)
found = {(m.operator, m.line, m.original, m.replacement) for m in mutants}
for missing in sorted(EXPECTED - found):
    check(False, f"no fault {missing}")
for extra in sorted(found - EXPECTED):
    check(False, f"a fault that should not be made: {extra}")
data = FIXTURE.encode()
for mutant in mutants:
    at = data[mutant.offset:mutant.offset + len(mutant.original.encode())].decode()
    check(at == mutant.original, f"{mutant.id}: '{mutant.original}' is not at its offset ('{at}')")
check(len({m.id for m in mutants}) == len(mutants), "two faults share an id")
check(len({m.key for m in mutants}) == len(mutants), "two faults share a key")

# The sample: the same for the same seed, also with a line added above
# (its faults keep their keys); another seed chooses others.
first = [m.key for m in rules.choose(mutants, "7", 6)]
check(first == [m.key for m in rules.choose(generate(FIXTURE), "7", 6)],
      "the same seed chose another sample")
moved = generate("// A comment moves every line.\n" + FIXTURE)
check(first == [m.key for m in rules.choose(moved, "7", 6)],
      "a line added above changed the sample")
check({m.line for m in rules.choose(moved, "7", 6)} ==
      {m.line + 1 for m in rules.choose(mutants, "7", 6)}, "the moved sample is not the same faults")
check(set(first) != {m.key for m in rules.choose(mutants, "8", 6)},
      "another seed chose the same sample")
check(len(first) == 6, f"a sample of 6 has {len(first)}")

if failures:
    print("\n".join(failures))
    print(f"mutate_rules: {len(failures)} failures")
    sys.exit(1)
print("mutate_rules: the operators and the sample are as expected")
