#!/usr/bin/env bash
# Builds the Debian source package and checks it as a distribution would:
#  1. the source package (.dsc), made by dpkg-source from the release source
#     archive (exactly the files git tracks), and the CPack package beside it;
#  2. sbuild builds it in a clean bookworm root, running the build's tests;
#  3. lintian checks the source and the binary packages (no error, no
#     warning; the informational, pedantic and experimental tags are shown);
#  4. autopkgtest installs the package in another fresh root and runs
#     debian/tests against it;
#  5. the package holds what CPack's holds, and says the same of itself;
#  6. a second build, in another folder at another time (without the tests,
#     which build nothing that is packaged), gives the same bytes.
# Usage: tools/debian-package.sh [OUT]    (OUT: build/debian, emptied first)
#
# The two roots are made by mmdebstrap, the build root with debian/control's
# build dependencies and the test root with debian/tests/control's test
# dependencies installed, and kept in ZENTAPHYL_SBUILD_CACHE
# (/var/cache/zentaphylfront/sbuild), outside the clone: each is named by a
# digest of what went into it and made again when that changes (sbuild and
# autopkgtest still bring each root up to date with the archive before
# use). Runs as root: sbuild's unshare mode then needs a range of
# subordinate ids for root, which is added to /etc/subuid and /etc/subgid
# when root has none. Needs the packages of tools/packages.d/debian-source.txt.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=$(realpath -m "${1:-build/debian}")
cache=${ZENTAPHYL_SBUILD_CACHE:-/var/cache/zentaphylfront/sbuild}
release=bookworm
architecture=$(dpkg --print-architecture)
mirrors=("deb http://deb.debian.org/debian $release main"
    "deb http://deb.debian.org/debian $release-updates main"
    "deb http://deb.debian.org/debian-security $release-security main")

passed=0
failed=0
# Each step says when it starts, in seconds since the script did.
step() { printf '\n== %s (at %d s) ==\n' "$*" "$SECONDS"; }
result() {
    if [ "$1" = 0 ]; then
        passed=$((passed + 1))
        echo "ok: $2"
    else
        failed=$((failed + 1))
        echo "FAIL: $2"
    fi
}
finish() {
    echo
    echo "Took $SECONDS s."
    echo "debian-package: $passed passed, $failed failed"
    [ "$failed" = 0 ]
    exit
}

[ "$(id -u)" = 0 ] || {
    echo "tools/debian-package.sh runs as root (sbuild and autopkgtest in unshare mode)" >&2
    exit 2
}

# sbuild's unshare mode maps root's subordinate ids into the build root.
for file in /etc/subuid /etc/subgid; do
    if ! grep -q '^root:' "$file" 2>/dev/null; then
        # After every range given so far, so that none overlaps.
        start=$(awk -F: 'BEGIN { end = 100000 } $2 + $3 > end { end = $2 + $3 } END { print end }' \
            "$file" 2>/dev/null || echo 100000)
        echo "root:$start:65536" >>"$file"
        echo "Added root:$start:65536 to $file"
    fi
done

rm -rf "$out"
mkdir -p "$out" "$cache"

# --- 1. The source package, and the CPack package --------------------------
step "source package"
cmake --preset release >"$out/release-configure.log"
cmake --build --preset release --target package package_source >"$out/release-build.log"
package=$(dpkg-parsechangelog -l debian/changelog -S Source)
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
cpack_deb=build/release/packages/${package}_${version}_$architecture.deb
mkdir -p "$out/source"
tar -xzf "build/release/packages/$package-$version.tar.gz" -C "$out/source"
(cd "$out/source" && dpkg-source --build "$package-$version" >dpkg-source.log)
dsc=$out/source/${package}_$version.dsc
echo "$dsc"

# --- The roots --------------------------------------------------------------
# A root for the tag (build or test), named by the digest of how it is made:
# the release, the mirrors, the packages it is made for (the field of
# debian/control or debian/tests/control that names them) and mmdebstrap's
# options, which name no path of the clone (each CI run has a clone of its
# own, and they all share the roots). Made under a lock, so that runs side by side make it once; the
# older roots of the tag go.
#   root_tarball TAG PACKAGES [MMDEBSTRAP OPTIONS...]
root_tarball() {
    local tag=$1 packages=$2 digest tarball partial
    shift 2
    digest=$(printf '%s\n' "$release" "$architecture" "${mirrors[@]}" "$packages" "$@" |
        sha256sum | cut -c1-16)
    tarball=$cache/$release-$architecture-$tag-$digest.tar.zst
    # Made under another name (whose ending tells mmdebstrap the format), so
    # that a root cut short is never taken for a whole one.
    partial=$cache/partial-$tag-$digest.tar.zst
    (
        flock 9
        if [ ! -s "$tarball" ]; then
            echo "Making the $tag root $tarball" >&2
            mmdebstrap --variant=buildd --architecture="$architecture" \
                "$@" "$release" "$partial" "${mirrors[@]}" >"$out/root-$tag.log" 2>&1 || {
                tail -n 30 "$out/root-$tag.log" >&2
                exit 1
            }
            mv "$partial" "$tarball"
            find "$cache" -maxdepth 1 -name "$release-$architecture-$tag-*.tar.zst" \
                ! -name "$(basename "$tarball")" -delete
        fi
    ) 9>"$cache/.lock-$tag"
    echo "$tarball"
}

