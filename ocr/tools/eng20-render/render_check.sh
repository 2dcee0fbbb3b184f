#!/bin/sh
# Renders one degraded page twice and checks that the files are identical and that netpbm's pnmfile
# reads the page with the size the renderer stated.
set -e
render="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
printf 'The quick brown fox jumps over the lazy dog.\nOffice affairs: 1,250 files.\n' > "$work/text"
for run in a b; do
  "$render" --font "$font" --text "$work/text" --size 11 --dpi 200 --page 300x200 --margin 20 \
    --seed 7 --blur 0.6 --speckle 0.001 --rotate 0.4 --tracking -20 --out "$work/$run" > "$work/$run.log"
done
cmp "$work/a.pbm" "$work/b.pbm"
cmp "$work/a.truth" "$work/b.truth"
pnmfile "$work/a.pbm" | grep -q "PBM raw, 833 by 556"
head -1 "$work/a.truth" | grep -q "^page 833 556 "
