#!/usr/bin/env python3
"""Faults made by rule in the page's script (webshell/page/page.js): Stryker
makes the mutants, the page's browser tests (the web preset's web.* tests)
judge them, each against a copy of the built site whose page.js is Stryker's
instrumented script with one mutant switched on.

    python3 tools/mutate/page_faults.py sample [--seed S] [--count N] [-j N]
    python3 tools/mutate/page_faults.py all          # every mutant, by Stryker's runner
    python3 tools/mutate/page_faults.py run-mutant   # Stryker's command (one mutant)

`sample` and `all` take the page's script at the commit (`--commit`, default
HEAD) and the web preset's build (`--build`, default build/web: build it
first, `cmake --build --preset web`). `sample` lets Stryker make and
instrument every mutant (judged by nothing: a quick run that only lists
them), ranks them by a hash of the seed and each mutant's key (what it
changes and its line's text, not its place) and runs the first N, caching
each result under the tree of the commit in build/mutate/cache.json, as
mutate.py does. A mutant is caught when a browser test fails twice.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading

HERE = pathlib.Path(__file__).resolve().parent
STRYKER = HERE / "stryker"
SCRIPT = "webshell/page/page.js"
TESTS = r"^web\."
ACTIVE = "__STRYKER_ACTIVE_MUTANT__"

sys.path.insert(0, str(HERE))
import mutate  # noqa: E402
import rules  # noqa: E402


def page_tests(build):
    """The page's browser tests as CTest would run them: name, command,
    working folder, whether it runs alone."""
    listing = subprocess.run(["ctest", "--test-dir", str(build), "-R", TESTS,
                              "--show-only=json-v1"], capture_output=True, text=True, check=True)
    tests = []
    for test in json.loads(listing.stdout)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        tests.append({"name": test["name"], "command": test["command"],
                      "cwd": properties.get("WORKING_DIRECTORY", str(build)),
                      "timeout": float(properties.get("TIMEOUT", 300)),
                      "serial": bool(properties.get("RUN_SERIAL", False))})
    if not tests:
        raise SystemExit(f"page_faults: no test matches {TESTS} in {build}")
    return tests


def site_with(build, script, mutant):
    """A copy of the built site whose script is the instrumented one with
    the mutant switched on (none: the script as it is)."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="zentaphyl-page-fault-"))
    shutil.copytree(build / "site", folder, dirs_exist_ok=True)
    switch = "" if mutant is None else f"globalThis.__stryker__ = {{activeMutant: {json.dumps(str(mutant))}}};\n"
    (folder / "page.js").write_text(switch + script.read_text(encoding="utf-8"), encoding="utf-8")
    return folder


def run_one(test, site, attempts, log):
    command = list(test["command"])
    command[command.index("--site") + 1] = str(site)
    for attempt in range(attempts):
        try:
            result = subprocess.run(command, cwd=test["cwd"], capture_output=True, text=True,
                                    errors="replace", timeout=test["timeout"])
            code, output = result.returncode, result.stdout + result.stderr
        except subprocess.TimeoutExpired as expired:
            code, output = "timeout", str(expired)
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"$ {test['name']} (attempt {attempt + 1}): {code}\n{output}\n")
        if code == 0:
            return True
    return False


def judge(build, script, mutant, jobs, attempts, log):
    """The first test that fails every attempt with the mutant on, or None
    when every test passes."""
    tests = page_tests(build)
    site = site_with(build, script, mutant)
    try:
        failed = []
        stop = threading.Event()

        def one(test):
            if stop.is_set():
                return
            if not run_one(test, site, attempts, log):
                failed.append(test["name"])
                stop.set()

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            list(pool.map(one, [t for t in tests if not t["serial"]]))
        for test in [t for t in tests if t["serial"]]:
            one(test)
        return failed[0] if failed else None
    finally:
        shutil.rmtree(site, ignore_errors=True)


def run_mutant(args):
    """Stryker's command: the working folder is its sandbox, the mutant is
    named in the environment (none in its first, dry run)."""
    build = pathlib.Path(os.environ.get("ZENTAPHYL_WEB_BUILD", args.build)).resolve()
    script = pathlib.Path.cwd() / SCRIPT
    log = pathlib.Path(os.environ.get("ZENTAPHYL_PAGE_LOG", os.devnull))
    failing = judge(build, script, os.environ.get(ACTIVE), args.test_jobs, args.attempts, log)
    if failing:
        print(f"caught by {failing}")
        return 1
    return 0


