#!/usr/bin/env python3
"""The generator of faults made by rule (tools/mutate/rules.py) on a tiny
C++ file of its own: each operator makes the faults it should and none
where a token only looks like an operator (a template's angle brackets, an
include's, a string's '+', a unary minus); a fault's text is found at its
offset; the sample for a seed is the same every time and after an edit
elsewhere in the file, and another seed gives another. Then mutate.py
--rules on a tiny repository: each fault is planted at its place and judged
by the folder's suite (a check of the file's text), a survivor is named, a
fault listed as equivalent is counted so and not run, and a second run
takes the rest from the cache.

Usage: mutate_rules_test.py <tools/mutate folder> <scratch folder>
"""

import json
import pathlib
import shutil
import subprocess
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


# mutate.py --rules on a repository whose one product file has three faults:
# the boundary and the returned value break the checked text, the negated
# condition keeps it ("!(a < b)" still holds "a < b").
repo = scratch / "repo"
shutil.rmtree(repo, ignore_errors=True)
(repo / "panel").mkdir(parents=True)
(repo / "panel" / "Pick.cpp").write_text("int pick(int a, int b) {\n    return a < b ? a : b;\n}\n")
(repo / "CMakeLists.txt").write_text("""\
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME panel.pick COMMAND ${CMAKE_COMMAND}
         -DFILE=${PROJECT_SOURCE_DIR}/panel/Pick.cpp -P ${PROJECT_SOURCE_DIR}/check.cmake)
""")
(repo / "check.cmake").write_text("""\
file(READ ${FILE} text)
string(FIND "${text}" "a < b" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the comparison is gone")
endif()
""")
(repo / "CMakePresets.json").write_text(json.dumps({
    "version": 6,
    "configurePresets": [{"name": "default", "generator": "Ninja",
                          "binaryDir": "${sourceDir}/build/default"}],
    "buildPresets": [{"name": "default", "configurePreset": "default"}],
    "testPresets": [{"name": "default", "configurePreset": "default",
                     "execution": {"noTestsAction": "error"}}]}))
tables = scratch / "tables"
shutil.rmtree(tables, ignore_errors=True)
tables.mkdir()
(tables / "panel.faults").write_text("suite default ^panel\\.\n")
for command in (["init", "--quiet"], ["add", "."],
                ["-c", "user.name=fixture", "-c", "user.email=fixture@invalid",
                 "commit", "--quiet", "-m", "fixture"]):
    subprocess.run(["git", "-C", str(repo), *command], check=True)


def run_rules():
    result = subprocess.run(
        [sys.executable, str(pathlib.Path(sys.argv[1]) / "mutate.py"), "--rules", "panel",
         "--repo", str(repo), "--table-dir", str(tables), "--scratch", str(scratch / "work"),
         "--build-jobs", "1", "--test-jobs", "1"],
        capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, f"mutate.py --rules: exit status {result.returncode}\n"
                                  f"{result.stdout}\n{result.stderr}")
    return result.stdout


def status_of(output, operator):
    line = next((line for line in output.splitlines()
                 if f"panel/{operator}.panel/Pick.cpp:2:" in line), "")
    return line.split("  ")[0].strip(), line


out = run_rules()
for operator, wanted in (("boundary", "caught"), ("return", "caught"), ("negate", "survived")):
    status, line = status_of(out, operator)
    check(status == wanted, f"the {operator} fault is not {wanted}: '{line}'")
summary = [line.split() for line in out.splitlines() if line.startswith("panel ")]
check(summary == [["panel", "3", "0", "0", "2", "1", "66.7"]], f"summary line: {summary}")
planted = subprocess.run(["git", "-C", str(scratch / "work" / "tree-0"), "status", "--porcelain",
                          "--untracked-files=no"],
                         capture_output=True, text=True).stdout
check(planted == "", f"a fault is left planted: {planted}")
negated = next((line for line in out.splitlines() if line.startswith("  ") and "negate" in line
                and "Pick.cpp:2" in line), "")
check(negated != "", f"the survivor is not listed under the summary:\n{out}")
key = negated.split()[0]
(tables / "rules.equivalent").write_text(f"equivalent {key} panel/Pick.cpp a reason\n")
out = run_rules()
status, line = status_of(out, "negate")
check(status == "equivalent", f"the fault listed as equivalent is '{line}'")
for operator in ("boundary", "return"):
    status, line = status_of(out, operator)
    check(line.endswith("(cached)"), f"second run: {operator} not from the cache: '{line}'")
summary = [line.split() for line in out.splitlines() if line.startswith("panel ")]
check(summary == [["panel", "3", "0", "1", "2", "0", "100.0"]], f"summary line: {summary}")

if failures:
    print("\n".join(failures))
    print(f"mutate_rules: {len(failures)} failures")
    sys.exit(1)
print("mutate_rules: the operators and the sample are as expected")
