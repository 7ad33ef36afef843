#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs the
# installed korvan there, in the sandbox: it must show its banner.
set -euo pipefail
build=$1
fakeclock=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -f "$deb" Package Section Depends
dpkg -x "$deb" "$work/root"
for f in usr/sbin/korvan usr/sbin/korvanip usr/share/man/man8/korvan.8 usr/share/man/man8/korvanip.8; do
    [ -e "$work/root/$f" ] || { echo "package lacks /$f"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = admin ]
# korvanip's page is korvan's.
man -M "$work/root/usr/share/man" 8 korvanip 2>/dev/null | grep -q 'korvan, korvanip'

status=0
unshare -U -r env -i LD_PRELOAD="$fakeclock" "$work/root/usr/sbin/korvan" >"$work/banner" || status=$?
printf 'Korvan v1.0 for Argus\n%s\n\nusage: korvan.exe line_1.log 2:5020/1\n' \
    "Sets this node's clock from a remote node's, as the session log shows it." >"$work/expected"
cmp "$work/banner" "$work/expected"
[ "$status" = 2 ] || { echo "exit status $status, not 2"; exit 1; }
echo "installed korvan shows its banner"
