#!/usr/bin/env bash
# Runs a command on an X server of its own, so that tests which show windows,
# read the screen or move the pointer can run side by side without seeing
# each other's windows or pointer. Xvfb picks a free display number itself,
# and never resets: a reset between two of the test's connections would drop
# the second one.
#   with-own-display.sh <command> [arguments...]
set -euo pipefail

command -v Xvfb >/dev/null || { echo "with-own-display: Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

work="$(mktemp -d)"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT

if ! read -r number <"$work/display"; then
    cat "$work/xvfb.log" >&2
    echo "with-own-display: Xvfb did not start" >&2
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
