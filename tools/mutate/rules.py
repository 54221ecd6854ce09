#!/usr/bin/env python3
"""Faults made by rule: the usual mutation operators applied to every C++
file of the product, over libclang's tokens and cursors, and a fixed-seed
sample of them per folder, so that no one chooses which faults a folder's
tests meet.

    python3 tools/mutate/rules.py [FOLDER ...] [--seed S] [--per-folder N]
                                  [--file FILE] [--changed REV] [--commit REV]

prints the sample (or every fault of one file); tools/mutate/mutate.py
--rules plants and runs it. Needs Debian's python3-clang (the system's
python3).

The operators (the id's first word):

    boundary    a relational operator's boundary moved: < <=, <= <, > >=, >= >
    negate      a condition negated: if/while (c) -> (!(c)), c ? -> !(c) ?,
                == <-> !=, !c -> c
    arithmetic  an arithmetic operator swapped: + <-> -, * <-> /, % -> *,
                += <-> -=, *= <-> /=
    constant    a number literal plus one, and minus one when that stays >= 0
    call        a call statement removed (its ';' stays, an empty statement)
    return      the returned value replaced: a bool negated, a number 0 (1
                when it is 0), a pointer nullptr, anything else {}
    logical     && <-> ||

Each fault has a key made of what it changes and the text of its line, not
of its place, so that an edit elsewhere in the file keeps the key, and the
sample: each folder's faults are ranked by a hash of the seed and the key,
and the first N are the sample.
"""

import argparse
import dataclasses
import glob
import hashlib
import pathlib
import re
import subprocess
import sys
import tempfile

# Debian's binding lives in the system python's packages.
sys.path.append("/usr/lib/python3/dist-packages")

HERE = pathlib.Path(__file__).resolve().parent
# Changed when the operators change, so that a cached sample is made again.
VERSION = 1

MINGW = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/include"
QT = "/usr/include/x86_64-linux-gnu/qt6"
QT_ARGS = [f"-I{QT}"] + [f"-I{QT}/{m}" for m in ("QtCore", "QtGui", "QtWidgets", "QtDBus")] + ["-fPIC"]

# Each folder: where its files are and what the parser needs to read them as
# their build does. The folder's hand table (tools/mutate/FOLDER.faults) says
# which suites judge its faults.
FOLDERS = {
    "panel": {"dirs": ["panel"], "args": []},
    "shell": {"dirs": ["shell"], "args": QT_ARGS},
    "winshell": {"dirs": ["winshell"],
                 "args": ["--target=x86_64-w64-mingw32", "-DUNICODE", "-D_UNICODE", "-nostdinc++"] +
                         [f"-isystem{MINGW}/{d}" for d in ("c++", "c++/x86_64-w64-mingw32",
                                                            "c++/backward")]},
    # No hand table need hold the web front end's suites: these judge it
    # when there is none (the page's panel under node, the page in browsers).
    "webshell": {"dirs": ["webshell"], "suite": ("web", r"^webshell\.|^web\.(chromium|firefox)\."),
                 "args": ["-I/usr/share/emscripten/system/include",
                                          "-I/usr/share/emscripten/cache/sysroot/include/emscripten"]},
    "assetgen": {"dirs": ["tools/assetgen"], "args": QT_ARGS},
}
SOURCE_SUFFIXES = (".cpp", ".h")
# The compiler's own headers (intrinsics) for every target, as clang has them.
RESOURCE_DIRS = sorted(glob.glob("/usr/lib/llvm-14/lib/clang/*"))

STUBS = "generated-stubs"

RELATIONAL = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
EQUALITY = {"==": "!=", "!=": "=="}
ARITHMETIC = {"+": "-", "-": "+", "*": "/", "/": "*", "%": "*"}
COMPOUND = {"+=": "-=", "-=": "+=", "*=": "/=", "/=": "*="}
LOGICAL = {"&&": "||", "||": "&&"}

INTEGER = re.compile(r"^(0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)([uUlLzZ]*)$")
FLOATING = re.compile(r"^([0-9][0-9']*\.?[0-9']*(?:[eE][+-]?[0-9]+)?)([fFlL]?)$")