def export(repo, commit, folder):
    archive = subprocess.run(["git", "-C", str(repo), "archive", commit, "--", SCRIPT],
                             check=True, capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", str(folder)], input=archive, check=True)


def stryker(folder, command, concurrency, environment=None, listing=False):
    """Runs Stryker in the folder with the project's configuration and the
    command given; returns its JSON report. A listing (a command that
    judges nothing) keeps quiet: it writes only the JSON report."""
    if not (STRYKER / "node_modules" / ".bin" / "stryker").exists():
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=STRYKER, check=True)
    config = json.loads((STRYKER / "stryker.config.json").read_text())
    config.pop("$schema", None)
    config["commandRunner"]["command"] = command
    config["concurrency"] = concurrency
    if listing:
        config["reporters"] = ["json"]
        config["logLevel"] = "warn"
    (folder / "stryker.config.json").write_text(json.dumps(config))
    subprocess.run([str(STRYKER / "node_modules" / ".bin" / "stryker"), "run",
                    "stryker.config.json"], cwd=folder, check=True,
                   env=dict(os.environ, **(environment or {})))
    return json.loads((folder / "reports" / "mutation.json").read_text())


def mutants_of(report, source):
    """The report's mutants, each with a key from what it changes and its
    line's text, in the order of the file."""
    lines = source.splitlines()
    found = []
    for file in report["files"].values():
        for mutant in file["mutants"]:
            start, end = mutant["location"]["start"], mutant["location"]["end"]
            line_text = " ".join(lines[start["line"] - 1].split())
            found.append({"id": mutant["id"], "mutator": mutant["mutatorName"],
                          "replacement": mutant.get("replacement", ""),
                          "line": start["line"], "column": start["column"],
                          "what": [mutant["mutatorName"], mutant.get("replacement", ""),
                                   line_text, end["line"] - start["line"]]})
    found.sort(key=lambda m: (m["line"], m["column"], m["mutator"], m["replacement"]))
    seen = {}
    for mutant in found:
        what = json.dumps(mutant.pop("what"))
        count = seen.get(what, 0)
        seen[what] = count + 1
        mutant["key"] = hashlib.sha256(f"{what}\0{count}".encode()).hexdigest()[:12]
    return found


def describe(mutant):
    replacement = " ".join(mutant["replacement"].split())
    if len(replacement) > 60:
        replacement = replacement[:57] + "..."
    return f"{SCRIPT}:{mutant['line']}:{mutant['column']} {mutant['mutator']} -> '{replacement}'"


