#!/usr/bin/env python3
"""The fault runner of tools/mutate on a tiny repository of its own, made
afresh in a scratch folder: its one suite checks a value file. Of three
faults one breaks the checked value (caught, by that test), one changes a
value nobody checks (survived) and one names a text that is not in the file
(not planted). A test outside the table's suite that always fails must not
run. The checked test needs a fixture, as the Windows tests need their Wine
session: the fixture's cleanup must have run after each fault, also after
the caught one, where CTest stops at the failure. A second run takes every
result from the cache and builds nothing; a text that occurs twice in its
file is refused before anything is built.

Usage: mutate_runner_test.py <runner> <scratch folder>
"""

import json
import pathlib
import shutil
import subprocess
import sys

runner, scratch = sys.argv[1], pathlib.Path(sys.argv[2])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


shutil.rmtree(scratch, ignore_errors=True)
repo = scratch / "repo"
write(repo / "CMakeLists.txt", """\
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME fix.answer COMMAND ${CMAKE_COMMAND}
         -DVALUES=${PROJECT_SOURCE_DIR}/values.txt -P ${PROJECT_SOURCE_DIR}/check.cmake)
add_test(NAME other.always_fails COMMAND ${CMAKE_COMMAND} -E false)
add_test(NAME session.start COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/session-running)
add_test(NAME session.stop COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/session-running)
set_tests_properties(session.start PROPERTIES FIXTURES_SETUP session)
set_tests_properties(session.stop PROPERTIES FIXTURES_CLEANUP session)
set_tests_properties(fix.answer PROPERTIES FIXTURES_REQUIRED session)
""")
write(repo / "check.cmake", """\
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${VALUES} lines)
if(NOT "answer = 42" IN_LIST lines)
  message(FATAL_ERROR "the answer is wrong")
endif()
""")
write(repo / "values.txt", "answer = 42\nunused = 7\ntwice\ntwice\n")
write(repo / "CMakePresets.json", json.dumps({
    "version": 6,
    "configurePresets": [{"name": "default", "generator": "Ninja",
                          "binaryDir": "${sourceDir}/build/default"}],
    "buildPresets": [{"name": "default", "configurePreset": "default"}],
    "testPresets": [{"name": "default", "configurePreset": "default",
                     "execution": {"noTestsAction": "error"}}],
}))
tables = scratch / "tables"
write(tables / "fixture.faults", """\
# The fixture's faults.
suite default ^fix\\.

fault wrong-answer default values.txt
- answer = 42
+ answer = 41

fault unchecked default values.txt
- unused = 7
+ unused = 8

fault moved-away default values.txt
- gone = 1
+ gone = 2
""")
write(scratch / "ambiguous" / "fixture.faults", """\
suite default ^fix\\.

fault twice default values.txt
- twice
+ once
""")

for command in (["init", "--quiet"], ["add", "."],
                ["-c", "user.name=fixture", "-c", "user.email=fixture@invalid",
                 "commit", "--quiet", "-m", "fixture"]):
    subprocess.run(["git", "-C", str(repo), *command], check=True)


def run(table_dir):
    result = subprocess.run(
        [sys.executable, runner, "--repo", str(repo), "--table-dir", str(table_dir),
         "--scratch", str(scratch / "work"), "-j", "2", "--build-jobs", "1", "--test-jobs", "1"],
        capture_output=True, text=True, timeout=240)
    return result.returncode, result.stdout, result.stderr


def line_of(output, fault):
    return next((line for line in output.splitlines() if f"fixture/{fault} " in line), "")


code, out, err = run(tables)
check(code == 0, f"first run: exit status {code}\n{out}\n{err}")
caught = line_of(out, "wrong-answer")
check(caught.startswith("caught") and "fix.answer" in caught,
      f"the broken answer is not reported caught by fix.answer: '{caught}'")
survived = line_of(out, "unchecked")
check(survived.startswith("survived"), f"the unchecked value is not a survivor: '{survived}'")
missing = line_of(out, "moved-away")
check(missing.startswith("not planted"), f"the missing text is not 'not planted': '{missing}'")
check("other.always_fails" not in out, "a test outside the table's suite was reported")
summary = [line.split() for line in out.splitlines() if line.startswith("fixture ")]
check(summary == [["fixture", "2", "1", "1", "1", "50.0"]], f"summary line: {summary}")
check(any("survived: unchecked" in line for line in out.splitlines()),
      "the summary does not name the survivor")
logs = scratch / "work" / "logs"
for tree in (scratch / "work").glob("tree-*"):
    status = subprocess.run(["git", "-C", str(tree), "status", "--porcelain",
                             "--untracked-files=no"], capture_output=True, text=True).stdout
    check(status == "", f"{tree.name} is left with a planted fault: {status}")
    for running in tree.glob("build/*/session-running"):
        check(False, f"{tree.name}: the fixture's cleanup did not run, {running} is left")

before = sorted(p.stat().st_mtime_ns for p in logs.rglob("*.log"))
code, out, err = run(tables)
check(code == 0, f"second run: exit status {code}\n{out}\n{err}")
for fault in ("wrong-answer", "unchecked", "moved-away"):
    check(line_of(out, fault).endswith("(cached)"),
          f"second run: {fault} not taken from the cache: '{line_of(out, fault)}'")
check(before == sorted(p.stat().st_mtime_ns for p in logs.rglob("*.log")),
      "second run built or tested again")

code, out, err = run(scratch / "ambiguous")
check(code == 2 and "more than once" in err,
      f"a text found twice is not refused: status {code}\n{out}\n{err}")
check("baseline" not in out, "a refused table still built")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
