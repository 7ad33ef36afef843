#!/bin/sh
# Writes the Windows zip's texts with DOS line ends:
#   windows-texts.sh SOURCE-DIR README OUT-DIR
set -eu
source=$1
readme=$2
out=$3
mkdir -p "$out"
dos() { sed 's/$/\r/'; }
dos <"$readme" >"$out/README.txt"
dos <"$source/LICENSE" >"$out/LICENSE.txt"
# Plain text: no overstrike for bold or underline, no escape sequences.
groff -t -man -Tascii -P-cbou "$source/man/korvan.8" 2>/dev/null | dos >"$out/korvan.txt"
