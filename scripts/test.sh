#!/usr/bin/env bash
# Runs the whole test suite: the Release build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer in a debug build (where the
# framework's assertions fail tests), a bounded fuzzing run of the state
# restore, and the concurrency tests under ThreadSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fuzz_seconds="${QUELVANE_FUZZ_SECONDS:-60}"
mkdir -p "$repo/build"

# Every stage runs even when an earlier one failed, so one run shows all
# that is wrong; the script fails at the end if any stage did. Each stage's
# output is also kept, and the end of a failed stage's output is repeated
# last, where a log that only keeps its tail still shows why.
failed_stages=()
stage_logs="$repo/build/stage-logs"
rm -rf "$stage_logs"
mkdir -p "$stage_logs"
stage_count=0
stage()
{
    local name="$1"
    shift
    stage_count=$((stage_count + 1))
    local log="$stage_logs/$stage_count.log"
    echo "== $name"
    "$@" 2>&1 | tee "$log" || failed_stages+=("$name|$log")
}

# Window tests need an X display; the suite brings its own.
run_ctest()
{
    local folder="$repo/build/$1"
    shift
    (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 "$@")
}

build_and_test()
{
    local folder="$1" ctest_args="$2"
    shift 2
    # shellcheck disable=SC2086
    configure_and_build "$folder" "" "$@" && run_ctest "$folder" $ctest_args
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$repo/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"

stage "Release build" build_and_test release "" -DCMAKE_BUILD_TYPE=Release

stage "Debug build under AddressSanitizer and UndefinedBehaviorSanitizer" \
    build_and_test sanitize "" -DCMAKE_BUILD_TYPE=Debug -DQUELVANE_SANITIZERS=address,undefined \
    -DQUELVANE_BUILD_FUZZER=ON -DQUELVANE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

if [ -x "$repo/scripts/run-fuzz.sh" ]; then
    stage "Fuzzing the state restore for $fuzz_seconds s" bash "$repo/scripts/run-fuzz.sh" "$repo/build/sanitize" "$fuzz_seconds"
fi

stage "Concurrency tests under ThreadSanitizer" \
    build_and_test tsan "-R Concurrency" -DCMAKE_BUILD_TYPE=Debug -DQUELVANE_SANITIZERS=thread \
    -DQUELVANE_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

if [ ${#failed_stages[@]} -gt 0 ]; then
    for failure in "${failed_stages[@]}"; do
        echo "== the end of what \"${failure%%|*}\" printed:" >&2
        grep -v '^\[[0-9]*/[0-9]*\] ' "${failure#*|}" | tail -n 60 >&2
    done
    for failure in "${failed_stages[@]}"; do
        echo "FAILED: ${failure%%|*}" >&2
    done
    exit 1
fi
