#!/usr/bin/python3
"""Draws the editor's pictures as binary PPM files into a folder:
faceplate_active.ppm, faceplate_bypassed.ppm and knob_strip.ppm.

Run with Debian's /usr/bin/python3 (python3-numpy, python3-pil, fonts-dejavu-core);
scripts/generate-artwork.sh turns the results into the committed JPEGs.  The
drawing has no randomness but fixed seeds, so the same packages give the same
pixels every time.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import faceplate  # noqa: E402
import knob  # noqa: E402
from raster import write_ppm  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="where to write the PPM files")
    parser.add_argument("--only", choices=("faceplates", "strip"), help="draw just these")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    if args.only != "strip":
        active, bypassed = faceplate.render()
        write_ppm(os.path.join(args.folder, "faceplate_active.ppm"), active)
        write_ppm(os.path.join(args.folder, "faceplate_bypassed.ppm"), bypassed)
    if args.only != "faceplates":
        write_ppm(os.path.join(args.folder, "knob_strip.ppm"), knob.render())


if __name__ == "__main__":
    main()
