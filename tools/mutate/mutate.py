#!/usr/bin/env python3
"""Plants the faults of the tables in tools/mutate/ one at a time and tells
which of them the tests catch.

Each fault is planted alone in a scratch clone of the repository at the
commit under test, that clone's build of each preset the fault names is
brought up to date (the builds are kept between faults, so only what the
fault touches is built again) and only the suites that own the fault's folder
run (the table's `suite` lines). A fault is caught when the build or a test
fails, survived when everything passes, and not planted when its text is no
longer in its file. Every result is kept in a cache under the tree of the
commit and the fault's row, so a second run of the same commit runs nothing
again.

    python3 tools/mutate/mutate.py [TABLE ...] [--ids ID,...] [-j N]
                                   [--cache FILE] [--scratch DIR] [--commit REV]

The table format is described at the top of tools/mutate/README.md.
"""

import argparse
import concurrent.futures
import dataclasses
import fcntl
import hashlib
import json
import os
import pathlib
import queue
import re
import subprocess
import sys
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent


class TableError(Exception):
    pass


@dataclasses.dataclass
class Fault:
    table: str
    id: str
    presets: list
    file: str
    text: str
    replacement: str
    line: int  # where the row starts in its table, for messages
    # A fault made by rule (rules.py): planted at this byte offset, with the
    # key that names it across edits and what a report shows of it.
    offset: int = None
    rule_key: str = None
    where: str = None

    def key(self, tree, table):
        row = [tree, self.id, self.presets, self.file, self.text, self.replacement,
               [table.suites[p] for p in self.presets],
               [table.targets.get(p, []) for p in self.presets]]
        if self.offset is not None:
            row.append(self.offset)
        if any(table.excluded.get(p) for p in self.presets):
            row.append([table.excluded.get(p) for p in self.presets])
        return hashlib.sha256(json.dumps(row).encode()).hexdigest()


@dataclasses.dataclass
class Table:
    name: str
    path: pathlib.Path
    suites: dict  # preset -> test regex
    targets: dict  # preset -> the build targets the suites need (none: all)
    excluded: dict  # preset -> tests left out of the suites (CTest's -E)
    faults: list


def parse_table(path):
    """Reads one table. A row is a `fault ID PRESETS FILE` line followed by
    its text, one `- ` line per line of it, and its replacement, one `+ `
    line per line (none: the text is removed)."""
    name = path.stem
    suites = {}
    targets = {}
    excluded = {}
    faults = []
    current = None
    seen = set()

    def finish():
        nonlocal current
        if current is None:
            return
        fault, minus, plus = current
        if not minus:
            raise TableError(f"{path}:{fault.line}: fault {fault.id} has no text to replace")
        fault.text = "\n".join(minus)
        fault.replacement = "\n".join(plus)
        if fault.text == fault.replacement:
            raise TableError(f"{path}:{fault.line}: fault {fault.id} changes nothing")
        faults.append(fault)
        current = None

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if raw.startswith("#"):
            continue
        if raw.strip() == "":
            finish()
            continue
        if raw.startswith("-") or raw.startswith("+"):
            if current is None:
                raise TableError(f"{path}:{number}: a text line outside a fault")
            if len(raw) > 1 and raw[1] != " ":
                raise TableError(f"{path}:{number}: '-' and '+' are followed by one space")
            (current[1] if raw[0] == "-" else current[2]).append(raw[2:])
            if raw[0] == "-" and current[2]:
                raise TableError(f"{path}:{number}: the text comes before its replacement")
            continue
        words = raw.split()
        if words[0] == "suite" and len(words) == 3 and current is None:
            suites[words[1]] = words[2]
            continue
        if words[0] == "exclude" and len(words) == 3 and current is None:
            excluded[words[1]] = words[2]
            continue
        if words[0] == "targets" and len(words) >= 3 and current is None:
            targets[words[1]] = words[2:]
            continue
        if words[0] == "fault" and len(words) == 4:
            finish()
            fault_id, presets, file = words[1:]
            if fault_id in seen:
                raise TableError(f"{path}:{number}: fault {fault_id} is in the table twice")
            seen.add(fault_id)
            presets = presets.split(",")
            for preset in presets:
                if preset not in suites:
                    raise TableError(f"{path}:{number}: no suite line for preset {preset}")
            current = (Fault(name, fault_id, presets, file, "", "", number), [], [])
            continue
        raise TableError(f"{path}:{number}: cannot read this line: {raw}")
    finish()
    return Table(name, path, suites, targets, excluded, faults)