# The build root holds what sbuild would install in a bare one: the build
# dependencies that apt reads from debian/control.
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/p;/^ /p}' debian/control)
step "build root"
# shellcheck disable=SC2016 # mmdebstrap gives the hooks the root as $1
build_root=$(root_tarball build "$build_depends" \
    --customize-hook='mkdir -p "$1/tmp/zentaphyl-source/debian"' \
    --customize-hook='copy-in debian/control /tmp/zentaphyl-source/debian' \
    --customize-hook='chroot "$1" apt-get build-dep --yes --no-install-recommends /tmp/zentaphyl-source' \
    --customize-hook='rm -rf "$1/tmp/zentaphyl-source"')
echo "$build_root"

# The test root holds the tests' own dependencies and apt-utils, with which
# autopkgtest offers the package to apt, but none of the package's own
# dependencies, which autopkgtest installs from its Depends.
test_depends=$(sed -n 's/^Depends: *//p' debian/tests/control | tr ',' '\n' | tr -d ' ' | grep -v '^@$' |
    paste -sd, -),apt-utils
step "test root"
test_root=$(root_tarball test "$test_depends" --include="$test_depends")
echo "$test_root"

# --- 2. sbuild -------------------------------------------------------------
# sbuild reads no configuration but its own defaults and these options. The
# root is bookworm's; the distribution it is told is the changelog's, which
# it writes into the .changes.
printf '1;\n' >"$out/sbuildrc"
distribution=$(dpkg-parsechangelog -l debian/changelog -S Distribution)
sbuild_in() {
    local folder=$1
    shift
    mkdir -p "$folder"
    (cd "$folder" && SBUILD_CONFIG=$out/sbuildrc sbuild --chroot-mode=unshare --chroot="$build_root" \
        --dist="$distribution" --arch="$architecture" --jobs="$(nproc)" --no-run-lintian \
        --no-run-piuparts --no-run-autopkgtest --no-source --build-dir="$folder" "$@" "$dsc" \
        >"$folder/sbuild.out" 2>&1)
}
step "sbuild"
status=0
sbuild_in "$out/build" || status=$?
grep -E '^(Status|Build-Time):' "$out/build/${package}_${version}_$architecture.build" || true
result "$status" "sbuild built $package $version and its tests passed ($out/build/${package}_${version}_$architecture.build)"
deb=$out/build/${package}_${version}_$architecture.deb
[ -f "$deb" ] || {
    tail -n 40 "$out/build/sbuild.out"
    finish
}

# --- 3. lintian ------------------------------------------------------------
# The source package, and the binary packages (the program's and its debug
# symbols') with their .buildinfo through the .changes that lists them.
step "lintian"
for what in "$dsc" "$out/build/${package}_${version}_$architecture.changes"; do
    status=0
    lintian --pedantic --display-info --display-experimental --fail-on error,warning "$what" >"$what.lintian" 2>&1 || status=$?
    sed 's/^/    /' "$what.lintian"
    result "$status" "lintian: no error and no warning for $(basename "$what")"
done

# --- 4. autopkgtest --------------------------------------------------------
step "autopkgtest"
status=0
autopkgtest --apt-upgrade --no-built-binaries --output-dir "$out/autopkgtest" --timeout-test=600 \
    "$deb" "$dsc" -- unshare --release "$release" --arch "$architecture" --tarball "$test_root" \
    >"$out/autopkgtest.log" 2>&1 || status=$?
sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$out/autopkgtest.log" | sed 's/^/    /'
[ "$status" = 0 ] || tail -n 40 "$out/autopkgtest.log"
result "$status" "autopkgtest: the installed package passed debian/tests ($out/autopkgtest.log)"

# --- 5. The same package as CPack's ----------------------------------------
step "compared with the CPack package"
status=0
python3 tests/packaging/compare_debian_packages.py --debian "$deb" --cpack "$cpack_deb" \
    --executable "$(sed -n 's/^set(ZENTAPHYL_EXECUTABLE "\(.*\)")$/\1/p' cmake/Identity.cmake)" ||
    status=$?
result "$status" "the package holds the files of $cpack_deb and the same control fields"

# --- 6. Reproducible -------------------------------------------------------
step "a second build"
status=0
DEB_BUILD_OPTIONS=nocheck sbuild_in "$out/again/elsewhere" \
    --build-path=/build/another-folder || status=$?
if [ "$status" = 0 ]; then
    for first in "$out/build"/*.deb; do
        second=$out/again/elsewhere/$(basename "$first")
        if ! cmp "$first" "$second"; then
            status=1
            echo "$(basename "$first") differs between the two builds"
        fi
    done
else
    tail -n 40 "$out/again/elsewhere/sbuild.out"
fi
result "$status" "two builds in different folders at different times give the same bytes"
finish
