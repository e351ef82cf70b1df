#!/usr/bin/env bash
# Fuzzes the state restore of the module built in <build-folder> (a
# configuration with -DQUELVANE_BUILD_FUZZER=ON and sanitizers) for <seconds>,
# starting from seed chunks that MakeStateCorpus writes afresh for each run
# from the restore tests' table of chunks. Fails on any crash, sanitizer
# report, leak, timeout or out-of-range parameter; the input that did it is
# printed. Seeds and new inputs go to a scratch folder, never into the
# repository.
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
seed_writer="$build/fuzz/MakeStateCorpus"

cmake --build "$build" --target StateFuzzer MakeStateCorpus >"$build/StateFuzzer.build.log" 2>&1 \
    || { tail -n 40 "$build/StateFuzzer.build.log" >&2; echo "run-fuzz: building the fuzzer failed" >&2; exit 1; }
[ -x "$fuzzer" ] && [ -x "$seed_writer" ] \
    || { echo "run-fuzz: no fuzzer or seed writer in $build/fuzz (configure with -DQUELVANE_BUILD_FUZZER=ON)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/artifacts"
"$seed_writer" "$work/corpus" || { echo "run-fuzz: writing the seed chunks failed" >&2; exit 1; }
echo "run-fuzz: $(find "$work/corpus" -type f | wc -l) seed chunks written"

# As in scripts/test.sh, which says why the thread-local storage is not intercepted.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# A unit that runs for a minute is a hang; a shared machine that stalls for a
# few seconds is not. Slow units are reported, not failed.
status=0
# The outer limit keeps a fuzzer that never comes back from holding up the
# whole run; it counts as a failure. The module's message thread connects to
# an X display, ":0" when none is named, and the X library ends the process
# from that thread when the server goes away; so the fuzzer gets a display of
# its own rather than whichever server another program holds at ":0".
timeout -k 10 $((seconds + 300)) bash "$repo/tests/support/display/with-own-display.sh" "$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/fuzzer.log" 2>&1 || status=$?

grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED|DONE|RELOAD)' "$work/fuzzer.log" | tail -n 12

for slow in "$work"/artifacts/slow-unit-*; do
    [ -e "$slow" ] && echo "run-fuzz: note: a unit ran slowly ($(basename "$slow"))"
done

found="$(find "$work/artifacts" -type f ! -name 'slow-unit-*' | head -n 20)"

if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    {
        echo "run-fuzz: the state fuzzer failed (exit $status); what it reported:"
        # From the first report on: the sanitizer's or libFuzzer's own words,
        # the stack and the input's summary.
        sed -n '/^==[0-9]*==\|ERROR: libFuzzer\|^StateFuzzer: \|runtime error\|ERROR: LeakSanitizer\|^SUMMARY/,$p' "$work/fuzzer.log" \
            | grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' | head -n 80
        [ -n "$(sed -n '/^==[0-9]*==\|ERROR: libFuzzer\|^StateFuzzer: /p' "$work/fuzzer.log")" ] || tail -n 40 "$work/fuzzer.log"

        for input in $found; do
            echo "== $(basename "$input")"
            od -A x -t x1z -v "$input" | head -n 40
        done
    } >&2

    exit 1
fi

echo "run-fuzz: $seconds s of fuzzing found nothing"
