#!/usr/bin/env bash
# Rasterises the picture sources in data/pictures/*.svg into the PNGs next to them, which are committed and
# embedded by the build. Run by hand after changing a source, then commit both. The build never runs this:
# rasterisers and fonts differ between versions, and the embedded bytes must not.
# Needs rsvg-convert (librsvg2-bin), ImageMagick and the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")/../data/pictures"

# The black pictograms (the ones composed of them too) get their soft grey edge here, in one place.
edged=" 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 "

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for svg in *.svg; do
  png="${svg%.svg}.png"
  number="${svg%%-*}"
  rsvg-convert "$svg" -o "$work/plain.png"
  if [ "$number" = 01 ]; then
    # The logo is opaque: its rounded corners sit on white.
    convert "$work/plain.png" -background white -alpha remove -alpha on -strip "PNG32:$png"
  elif [[ "$edged" == *" $number "* ]]; then
    convert "$work/plain.png" \
      \( +clone -alpha extract -morphology Dilate Disk:1 -blur 0x0.8 -background '#808080' -alpha shape \) \
      +swap -compose over -composite -strip "PNG32:$png"
  else
    # Exact colours and alpha as drawn (the extension sign is described to the pixel).
    convert "$work/plain.png" -strip "PNG32:$png"
  fi
  echo "$png: $(identify -format '%wx%h' "$png"), $(stat -c %s "$png") bytes"
done