@dataclasses.dataclass
class Mutant:
    folder: str
    file: str  # from the repository's top
    operator: str
    offset: int  # in bytes
    original: str
    replacement: str
    line: int
    column: int
    key: str = ""
    variant: int = 0

    @property
    def id(self):
        return f"{self.operator}.{self.file}:{self.line}:{self.column}:{self.variant}"

    def describe(self):
        def short(text):
            text = " ".join(text.split())
            return text if len(text) <= 60 else text[:57] + "..."
        return f"'{short(self.original)}' -> '{short(self.replacement)}'"


def folder_of(file):
    for name, folder in FOLDERS.items():
        if any(file.startswith(d + "/") for d in folder["dirs"]):
            return name
    return None


def clang():
    import clang.cindex as cindex  # noqa: E402 (found through the path above)
    return cindex


def parse_args(folder, root):
    dirs = sorted({str(root / d) for f in FOLDERS.values() for d in f["dirs"]})
    resource = [f"-resource-dir={RESOURCE_DIRS[-1]}"] if RESOURCE_DIRS else []
    return (["-x", "c++", "-std=c++20", f"-I{root}"] + [f"-I{d}" for d in dirs] +
            [f"-I{root / STUBS}"] + resource + FOLDERS[folder]["args"])


def mutants_of_file(root, file, folder):
    """Every fault the operators make in one file, in the order of the file."""
    cindex = clang()
    path = root / file
    data = path.read_bytes()
    index = cindex.Index.create()
    unit = index.parse(str(path), args=parse_args(folder, root),
                       options=cindex.TranslationUnit.PARSE_INCOMPLETE)
    found = []
    line_starts = [0] + [i + 1 for i, b in enumerate(data) if b == 0x0A]

    def text(start, end):
        return data[start:end].decode("utf-8")

    def add(operator, start, end, replacement, location=None):
        if location is None:
            line = next(i for i in range(len(line_starts) - 1, -1, -1) if line_starts[i] <= start)
            location = (line + 1, start - line_starts[line] + 1)
        original = text(start, end)
        if original == replacement:
            return
        found.append(Mutant(folder, file, operator, start, original, replacement, *location))

    def in_file(node):
        location = node.location
        return location.file is not None and pathlib.Path(location.file.name) == path

    def extent(node):
        return node.extent.start.offset, node.extent.end.offset

    tokens = [t for t in unit.get_tokens(extent=unit.cursor.extent)
              if t.location.file is not None and pathlib.Path(t.location.file.name) == path]

    # Operators and literals, token by token, where the cursor says what the
    # token is (a '<' of a template or an include is no comparison).
    kinds = cindex.CursorKind
    for token in tokens:
        spelling = token.spelling
        start = token.extent.start.offset
        end = token.extent.end.offset
        if token.kind == cindex.TokenKind.PUNCTUATION:
            wanted = {**RELATIONAL, **EQUALITY, **ARITHMETIC, **COMPOUND, **LOGICAL}
            if spelling not in wanted:
                continue
            cursor = token.cursor
            builtin = cursor.kind in (kinds.BINARY_OPERATOR, kinds.COMPOUND_ASSIGNMENT_OPERATOR)
            # An overloaded comparison (a duration's, a time point's) is a
            # comparison all the same; an overloaded '+' may be a string's.
            overloaded = (cursor.kind in (kinds.DECL_REF_EXPR, kinds.CALL_EXPR)
                          and cursor.spelling == "operator" + spelling
                          and spelling in {**RELATIONAL, **EQUALITY})
            if not (builtin or overloaded):
                continue
            if spelling in RELATIONAL:
                add("boundary", start, end, RELATIONAL[spelling])
            elif spelling in EQUALITY:
                add("negate", start, end, EQUALITY[spelling])
            elif spelling in LOGICAL:
                add("logical", start, end, LOGICAL[spelling])
            elif spelling in ARITHMETIC and cursor.kind == kinds.BINARY_OPERATOR:
                add("arithmetic", start, end, ARITHMETIC[spelling])
            elif spelling in COMPOUND and cursor.kind == kinds.COMPOUND_ASSIGNMENT_OPERATOR:
                add("arithmetic", start, end, COMPOUND[spelling])
        elif token.kind == cindex.TokenKind.LITERAL:
            cursor = token.cursor
            if cursor.kind == kinds.INTEGER_LITERAL:
                match = INTEGER.match(spelling)
                if not match:
                    continue
                digits, suffix = match.groups()
                value = int(digits.replace("'", ""), 0)
                hexadecimal = digits[:2] in ("0x", "0X")
                for changed in (value + 1, value - 1):
                    if changed >= 0:
                        shown = hex(changed) if hexadecimal else str(changed)
                        add("constant", start, end, shown + suffix)
            elif cursor.kind == kinds.FLOATING_LITERAL:
                match = FLOATING.match(spelling)
                if not match:
                    continue
                digits, suffix = match.groups()
                value = float(digits.replace("'", ""))
                for changed in (value + 1, value - 1):
                    if changed >= 0:
                        shown = repr(changed)
                        if "." not in shown and "e" not in shown:
                            shown += ".0"
                        add("constant", start, end, shown + suffix)

    # Statements and conditions, over the cursors.
    def walk(node, function_type):
        for child in node.get_children():
            if not in_file(child):
                # A namespace may continue in this file after a header's part.
                if child.kind == kinds.NAMESPACE:
                    walk(child, function_type)
                continue
            kind = child.kind
            inner_type = function_type
            if kind in (kinds.FUNCTION_DECL, kinds.CXX_METHOD, kinds.FUNCTION_TEMPLATE,
                        kinds.CONVERSION_FUNCTION, kinds.LAMBDA_EXPR):
                inner_type = child.result_type if kind != kinds.LAMBDA_EXPR else None
            if kind == kinds.COMPOUND_STMT:
                for statement in child.get_children():
                    if statement.kind == kinds.CALL_EXPR and in_file(statement) \
                            and statement.spelling and not statement.spelling.startswith("~"):
                        start, end = extent(statement)
                        add("call", start, end, "")
            elif kind in (kinds.IF_STMT, kinds.WHILE_STMT):
                condition(child)
            elif kind == kinds.CONDITIONAL_OPERATOR:
                parts = list(child.get_children())
                if parts:
                    start, end = extent(parts[0])
                    add("negate", start, end, f"!({text(start, end)})")
            elif kind == kinds.UNARY_OPERATOR:
                tokens_of = list(child.get_tokens())
                if tokens_of and tokens_of[0].spelling == "!":
                    start, end = extent(child)
                    operand_start = tokens_of[0].extent.end.offset
                    add("negate", start, end, text(operand_start, end).lstrip())
            elif kind == kinds.RETURN_STMT:
                value = list(child.get_children())
                if value:
                    returned(value[0], function_type)
            walk(child, inner_type)

    def condition(statement):
        tokens_of = list(statement.get_tokens())
        # if (c), not if constexpr (c): a constant condition changes the build.
        if len(tokens_of) < 3 or tokens_of[1].spelling != "(":
            return
        depth = 0
        for token in tokens_of[1:]:
            depth += token.spelling == "("
            depth -= token.spelling == ")"
            if depth == 0:
                start = tokens_of[1].extent.end.offset
                end = token.extent.start.offset
                inside = text(start, end)
                if ";" in inside or inside.lstrip().startswith(("const ", "auto ", "auto&")):
                    return  # an init statement or a declaration: not a plain condition
                add("negate", start, end, f"!({inside})")
                return

    def returned(value, function_type):
        start, end = extent(value)
        original = text(start, end)
        kind = value.type.get_canonical().kind
        if function_type is not None and function_type.kind != cindex.TypeKind.AUTO:
            declared = function_type.get_canonical().kind
            if declared != cindex.TypeKind.INVALID:
                kind = declared
        types = cindex.TypeKind
        if kind == types.BOOL:
            replacement = {"true": "false", "false": "true"}.get(original, f"!({original})")
        elif kind in (types.INT, types.UINT, types.LONG, types.ULONG, types.LONGLONG,
                      types.ULONGLONG, types.SHORT, types.USHORT, types.CHAR_S, types.UCHAR,
                      types.SCHAR, types.CHAR_U, types.DOUBLE, types.FLOAT, types.LONGDOUBLE,
                      types.WCHAR, types.CHAR16, types.CHAR32):
            replacement = "1" if original.strip() in ("0", "0.0") else "0"
        elif kind in (types.ENUM, types.LVALUEREFERENCE, types.RVALUEREFERENCE):
            return  # no value of its own to put in its place
        elif kind in (types.POINTER, types.MEMBERPOINTER, types.NULLPTR):
            replacement = "nullptr" if original != "nullptr" else None
        else:
            replacement = "{}" if original.strip() != "{}" else None
        if replacement is not None:
            add("return", start, end, replacement)

    walk(unit.cursor, None)
    found.sort(key=lambda m: (m.offset, m.operator, m.replacement))
    # Several faults at one place (a number's +1 and -1) are told apart.
    at = {}
    for mutant in found:
        place = (mutant.operator, mutant.line, mutant.column)
        mutant.variant = at.get(place, 0)
        at[place] = mutant.variant + 1
    give_keys(found, data)
    return found


