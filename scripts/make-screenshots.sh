#!/usr/bin/env bash
# Photographs the editor for the README: builds the module and the screenshot
# tool (tests/screenshots), which opens the real module's view in an X window
# under Xvfb as a DAW would, and writes docs/screenshot-active.png and
# docs/screenshot-bypassed.png (the bypass button clicked with the real
# pointer). Needs xvfb, xdotool and imagemagick.
#
#   scripts/make-screenshots.sh               builds into build/release first
#   scripts/make-screenshots.sh <build dir>   uses a folder already built
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -ge 1 ]; then
    build="$(cd "$1" && pwd)"
    cmake --build "$build" --parallel "$jobs" --target WindowScreenshots
else
    build="$repo/build/release"
    configure_and_build release "WindowScreenshots" "${release_options[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! QUELVANE_SCREENSHOT_DIR="$work" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        "$build/tests/screenshots/WindowScreenshots" \
        >"$work/log" 2>&1; then
    grep -v '^X error (tolerated)' "$work/log" >&2
    echo "the window did not show what it should; no screenshots written" >&2
    exit 1
fi

mkdir -p "$repo/docs"
for state in active bypassed; do
    [ -f "$work/screenshot-$state.ppm" ] || { echo "no screenshot of the $state window was made" >&2; exit 1; }
    # No time stamps in the files, so that an unchanged window gives unchanged bytes.
    convert "$work/screenshot-$state.ppm" -strip -define png:exclude-chunks=date,time "$repo/docs/screenshot-$state.png"
done

ls -l "$repo/docs/"screenshot-*.png
