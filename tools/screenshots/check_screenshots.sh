#!/usr/bin/env bash
# Runs the screenshot generator into a fresh folder and checks what it wrote: every screen as
# an 800 x 600 PNG that is not one flat colour, the five level starts five different pictures,
# and a missing data file refused.
#   check_screenshots.sh DRAW_SCREENSHOTS QUINDLE_DAT OUT_FOLDER NAME...
set -euo pipefail
generator=$1 data_file=$2 folder=$3
shift 3
names=("$@")

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$folder"
mkdir -p "$folder"
"$generator" "$data_file" "$folder" || fail "the generator failed"

for name in "${names[@]}"; do
  file=$folder/$name.png
  [[ -f $file ]] || fail "$name.png was not written"
  read -r format width height colours < <(identify -format '%m %w %h %k\n' "$file")
  [[ $format == PNG && $width == 800 && $height == 600 ]] ||
    fail "$name.png is a $format of $width x $height, not an 800 x 600 PNG"
  (( colours > 1 )) || fail "$name.png is one flat colour"
done

distinct=$(for level in 1 2 3 4 5; do md5sum <"$folder/level$level.png"; done | sort -u | wc -l)
(( distinct == 5 )) || fail "the five level starts make only $distinct different pictures"

if "$generator" "$folder/no-such.dat" "$folder" 2>/dev/null; then
  fail "the generator drew without a data file"
fi
echo "all ${#names[@]} screenshots drawn"