def give_keys(mutants, data):
    """A key for each fault from what it changes and its line's text, and
    how many such faults come before it in the file."""
    lines = data.decode("utf-8").splitlines()
    seen = {}
    for mutant in mutants:
        line_text = " ".join(lines[mutant.line - 1].split()) if mutant.line <= len(lines) else ""
        what = (mutant.file, mutant.operator, mutant.original, mutant.replacement, line_text)
        count = seen.get(what, 0)
        seen[what] = count + 1
        mutant.key = hashlib.sha256(repr(what + (count,)).encode()).hexdigest()[:12]


def rank(seed, mutant):
    return hashlib.sha256(f"{seed}\0{mutant.key}".encode()).hexdigest()


def choose(mutants, seed, count):
    """The sample: the count faults whose hash of seed and key is lowest."""
    return sorted(sorted(mutants, key=lambda m: rank(seed, m))[:count],
                  key=lambda m: (m.file, m.offset, m.operator, m.variant))


def git(repo, *args):
    return subprocess.run(["git", "-C", str(repo), *args], check=True, capture_output=True,
                          text=True).stdout


def product_files(repo, commit, folders):
    listing = git(repo, "ls-tree", "-r", "--name-only", commit).splitlines()
    return [f for f in listing if f.endswith(SOURCE_SUFFIXES) and folder_of(f) in folders]