def git(repo, *args, check=True):
    result = subprocess.run(["git", "-C", str(repo), *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError(f"git {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def occurrences(haystack, needle):
    count, start = 0, 0
    while (at := haystack.find(needle, start)) != -1:
        count += 1
        start = at + 1
    return count


class Cache:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.entries = self.read()

    def read(self):
        try:
            return json.loads(self.path.read_text())
        except (OSError, ValueError):
            return {}

    def get(self, key, fresh=False):
        """The cached result; fresh: also what another run sharing the
        cache has written since."""
        with self.lock:
            if fresh and key not in self.entries:
                self.entries = {**self.read(), **self.entries}
            return self.entries.get(key)

    def put(self, key, value):
        with self.lock:
            self.path.parent.mkdir(parents=True, exist_ok=True)
            # Two runs may share the cache (a web run beside a Windows run):
            # each writes what the other wrote as well as its own.
            with open(self.path.with_suffix(".lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                self.entries = {**self.read(), **self.entries, key: value}
                temporary = self.path.with_suffix(f".{os.getpid()}.tmp")
                temporary.write_text(json.dumps(self.entries, indent=1, sort_keys=True))
                os.replace(temporary, self.path)


FAILED_LINE = re.compile(r"^\s*\d+ - (\S+)")
RESULT_LINE = re.compile(r"Test\s+#\d+: (\S+) .*\*\*\*(Failed|Timeout|Exception|Not Run)")


def at_offset(data, fault):
    text = fault.text.encode("utf-8")
    return data[fault.offset:fault.offset + len(text)] == text


def planted(content, fault):
    """The file's text with the fault in it, or None when its text is not
    where the fault says."""
    if fault.offset is None:
        if occurrences(content, fault.text) != 1:
            return None
        return content.replace(fault.text, fault.replacement, 1)
    data = content.encode("utf-8")
    if not at_offset(data, fault):
        return None
    end = fault.offset + len(fault.text.encode("utf-8"))
    return (data[:fault.offset] + fault.replacement.encode("utf-8") + data[end:]).decode("utf-8")


def first_failing(output):
    """The first test that failed in CTest's output: the first one whose own
    line reports its failure, among those its summary lists as failed."""
    listed = []
    in_summary = False
    for line in output.splitlines():
        if line.startswith("The following tests FAILED"):
            in_summary = True
        elif in_summary:
            match = FAILED_LINE.match(line)
            if match:
                listed.append(match.group(1))
    for line in output.splitlines():
        match = RESULT_LINE.search(line)
        if match and match.group(1) in listed:
            return match.group(1)
    return listed[0] if listed else None


class Slot:
    """One scratch clone and its builds, used by one fault at a time."""

    def __init__(self, runner, number):
        self.runner = runner
        self.tree = runner.scratch / f"tree-{number}"
        self.configured = set()

    def prepare(self):
        repo, commit = self.runner.repo, self.runner.commit
        if not (self.tree / ".git").exists():
            self.tree.parent.mkdir(parents=True, exist_ok=True)
            # Shared objects: the clone sees every commit of the repository,
            # also those made after it was cloned.
            git(self.tree.parent, "clone", "--quiet", "--shared", "--no-checkout",
                str(repo), str(self.tree))
        git(self.tree, "checkout", "--quiet", "--force", "--detach", commit)
        git(self.tree, "reset", "--quiet", "--hard", commit)

    def run(self, command, log):
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"$ {' '.join(command)}\n")
            out.flush()
            result = subprocess.run(command, cwd=self.tree, env=self.runner.environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True, errors="replace")
            out.write(result.stdout)
        return result.returncode, result.stdout

    def build(self, preset, targets, log):
        if preset not in self.configured:
            code, output = self.run(["cmake", "--preset", preset], log)
            if code != 0:
                return code, output
            self.configured.add(preset)
        command = ["cmake", "--build", "--preset", preset, "-j", str(self.runner.build_jobs)]
        if targets:
            command += ["--target", *targets]
        return self.run(command, log)

    def preset_repeats(self, preset):
        """Whether the test preset (or one it inherits) sets a repeat rule."""
        try:
            presets = json.loads((self.tree / "CMakePresets.json").read_text())
        except (OSError, ValueError):
            return False
        by_name = {p["name"]: p for p in presets.get("testPresets", [])}
        todo, seen = [preset], set()
        while todo:
            name = todo.pop()
            if name in seen or name not in by_name:
                continue
            seen.add(name)
            if "repeat" in by_name[name].get("execution", {}):
                return True
            inherits = by_name[name].get("inherits", [])
            todo += [inherits] if isinstance(inherits, str) else inherits
        return False

    def test(self, preset, regex, excluded, log):
        command = ["ctest", "--preset", preset, "-R", regex, "-j", str(self.runner.test_jobs)]
        if excluded:
            command += ["-E", excluded]
        if self.runner.stop_on_failure:
            command.append("--stop-on-failure")
        # A test fails a fault only when it fails every attempt: a test that
        # fails now and then under load must not count a survivor as caught.
        # A preset that repeats its tests itself keeps its own rule (CTest
        # takes one only).
        if not self.preset_repeats(preset):
            command += ["--repeat", f"until-pass:{self.runner.attempts}"]
        if self.runner.test_timeout:
            command += ["--timeout", str(self.runner.test_timeout)]
        code, output = self.run(command, log)
        if code != 0 and self.runner.stop_on_failure:
            self.clean_up(preset, regex, excluded, log)
        return code, output

    def clean_up(self, preset, regex, excluded, log):
        """Runs the tests that end the suite's fixtures (the Windows build's
        Wine session: its server and virtual display), which CTest skips
        once it has stopped at a failure, so that nothing a fixture started
        is left running. Their failure changes no result."""
        command = ["ctest", "--preset", preset, "-R", regex, "--show-only=json-v1"]
        if excluded:
            command += ["-E", excluded]
        listing = subprocess.run(command, cwd=self.tree, env=self.runner.environment,
                                 capture_output=True, text=True, errors="replace")
        try:
            tests = json.loads(listing.stdout).get("tests", [])
        except ValueError:
            tests = []
        names = [test["name"] for test in tests
                 if any(p.get("name") == "FIXTURES_CLEANUP" for p in test.get("properties", []))]
        if not names:
            return
        exact = "|".join(re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", name) for name in names)
        # Only those: no fixture adds its setup back.
        self.run(["ctest", "--preset", preset, "-R", f"^({exact})$", "-FA", ".*"], log)


class Runner:
    def __init__(self, args, tables):
        self.repo = pathlib.Path(git(args.repo, "rev-parse", "--show-toplevel").strip())
        self.commit = git(self.repo, "rev-parse", "--verify", args.commit + "^{commit}").strip()
        self.tree = git(self.repo, "rev-parse", self.commit + "^{tree}").strip()
        self.scratch = pathlib.Path(args.scratch or self.repo / "build" / "mutate").resolve()
        self.cache = Cache(pathlib.Path(args.cache or self.scratch / "cache.json").resolve())
        self.build_jobs = args.build_jobs
        self.test_jobs = args.test_jobs
        self.test_timeout = args.test_timeout
        self.attempts = args.attempts
        self.cached_only = args.cached_only
        self.stop_on_failure = True
        self.reverse = args.reverse
        self.tables = tables
        self.equivalent = {}
        self.print_lock = threading.Lock()
        self.baseline_locks = {}
        self.baseline_guard = threading.Lock()
        self.baseline_failures = {}
        # As the full test command runs the suites: headless, with virtual
        # displays the tests start themselves.
        self.environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for variable in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.environment.pop(variable, None)

    def say(self, text):
        with self.print_lock:
            print(text, flush=True)

    def original(self, file):
        result = subprocess.run(["git", "-C", str(self.repo), "show", f"{self.commit}:{file}"],
                                capture_output=True)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def check(self, fault):
        """How often the fault's text occurs in its file at the commit (a
        fault made by rule: whether it is at its offset)."""
        content = self.original(fault.file)
        if content is None:
            return 0
        if fault.offset is not None:
            return int(at_offset(content.encode("utf-8"), fault))
        return occurrences(content, fault.text)

    def log_path(self, name):
        path = self.scratch / "logs" / self.tree[:12] / f"{name}.log"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.unlink(missing_ok=True)
        return path

    def baseline(self, slot, table, preset):
        """The owning suites pass without a fault, once per tree and preset."""
        regex = table.suites[preset]
        targets = table.targets.get(preset, [])
        excluded = table.excluded.get(preset)
        key = [self.tree, "baseline", preset, regex, targets] + ([excluded] if excluded else [])
        key = hashlib.sha256(json.dumps(key).encode())
        key = key.hexdigest()
        with self.baseline_guard:
            lock = self.baseline_locks.setdefault(key, threading.Lock())
        with lock:
            cached = self.cache.get(key) or self.baseline_failures.get(key)
            if cached is not None:
                return cached["status"] == "passes", cached.get("log")
            log = self.log_path(f"baseline.{preset}.{table.name}")
            self.say(f"baseline    {table.name}: building and running {preset} -R '{regex}'")
            code, _ = slot.build(preset, targets, log)
            if code == 0:
                code, _ = slot.test(preset, regex, excluded, log)
            # Only a pass is kept: a failure is looked at again next time.
            if code == 0:
                self.cache.put(key, {"status": "passes", "log": str(log)})
            else:
                self.baseline_failures[key] = {"status": "fails", "log": str(log)}
            return code == 0, str(log)

    def plant(self, slot, fault):
        table = self.tables[fault.table]
        path = slot.tree / fault.file
        content = path.read_text(encoding="utf-8")
        changed = planted(content, fault)
        if changed is None:
            return {"status": "not planted"}
        for preset in fault.presets:
            passes, log = self.baseline(slot, table, preset)
            if not passes:
                return {"status": "error",
                        "detail": f"the {preset} suites fail without a fault (see {log})"}
        log = self.log_path(f"{fault.table}.{fault.id}")
        result = {"status": "survived", "log": str(log)}
        try:
            path.write_text(changed, encoding="utf-8")
            for preset in fault.presets:
                code, output = slot.build(preset, table.targets.get(preset, []), log)
                if code != 0:
                    error = next((line.strip() for line in output.splitlines()
                                  if "error:" in line or "Error" in line), "")
                    # A fault by rule that does not build is no fault a
                    # test could meet: it is counted apart.
                    result.update(status="not viable" if fault.offset is not None else "caught",
                                  by=f"the {preset} build", detail=error[:160])
                    break
                code, output = slot.test(preset, table.suites[preset],
                                         table.excluded.get(preset), log)
                if code != 0:
                    failing = first_failing(output)
                    if failing is None:
                        result.update(status="error", detail=f"ctest failed, no test named: {log}")
                    else:
                        result.update(status="caught", by=f"{preset}: {failing}")
                    break
        finally:
            path.write_text(content, encoding="utf-8")
        return result

    def run(self, faults, jobs):
        results = {}
        todo = queue.Queue()
        # The tables taken in turn, so that each one's first results come early.
        place = {}
        for fault in faults:
            place[(fault.table, fault.id)] = sum(1 for f in place if f[0] == fault.table)
        faults = sorted(faults, key=lambda f: place[(f.table, f.id)], reverse=self.reverse)
        for fault in faults:
            key = fault.key(self.tree, self.tables[fault.table])
            cached = self.cache.get(key)
            if fault.rule_key in self.equivalent:
                results[(fault.table, fault.id)] = {
                    "status": "equivalent", "detail": self.equivalent[fault.rule_key]["reason"]}
                self.report(fault, results[(fault.table, fault.id)])
            elif cached is not None:
                results[(fault.table, fault.id)] = dict(cached, cached=True)
                self.report(fault, results[(fault.table, fault.id)])
            elif self.cached_only:
                results[(fault.table, fault.id)] = {"status": "not run"}
                self.report(fault, results[(fault.table, fault.id)])
            elif self.check(fault) != 1:
                results[(fault.table, fault.id)] = {"status": "not planted"}
                self.cache.put(key, results[(fault.table, fault.id)])
                self.report(fault, results[(fault.table, fault.id)])
            else:
                todo.put((fault, key))
        count = min(jobs, todo.qsize())

        def work(number):
            slot = Slot(self, number)
            slot.prepare()
            while True:
                try:
                    fault, key = todo.get_nowait()
                except queue.Empty:
                    return
                done = self.cache.get(key, fresh=True)
                if done is not None:
                    # Run meanwhile by another run that shares the cache.
                    results[(fault.table, fault.id)] = dict(done, cached=True)
                    self.report(fault, results[(fault.table, fault.id)])
                    continue
                started = time.monotonic()
                result = self.plant(slot, fault)
                result["seconds"] = round(time.monotonic() - started)
                if result["status"] != "error":
                    self.cache.put(key, result)
                results[(fault.table, fault.id)] = result
                self.report(fault, result)

        with concurrent.futures.ThreadPoolExecutor(max_workers=max(count, 1)) as pool:
            for future in [pool.submit(work, number) for number in range(count)]:
                future.result()
        return results

    def report(self, fault, result):
        status = result["status"]
        detail = result.get("by") or result.get("detail") or ""
        if status == "caught" and result.get("detail"):
            detail += f" ({result['detail']})"
        if status == "survived" and result.get("log"):
            detail = result["log"]
        note = " (cached)" if result.get("cached") else ""
        if fault.offset is not None:
            self.say(f"{status:<12}{fault.table}/{fault.id}  {fault.rule_key}  {fault.where}  "
                     f"{detail}{note}")
            return
        self.say(f"{status:<12}{fault.table}/{fault.id}  {fault.file}  {detail}{note}")


def summary(tables, faults, results):
    """The figures of each table, and of each group of a table whose ids
    name groups (the id's first word, up to a dot)."""
    rows = [f"{'table':<18}  planted  caught  survived  not planted  caught %"]
    errors = False

    def figures(name, chosen, indent):
        nonlocal errors
        status = [results[(f.table, f.id)]["status"] for f in chosen]
        caught = status.count("caught")
        survived = [f.id for f, s in zip(chosen, status) if s == "survived"]
        missing = [f.id for f, s in zip(chosen, status) if s == "not planted"]
        unrun = [f.id for f, s in zip(chosen, status) if s == "not run"]
        failed = [f.id for f, s in zip(chosen, status) if s == "error"]
        errors = errors or bool(failed)
        planted = caught + len(survived)
        share = f"{100 * caught / planted:.1f}" if planted else "-"
        rows.append(f"{name:<18}  {planted:>7}  {caught:>6}  {len(survived):>8}  "
                    f"{len(missing):>11}  {share:>8}")
        for word, ids in (("survived", survived), ("not planted", missing), ("not run", unrun),
                          ("error", failed)):
            if ids and not indent:
                rows.append(f"{'':<18}  {word}: {', '.join(ids)}")

    for name in tables:
        chosen = [f for f in faults if f.table == name]
        if not chosen:
            continue
        figures(name, chosen, False)
        groups = list(dict.fromkeys(f.id.split(".")[0] for f in chosen if "." in f.id))
        if len(groups) > 1:
            for group in groups:
                figures(f"  {name}/{group}", [f for f in chosen if f.id.startswith(group + ".")],
                        True)
    return "\n".join(rows), errors


def rule_summary(tables, faults, results):
    """The figures of the faults made by rule, per folder and operator: a
    fault that does not build is not viable, one shown equivalent is left
    out, and the share caught is of the rest."""
    rows = [f"{'folder':<22}  sampled  not viable  equivalent  caught  survived  caught %"]
    errors = False
    survivors = []

    def figures(name, chosen):
        nonlocal errors
        status = [results[(f.table, f.id)]["status"] for f in chosen]
        count = {word: status.count(word) for word in
                 ("not viable", "equivalent", "caught", "survived", "not planted", "not run",
                  "error")}
        errors = errors or count["error"] > 0
        judged = count["caught"] + count["survived"]
        share = f"{100 * count['caught'] / judged:.1f}" if judged else "-"
        rows.append(f"{name:<22}  {len(chosen):>7}  {count['not viable']:>10}  "
                    f"{count['equivalent']:>10}  {count['caught']:>6}  {count['survived']:>8}  "
                    f"{share:>8}" + "".join(f"  ({count[w]} {w})" for w in
                                            ("not planted", "not run", "error") if count[w]))

    for name in tables:
        chosen = [f for f in faults if f.table == name]
        if not chosen:
            continue
        figures(name, chosen)
        for operator in sorted({f.id.split(".")[0] for f in chosen}):
            figures(f"  {operator}", [f for f in chosen if f.id.startswith(operator + ".")])
        survivors += [f for f in chosen if results[(f.table, f.id)]["status"] == "survived"]
    if survivors:
        rows.append("")
        rows.append("survived:")
        rows += [f"  {f.rule_key}  {f.where}" for f in survivors]
    return "\n".join(rows), errors


def rule_faults(args, runner, tables):
    """The faults made by rule that the arguments ask for, from the cache
    when the same tree was sampled with the same arguments before."""
    import rules

    folders = args.tables or list(rules.FOLDERS)
    for folder in folders:
        if folder not in rules.FOLDERS:
            raise TableError(f"no folder {folder} for faults made by rule "
                             f"({', '.join(rules.FOLDERS)})")
        if folder not in tables:
            raise TableError(f"no table {folder}.faults to say which suites judge {folder}")
    changed = git(runner.repo, "rev-parse", "--verify", args.changed + "^{commit}").strip() \
        if args.changed else None
    request = ["rules", runner.tree, folders, args.seed, args.per_folder, changed,
               args.per_changed_file, args.file, rules.VERSION]
    key = hashlib.sha256(json.dumps(request).encode()).hexdigest()
    cached = runner.cache.get(key)
    if cached is None:
        if args.file:
            chosen = rules.all_mutants(runner.repo, runner.commit, folders, files=args.file)
        else:
            chosen = rules.sample(runner.repo, runner.commit, folders, args.seed,
                                  args.per_folder, changed, args.per_changed_file)
        cached = [dataclasses.asdict(m) | {"id": m.id, "where": f"{m.file}:{m.line}:{m.column} "
                                                                f"{m.operator} {m.describe()}"}
                  for m in chosen]
        runner.cache.put(key, cached)
    faults = []
    for m in cached:
        table = tables[m["folder"]]
        presets = list(table.suites)[:1]
        faults.append(Fault(m["folder"], m["id"], presets, m["file"], m["original"],
                            m["replacement"], 0, offset=m["offset"], rule_key=m["key"],
                            where=m["where"]))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tables", nargs="*",
                        help="tables to run, by name (panel, shell, winshell, assetgen, "
                             "packaging); all when none is given")
    parser.add_argument("--ids", help="only these faults, by id, separated by commas")
    parser.add_argument("-j", "--jobs", type=int, default=1,
                        help="scratch clones planting faults at once (default 1)")
    parser.add_argument("--cache", help="the results' cache (default SCRATCH/cache.json)")
    parser.add_argument("--scratch", help="where the scratch clones, their builds and the logs "
                                          "live (default build/mutate in the repository)")
    parser.add_argument("--commit", default="HEAD", help="the commit under test (default HEAD)")
    parser.add_argument("--repo", default=".", help="the repository (default: the current one)")
    parser.add_argument("--table-dir", default=str(HERE),
                        help="where the tables are (default: this script's folder)")
    parser.add_argument("--build-jobs", type=int, default=4,
                        help="parallel jobs of each clone's build (default 4)")
    parser.add_argument("--test-jobs", type=int, default=4,
                        help="parallel tests of each clone's suite run (default 4)")
    parser.add_argument("--test-timeout", type=int,
                        help="a limit for each test without one of its own, in seconds")
    parser.add_argument("--attempts", type=int, default=2,
                        help="runs of a failing test before it counts as failed (default 2)")
    parser.add_argument("--reverse", action="store_true",
                        help="take the faults from the last: a second run that shares the "
                             "cache meets the first in the middle")
    parser.add_argument("--cached-only", action="store_true",
                        help="plant nothing: print the cached results, the others as not run")
    parser.add_argument("--check", action="store_true",
                        help="only read the tables and find each text at the commit")
    rule = parser.add_argument_group(
        "faults made by rule", "Plant the faults rules.py makes, a fixed-seed sample of each "
        "folder named (panel, shell, winshell, webshell, assetgen; all when none is), judged by "
        "the suites of the folder's table, instead of the tables' rows.")
    rule.add_argument("--rules", action="store_true", help="faults made by rule")
    rule.add_argument("--seed", default="1", help="the sample's seed (default 1)")
    rule.add_argument("--per-folder", type=int, default=40,
                      help="faults sampled per folder (default 40)")
    rule.add_argument("--changed", metavar="REV",
                      help="more faults for each file changed since REV (from their merge base)")
    rule.add_argument("--per-changed-file", type=int, default=10,
                      help="faults sampled per changed file (default 10)")
    rule.add_argument("--file", action="append",
                      help="every fault of this file instead of a sample (again for more)")
    rule.add_argument("--list", action="store_true", help="list the faults, plant nothing")
    args = parser.parse_args()
    if args.rules:
        return main_rules(parser, args)

    table_dir = pathlib.Path(args.table_dir)
    paths = sorted(table_dir.glob("*.faults"))
    if args.tables:
        unknown = [t for t in args.tables if not (table_dir / f"{t}.faults").exists()]
        if unknown:
            parser.error(f"no table named {', '.join(unknown)} in {table_dir}")
        paths = [table_dir / f"{t}.faults" for t in args.tables]
    try:
        tables = {t.name: t for t in map(parse_table, paths)}
    except TableError as error:
        print(f"mutate: {error}", file=sys.stderr)
        return 2
    faults = [f for t in tables.values() for f in t.faults]
    if args.ids:
        wanted = set(args.ids.split(","))
        unknown = wanted - {f.id for f in faults}
        if unknown:
            parser.error(f"no fault with the id {', '.join(sorted(unknown))}")
        faults = [f for f in faults if f.id in wanted]

    runner = Runner(args, tables)
    if git(runner.repo, "status", "--porcelain", "--untracked-files=no").strip():
        print(f"mutate: note: uncommitted changes are not tested; the commit is "
              f"{runner.commit[:12]}", file=sys.stderr)
    ambiguous = [f for f in faults if runner.check(f) > 1]
    for fault in ambiguous:
        print(f"mutate: {fault.table}/{fault.id}: its text occurs more than once in "
              f"{fault.file}; make it unique", file=sys.stderr)
    if ambiguous:
        return 2
    if args.check:
        for fault in faults:
            if runner.check(fault) == 0:
                print(f"not planted {fault.table}/{fault.id}  {fault.file}")
        print(f"{len(faults)} faults read")
        return 0

    results = runner.run(faults, args.jobs)
    text, errors = summary(tables, faults, results)
    print()
    print(f"commit {runner.commit[:12]}")
    print(text)
    return 1 if errors else 0


def main_rules(parser, args):
    sys.path.insert(0, str(HERE))
    import rules

    table_dir = pathlib.Path(args.table_dir)
    if args.file:
        args.tables = sorted({rules.folder_of(f) for f in args.file} - {None}) or args.tables
    folders = args.tables or list(rules.FOLDERS)
    try:
        tables = {name: parse_table(table_dir / f"{name}.faults") for name in folders
                  if (table_dir / f"{name}.faults").exists()}
        for name in folders:
            if name not in tables and "suite" in rules.FOLDERS.get(name, {}):
                preset, regex = rules.FOLDERS[name]["suite"]
                tables[name] = Table(name, None, {preset: regex}, {}, {}, [])
        runner = Runner(args, tables)
        runner.equivalent = rules.read_equivalent(table_dir / "rules.equivalent")
        faults = rule_faults(args, runner, tables)
    except (TableError, ValueError) as error:
        print(f"mutate: {error}", file=sys.stderr)
        return 2
    if args.ids:
        wanted = set(args.ids.split(","))
        faults = [f for f in faults if f.id in wanted or f.rule_key in wanted]
    if args.list:
        for fault in faults:
            note = "  (equivalent)" if fault.rule_key in runner.equivalent else ""
            print(f"{fault.rule_key}  {fault.id}  {fault.where}{note}")
        print(f"{len(faults)} faults")
        return 0
    results = runner.run(faults, args.jobs)
    text, errors = rule_summary(tables, faults, results)
    print()
    print(f"commit {runner.commit[:12]}, seed {args.seed}")
    print(text)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