def sample(args):
    repo = pathlib.Path(mutate.git(args.repo, "rev-parse", "--show-toplevel").strip())
    commit = mutate.git(repo, "rev-parse", "--verify", args.commit + "^{commit}").strip()
    tree = mutate.git(repo, "rev-parse", commit + "^{tree}").strip()
    build = pathlib.Path(args.build).resolve()
    scratch = repo / "build" / "mutate" / "page" / tree[:12]
    cache = mutate.Cache(pathlib.Path(args.cache or repo / "build" / "mutate" / "cache.json"))
    equivalent = rules.read_equivalent(HERE / "rules.equivalent")
    instrumented = scratch / "page.instrumented.js"
    listing = scratch / "mutants.json"
    if not listing.exists() or not instrumented.exists():
        shutil.rmtree(scratch, ignore_errors=True)
        scratch.mkdir(parents=True)
        export(repo, commit, scratch)
        # Every mutant judged by a command that passes: a quick run that
        # only makes and instruments them.
        report = stryker(scratch, "true", 4, listing=True)
        sandbox = next((scratch / "stryker-tmp").glob("sandbox-*"))
        shutil.copy(sandbox / SCRIPT, instrumented)
        source = (scratch / SCRIPT).read_text(encoding="utf-8")
        listing.write_text(json.dumps(mutants_of(report, source)))
        shutil.rmtree(scratch / "stryker-tmp", ignore_errors=True)
    mutants = json.loads(listing.read_text())
    ranked = sorted(mutants, key=lambda m: rules.hashlib.sha256(
        f"{args.seed}\0{m['key']}".encode()).hexdigest())
    chosen = sorted(ranked[:args.count], key=lambda m: (m["line"], m["column"]))
    if args.list:
        for mutant in chosen:
            print(f"{mutant['key']}  {describe(mutant)}")
        print(f"{len(chosen)} of {len(mutants)} mutants")
        return 0
    logs = scratch / "logs"
    logs.mkdir(exist_ok=True)
    tests = page_tests(build)
    results = {}
    lock = threading.Lock()

    def key_of(mutant):
        return hashlib.sha256(json.dumps(["page", tree, mutant["key"], mutant["id"],
                                          [t["name"] for t in tests]]).encode()).hexdigest()

    def one(mutant):
        if mutant["key"] in equivalent:
            result = {"status": "equivalent", "detail": equivalent[mutant["key"]]["reason"]}
        else:
            result = cache.get(key_of(mutant))
            if result is None:
                log = logs / f"{mutant['key']}.log"
                log.unlink(missing_ok=True)
                failing = judge(build, instrumented, mutant["id"], args.test_jobs,
                                args.attempts, log)
                result = ({"status": "caught", "by": failing} if failing else
                          {"status": "survived", "log": str(log)})
                cache.put(key_of(mutant), result)
        with lock:
            results[mutant["key"]] = result
            print(f"{result['status']:<12}{mutant['key']}  {describe(mutant)}  "
                  f"{result.get('by') or result.get('log') or ''}", flush=True)

    baseline = judge(build, instrumented, None, args.test_jobs, args.attempts,
                     logs / "baseline.log")
    if baseline:
        print(f"page_faults: {baseline} fails with no mutant on (see {logs / 'baseline.log'})")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        list(pool.map(one, chosen))
    status = [results[m["key"]]["status"] for m in chosen]
    caught, survived = status.count("caught"), status.count("survived")
    share = f"{100 * caught / (caught + survived):.1f}" if caught + survived else "-"
    print()
    print(f"commit {commit[:12]}, seed {args.seed}: {len(chosen)} of {len(mutants)} mutants")
    print(f"page.js  sampled {len(chosen)}  equivalent {status.count('equivalent')}  "
          f"caught {caught}  survived {survived}  caught % {share}")
    for mutant in chosen:
        if results[mutant["key"]]["status"] == "survived":
            print(f"  survived {mutant['key']}  {describe(mutant)}")
    return 0


def run_all(args):
    """Every mutant of the script, run by Stryker's own command runner."""
    repo = pathlib.Path(mutate.git(args.repo, "rev-parse", "--show-toplevel").strip())
    commit = mutate.git(repo, "rev-parse", "--verify", args.commit + "^{commit}").strip()
    folder = repo / "build" / "mutate" / "page-all"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    export(repo, commit, folder)
    stryker(folder, f"python3 {HERE / 'page_faults.py'} run-mutant --test-jobs "
                    f"{args.test_jobs} --attempts {args.attempts}", args.jobs,
            {"ZENTAPHYL_WEB_BUILD": str(pathlib.Path(args.build).resolve())})
    print(f"Stryker's report: {folder / 'reports' / 'mutation.json'}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("sample", "all", "run-mutant"))
    parser.add_argument("--build", default="build/web", help="the web preset's build")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--count", type=int, default=40, help="mutants sampled (default 40)")
    parser.add_argument("-j", "--jobs", type=int, default=1, help="mutants at once (default 1)")
    parser.add_argument("--test-jobs", type=int, default=2,
                        help="browser tests at once for each mutant (default 2)")
    parser.add_argument("--attempts", type=int, default=2,
                        help="runs of a failing test before it counts (default 2)")
    parser.add_argument("--commit", default="HEAD")
    parser.add_argument("--repo", default=".")
    parser.add_argument("--cache")
    parser.add_argument("--list", action="store_true", help="list the sample, run nothing")
    args = parser.parse_args()
    return {"sample": sample, "all": run_all, "run-mutant": run_mutant}[args.action](args)


if __name__ == "__main__":
    sys.exit(main())