class Source:
    """The product's files at a commit, in a folder of their own that the
    parser reads (an include of a sibling finds the same commit's)."""

    def __init__(self, repo, commit):
        self.directory = tempfile.TemporaryDirectory(prefix="zentaphyl-rules-")
        self.root = pathlib.Path(self.directory.name)
        dirs = [d for d in sorted({d for f in FOLDERS.values() for d in f["dirs"]} | {"cmake"})
                if git(repo, "ls-tree", commit, d).strip()]
        archive = subprocess.run(["git", "-C", str(repo), "archive", commit, "--", *dirs],
                                 check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", str(self.root)], input=archive, check=True)
        self.stub_generated()

    def stub_generated(self):
        """Empty headers for those the build generates (the baked pictures,
        the program's identity): the parser goes on past them, where a
        missing header would stop it."""
        stubs = self.root / STUBS
        stubs.mkdir()
        include = re.compile(rb'^\s*#\s*include\s*"([^"]+)"', re.M)
        for path in self.root.rglob("*"):
            if path.suffix not in SOURCE_SUFFIXES or STUBS in path.parts:
                continue
            for name in include.findall(path.read_bytes()):
                name = name.decode()
                candidates = [path.parent / name, self.root / name] + [
                    self.root / d / name for f in FOLDERS.values() for d in f["dirs"]]
                if not any(c.exists() for c in candidates):
                    (stubs / name).parent.mkdir(parents=True, exist_ok=True)
                    template = self.root / "cmake" / (name + ".in")
                    (stubs / name).write_bytes(template.read_bytes() if template.exists() else b"")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.directory.cleanup()


def all_mutants(repo, commit, folders, files=None):
    """Every fault of the folders' files (or of the files named)."""
    chosen = files if files is not None else product_files(repo, commit, folders)
    with Source(repo, commit) as source:
        result = []
        for file in chosen:
            folder = folder_of(file)
            if folder is None:
                raise ValueError(f"{file} is in none of the folders {', '.join(FOLDERS)}")
            result += mutants_of_file(source.root, file, folder)
        return result


def changed_files(repo, base, commit):
    return set(git(repo, "diff", "--name-only", f"{base}...{commit}").splitlines())


def sample(repo, commit, folders, seed, per_folder, changed=None, per_changed_file=10):
    """The fixed-seed sample of each folder, and more of each file changed
    since the commit `changed` (its merge base with the commit)."""
    mutants = all_mutants(repo, commit, folders)
    extra = changed_files(repo, changed, commit) if changed else set()
    chosen = []
    for folder in folders:
        mine = [m for m in mutants if m.folder == folder]
        picked = {m.key: m for m in choose(mine, seed, per_folder)}
        for file in sorted({m.file for m in mine} & extra):
            for mutant in choose([m for m in mine if m.file == file], seed, per_changed_file):
                picked.setdefault(mutant.key, mutant)
        chosen += sorted(picked.values(), key=lambda m: (m.file, m.offset, m.operator, m.variant))
    return chosen


def read_equivalent(path):
    """The faults shown equivalent: `equivalent KEY FILE REASON`, one a line
    (a '#' line is a comment). A reason is required."""
    found = {}
    if not path.exists():
        return found
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        words = raw.split(None, 3)
        if len(words) < 4 or words[0] != "equivalent":
            raise ValueError(f"{path}:{number}: expected 'equivalent KEY FILE REASON'")
        found[words[1]] = {"file": words[2], "reason": words[3]}
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folders", nargs="*", help=f"folders ({', '.join(FOLDERS)}; all when "
                                                   "none is given)")
    parser.add_argument("--seed", default="1", help="the sample's seed (default 1)")
    parser.add_argument("--per-folder", type=int, default=40,
                        help="faults sampled per folder (default 40)")
    parser.add_argument("--changed", metavar="REV",
                        help="more faults for each file changed since REV")
    parser.add_argument("--per-changed-file", type=int, default=10,
                        help="faults sampled per changed file (default 10)")
    parser.add_argument("--file", action="append",
                        help="every fault of this file, not a sample (again for more files)")
    parser.add_argument("--commit", default="HEAD")
    parser.add_argument("--repo", default=".")
    parser.add_argument("--count", action="store_true",
                        help="how many faults each folder has in all, by operator")
    args = parser.parse_args()
    unknown = [f for f in args.folders if f not in FOLDERS]
    if unknown:
        parser.error(f"no folder named {', '.join(unknown)}")
    folders = args.folders or list(FOLDERS)
    repo = pathlib.Path(git(args.repo, "rev-parse", "--show-toplevel").strip())
    if args.count:
        mutants = all_mutants(repo, args.commit, folders)
        for folder in folders:
            mine = [m for m in mutants if m.folder == folder]
            by = {}
            for m in mine:
                by[m.operator] = by.get(m.operator, 0) + 1
            print(f"{folder:<10} {len(mine):>5}  " +
                  "  ".join(f"{k} {v}" for k, v in sorted(by.items())))
        return 0
    if args.file:
        chosen = all_mutants(repo, args.commit, folders, files=args.file)
    else:
        chosen = sample(repo, args.commit, folders, args.seed, args.per_folder, args.changed,
                        args.per_changed_file)
    for mutant in chosen:
        print(f"{mutant.key}  {mutant.id}  {mutant.describe()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
