#!/usr/bin/env bash
# tools/install-deps.sh against a package manager of stubs: which packages it
# asks for (a named list or all of them; a package whose triggers are pending
# counts as installed), that apt-get waits for dpkg's lock, and that a lock
# apt-get does not wait for is tried again until it is free or the time is up.
# Usage: install_deps_test.sh <source tree>
set -euo pipefail
source_tree=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A tree of its own with two lists, and stubs first on the PATH: dpkg-query
# answers from $tmp/status ("<package> <status>" lines), apt-get records its
# arguments and fails with the lists' lock held while $tmp/held counts down.
mkdir -p "$tmp/tools/packages.d" "$tmp/bin"
cp "$source_tree/tools/install-deps.sh" "$tmp/tools/"
printf '# the window\ng++\nqt6-base-dev\n' >"$tmp/tools/packages.d/run.txt"
printf 'g++\nwine\nlintian  # a checker\n' >"$tmp/tools/packages.d/tests.txt"
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${*: -1}
status=$(awk -v p="$package" '$1 == p { print $2 }' "$STUBS/status")
[ -n "$status" ] || exit 1
printf '%s' "$status"
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STUBS/calls"
held=$(cat "$STUBS/held" 2>/dev/null || echo 0)
if [ "$held" -gt 0 ]; then
    echo $((held - 1)) >"$STUBS/held"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
    exit 100
fi
if [ -e "$STUBS/broken" ]; then
    echo "E: Unable to locate package wine" >&2
    exit 100
fi
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/"*
export STUBS=$tmp PATH="$tmp/bin:$PATH" ZENTAPHYL_LOCK_POLL=0

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs install-deps.sh with the given status lines and lists; sets $status,
# $out (its output) and $installed (the packages apt-get was asked to
# install, sorted, or "none").
run() {
    local lines=$1
    shift
    printf '%s\n' "$lines" >"$tmp/status"
    rm -f "$tmp/calls"
    status=0
    out=$(bash "$tmp/tools/install-deps.sh" "$@" 2>&1) || status=$?
    installed=$(grep -E '(^| )install ' "$tmp/calls" 2>/dev/null |
        sed 's/.*--no-install-recommends //' | tr ' ' '\n' | sort | xargs || true)
    [ -n "$installed" ] || installed=none
}

# Which packages are asked for: status lines | lists | expected.
while IFS='|' read -r lines lists expected; do
    # shellcheck disable=SC2086 # the lists are words
    run "$(tr ',' '\n' <<<"$lines")" $lists
    [ "$status" -eq 0 ] || fail "$lines / ${lists:-all}: status $status: $out"
    [ "$installed" = "$expected" ] ||
        fail "$lines / ${lists:-all}: installs '$installed', expected '$expected'"
done <<'CASES'
g++ installed,qt6-base-dev installed,wine installed,lintian installed||none
g++ installed,qt6-base-dev triggers-pending,wine triggers-awaited,lintian installed||none
g++ installed,qt6-base-dev half-configured,wine installed,lintian installed|run|qt6-base-dev
g++ installed|run|qt6-base-dev
g++ installed||lintian qt6-base-dev wine
||g++ lintian qt6-base-dev wine
|run tests|g++ lintian qt6-base-dev wine
|run|g++ qt6-base-dev
CASES

# Every apt-get call waits for dpkg's lock, for ten minutes.
run "" run
grep -v -- '-o DPkg::Lock::Timeout=600 ' "$tmp/calls" | grep -q . &&
    fail "an apt-get call without the lock timeout: $(cat "$tmp/calls")"

# The lists' lock, held for two tries: the update runs a third time, says
# once that it waits, and the install follows.
echo 2 >"$tmp/held"
run "" run
[ "$status" -eq 0 ] || fail "a lock that is let go: status $status: $out"
[ "$(grep -cE '(^| )update' "$tmp/calls")" -eq 3 ] || fail "update tried other than 3 times: $(cat "$tmp/calls")"
[ "$(grep -c '^Waiting for another package manager' <<<"$out")" -eq 1 ] ||
    fail "the wait is not told once: $out"
[ "$installed" = "g++ qt6-base-dev" ] || fail "after the wait installs '$installed'"

# Held past the time allowed: it fails with apt-get's own words.
echo 5 >"$tmp/held"
ZENTAPHYL_LOCK_TIMEOUT=0 run "" run
[ "$status" -ne 0 ] || fail "a lock held past the time allowed ends with status 0"
grep -q 'Could not get lock' <<<"$out" || fail "the lock's message is not shown: $out"
[ "$installed" = none ] || fail "installs '$installed' without the lists"
rm -f "$tmp/held"

# Any other failure is not tried again (where it were, a second try would
# come after a second).
touch "$tmp/broken"
ZENTAPHYL_LOCK_TIMEOUT=3 ZENTAPHYL_LOCK_POLL=1 run "" run
[ "$status" -ne 0 ] || fail "a failing apt-get ends with status 0"
[ "$(wc -l <"$tmp/calls")" -eq 1 ] || fail "a failure that is no lock tried again: $(cat "$tmp/calls")"
grep -q 'Unable to locate package' <<<"$out" || fail "apt-get's reason is not shown: $out"
rm -f "$tmp/broken"

# The project's package sources and pins go into apt's folders before the
# package lists are read, each once: copied when missing or changed, left
# alone when the same; apt-get updates after. (The stub apt-get writes down
# which files were there when it was called.)
mkdir -p "$tmp/tools/packages.d/apt" "$tmp/etc/sources.list.d" "$tmp/etc/preferences.d"
printf 'Types: deb\n' >"$tmp/tools/packages.d/apt/extra.sources"
printf 'Package: one\n' >"$tmp/tools/packages.d/apt/one.pref"
cat >"$tmp/bin/install" <<'STUB'
#!/usr/bin/env bash
echo "install $*" >>"$STUBS/copies"
exec /usr/bin/install "$@"
STUB
chmod +x "$tmp/bin/install"
# shellcheck disable=SC2016 # expanded when the stub runs
printf 'find "$ZENTAPHYL_APT_ETC" -type f -printf "%%f\\n" | sort | xargs >>"$STUBS/seen"\n' >>"$tmp/bin/apt-get"
export ZENTAPHYL_APT_ETC=$tmp/etc
for round in first second; do
    rm -f "$tmp/copies" "$tmp/seen"
    run "" run
    [ "$status" -eq 0 ] || fail "$round run with apt files: status $status: $out"
    if ! cmp -s "$tmp/tools/packages.d/apt/extra.sources" "$tmp/etc/sources.list.d/extra.sources" ||
        ! cmp -s "$tmp/tools/packages.d/apt/one.pref" "$tmp/etc/preferences.d/one.pref"; then
        fail "$round run: the sources and pins are not in apt's folders"
    fi
    [ "$(head -n1 "$tmp/seen")" = "extra.sources one.pref" ] ||
        fail "$round run: apt-get ran before the sources and pins were there: $(cat "$tmp/seen")"
done
[ ! -e "$tmp/copies" ] || fail "files already in place copied again: $(cat "$tmp/copies")"
unset ZENTAPHYL_APT_ETC
rm -r "$tmp/tools/packages.d/apt"

# A list that is not there.
run "" nosuch
[ "$status" -eq 2 ] || fail "an unknown list ends with status $status"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: install-deps.sh asks for what is missing and waits for the locks"
