#!/usr/bin/env bash
# Fuzzes the state restore of the module built in <build-folder> (a
# configuration with -DQUELVANE_BUILD_FUZZER=ON and sanitizers) for <seconds>,
# starting from the seed chunks in fuzz/corpus. Fails on any crash, sanitizer
# report, leak, timeout or out-of-range parameter; the input that did it is
# printed. New inputs go to a scratch folder, never into the repository.
#   scripts/run-fuzz.sh <build-folder> <seconds>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-folder> <seconds>" >&2
    exit 2
fi

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
fuzzer="$build/fuzz/StateFuzzer"

cmake --build "$build" --target StateFuzzer >/dev/null
[ -x "$fuzzer" ] || { echo "run-fuzz: no fuzzer at $fuzzer (configure with -DQUELVANE_BUILD_FUZZER=ON)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/artifacts"
cp "$repo"/fuzz/corpus/* "$work/corpus/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" || status=$?

found="$(find "$work/artifacts" -type f | head -n 20)"

if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    echo "run-fuzz: the state fuzzer failed (exit $status)" >&2

    for input in $found; do
        echo "== $(basename "$input")" >&2
        xxd "$input" | head -n 40 >&2
    done

    exit 1
fi

echo "run-fuzz: $seconds s of fuzzing found nothing"
