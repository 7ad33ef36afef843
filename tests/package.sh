#!/usr/bin/env bash
# Builds the Debian package from a plain release build of the source tree,
# checks what it holds and what it depends on, has lintian check it, and runs
# the installed korvan from a scratch root in the sandbox: it must show its
# banner.
#
#   package.sh SOURCE-DIR FAKECLOCK [DEB]
# Given a package, it checks that one instead of building it.
set -euo pipefail
source=$1
fakeclock=$2
given=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {
    cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKORVAN_FUZZ=OFF -DKORVAN_BENCH=OFF &&
        cmake --build "$work/build" -j"$(nproc)" &&
        (cd "$work/build" && cpack -G DEB -B "$work/out")
}
if [ -n "$given" ]; then
    deb=$given
else
    build >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
    deb=$(ls "$work"/out/*.deb)
fi
dpkg-deb -f "$deb" Package Version Section Depends Maintainer

[ "$(dpkg-deb -f "$deb" Section)" = admin ]
# The programs need the C library and nothing else.
dpkg-deb -f "$deb" Depends | grep -qx 'libc6 (>= [0-9.]*)' || { echo "Depends is more than libc6"; exit 1; }

dpkg -x "$deb" "$work/root"
for f in usr/sbin/korvan usr/sbin/korvanip usr/share/man/man8/korvan.8.gz \
    usr/share/man/man8/korvanip.8.gz usr/share/doc/korvan/copyright usr/share/doc/korvan/changelog.gz; do
    [ -e "$work/root/$f" ] || { echo "package lacks /$f"; exit 1; }
done
# korvanip's page is korvan's.
man -M "$work/root/usr/share/man" 8 korvanip 2>/dev/null | grep -q 'korvan, korvanip'
zcat "$work/root/usr/share/doc/korvan/changelog.gz" | head -1 | grep -q '^korvan (1.0.0)'

if command -v lintian >/dev/null; then
    # Every tag it knows, down to the pedantic ones, and none may show.
    lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" 2>/dev/null
    echo "lintian -I --pedantic: no tag"
elif [ "${CI:-}" = true ]; then
    echo "lintian is not installed"; exit 1
else
    echo "lintian is not installed: not checked"
fi

status=0
unshare -U -r env -i LD_PRELOAD="$fakeclock" "$work/root/usr/sbin/korvan" >"$work/banner" || status=$?
printf 'Korvan v1.0 for Argus\n%s\n\nusage: korvan.exe line_1.log 2:5020/1\n' \
    "Sets this node's clock from a remote node's, as the session log shows it." >"$work/expected"
cmp "$work/banner" "$work/expected"
[ "$status" = 2 ] || { echo "exit status $status, not 2"; exit 1; }
echo "installed korvan shows its banner"
