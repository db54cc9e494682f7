#!/bin/sh
# SPDX-License-Identifier: MIT
# The faces the Windows build draws in, under Wine: the named faces where a
# player has them, else the gothics Windows has, before any free face. Each
# row gives tst_fonts' child (which opens both windows as the game does and
# prints the faces each label is drawn from) one folder of faces: stand-ins
# renamed from IPAGothic beside IPAPGothic, the free face Debian has.
#   sh tst_fonts_windows.sh EMULATOR TST_FONTS RENAME_FACE SOURCE_FACE FREE_FACE
set -eu
emulator=$1; child=$2; rename=$3; source=$4; free=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Faces (file:English:Japanese, comma-separated) | label | the face it is drawn in
while IFS='|' read -r faces label want; do
    dir=$scratch/faces_$(echo "$faces" | tr -c 'A-Za-z0-9\n' _)
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        cp "$free" "$dir/"
        echo "$faces" | tr ',' '\n' | while IFS=: read -r file english japanese; do
            if [ -n "$file" ]; then python3 "$rename" "$source" "$dir/$file" "$english" "$japanese"; fi
        done
        QUENLO_FONTS_CHILD=1 QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR="Z:$(echo "$dir" | tr / '\\')" \
            "$emulator" "$child" 2>/dev/null | tr -d '\r' >"$dir.report"
    fi
    got=$(sed -n "s/^$label\t//p" "$dir.report")
    [ "$got" = "$want" ] || { echo "FAIL: with ${faces:-no stand-in}: $label is drawn in '$got', not '$want'" >&2; failures=$((failures + 1)); }
done <<ROWS
meiryo.ttf:Meiryo:メイリオ,mspgothic.ttf:MS PGothic:ＭＳ Ｐゴシック|Label1|Meiryo
meiryo.ttf:Meiryo:メイリオ,mspgothic.ttf:MS PGothic:ＭＳ Ｐゴシック|labMes|MS PGothic
meiryo.ttf:Meiryo:メイリオ,mspgothic.ttf:MS PGothic:ＭＳ Ｐゴシック|labSlot|MS PGothic
meiryoui.ttf:Meiryo UI:Meiryo UI,msuigothic.ttf:MS UI Gothic:MS UI Gothic,yu.ttf:Yu Gothic UI:Yu Gothic UI|Label1|Meiryo UI
meiryoui.ttf:Meiryo UI:Meiryo UI,msuigothic.ttf:MS UI Gothic:MS UI Gothic,yu.ttf:Yu Gothic UI:Yu Gothic UI|labMes|MS UI Gothic
yu.ttf:Yu Gothic UI:Yu Gothic UI|Label1|Yu Gothic UI
yu.ttf:Yu Gothic UI:Yu Gothic UI|labMes|Yu Gothic UI
|Label1|IPAPGothic
|labMes|IPAPGothic
ROWS

[ "$failures" = 0 ] || { echo "$failures failed" >&2; exit 1; }
echo "the named faces, then Windows' gothics, then the free face: as it should"
