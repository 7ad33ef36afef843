#!/usr/bin/env bash
# The manual page renders without a warning.
set -euo pipefail
page=$1
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
warnings+=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
fi
man -E UTF-8 -l "$page" 2>/dev/null | grep -q 'korvan, korvanip'
echo "$page renders cleanly"
