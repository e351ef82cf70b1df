#!/usr/bin/env bash
# Redraws the editor's pictures and encodes them into resources/:
# faceplate_active.jpg, faceplate_bypassed.jpg (baseline, quality 92) and
# knob_strip.jpg (progressive, quality 90), all JFIF with 4:2:0 chroma.
# Needs Debian's python3-numpy, python3-pil, fonts-dejavu-core and
# libjpeg-turbo-progs; the same packages redraw the same bytes.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Debian's interpreter, not whatever python3 comes first on PATH: it is the one
# that sees the Debian numpy and Pillow packages.
/usr/bin/python3 "$repo/resources/artwork/generate.py" "$work"

for name in faceplate_active faceplate_bypassed; do
    cjpeg -quality 92 -optimize -sample 2x2,1x1,1x1 \
        -outfile "$repo/resources/$name.jpg" "$work/$name.ppm"
done
cjpeg -quality 90 -progressive -sample 2x2,1x1,1x1 \
    -outfile "$repo/resources/knob_strip.jpg" "$work/knob_strip.ppm"

ls -l "$repo/resources/"*.jpg
