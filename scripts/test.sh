#!/usr/bin/env bash
# Runs the whole test suite: the Release build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer in a debug build (where the
# framework's assertions fail tests), a bounded fuzzing run of the state
# restore, the concurrency tests under ThreadSanitizer, and the sources' format.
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

# Tests run in parallel. Window tests bring an X server each (see
# tests/CMakeLists.txt); the rest share one, as the module's message thread
# connects to the display when it finds one. The server must not reset when
# its last client leaves: a reset refuses or drops the connections that
# arrive while it runs, and a test whose connection is dropped can die of
# SIGPIPE on its next write. A run that finds no tests is a failure.
run_ctest()
{
    local folder="$repo/build/$1"
    shift
    command -v xvfb-run >/dev/null || { echo "test: xvfb-run is missing (Debian package xvfb), so the suite cannot run" >&2; return 1; }
    (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --output-on-failure --no-tests=error --timeout 600 --parallel "$jobs" "$@")
}

# intercept_tls_get_addr=0: the leak checker of clang 14 takes a thread's
# block of the module's thread-local storage for one with glibc 2.19's header
# whenever the block starts 16 bytes into a page, reads a range from the bytes
# in front of it, and crashes at exit; where the block lands depends on what
# was allocated before the module's first use of it, so any change could make
# any test that loads the module die after passing. Without the interception
# the leak checker does not look for pointers in such blocks; leaks are still
# found and reported, and the suite's processes show none.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$repo/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"

release_suite() { configure_and_build release "" "${release_options[@]}" && run_ctest release; }

# Benchmarks stay out of the sanitizer builds; the fuzzer is built here and run
# in its own stage.
sanitize_suite() { configure_and_build sanitize "" "${sanitize_options[@]}" && run_ctest sanitize; }

# Only the concurrency tests run under ThreadSanitizer, so only they and the
# module they load are built.
tsan_suite()
{
    configure_and_build tsan "Quelvane_VST3 StateConcurrencyTests ParameterTreeTests" "${tsan_options[@]}" \
        && run_ctest tsan --tests-regex Concurrency
}

# Debian's clang-format, as setup.sh installs it, so the verdict does not
# depend on whichever version a contributor has.
format_check()
{
    command -v clang-format >/dev/null || { echo "test: clang-format is missing (Debian package clang-format)" >&2; return 1; }
    local files
    mapfile -t files < <(git -C "$repo" ls-files '*.cpp' '*.h')
    [ ${#files[@]} -gt 0 ] || { echo "test: no C++ sources found to check" >&2; return 1; }
    (cd "$repo" && clang-format --dry-run --Werror "${files[@]}") \
        && echo "${#files[@]} C++ files follow .clang-format"
}

stage "Release build and suite" release_suite
stage "Debug build and suite under AddressSanitizer and UndefinedBehaviorSanitizer" sanitize_suite
stage "Fuzzing the state restore for $fuzz_seconds s" bash "$repo/scripts/run-fuzz.sh" "$repo/build/sanitize" "$fuzz_seconds"
stage "Concurrency tests under ThreadSanitizer" tsan_suite
stage "C++ sources follow .clang-format" format_check

# The tests of every ctest run, added up, on the last line.
summary()
{
    cat "$stage_logs"/*.log | sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\1 \2/p' \
        | awk '{ failed += $1; passed += $2 - $1 } END { printf "tests: %d passed, %d failed\n", passed, failed }'
}

if [ ${#failed_stages[@]} -gt 0 ]; then
    for failure in "${failed_stages[@]}"; do
        echo "== the end of what \"${failure%%|*}\" printed:" >&2
        grep -v '^\[[0-9]*/[0-9]*\] ' "${failure#*|}" | tail -n 60 >&2
    done
    for failure in "${failed_stages[@]}"; do
        echo "FAILED: ${failure%%|*}" >&2
    done
    summary
    exit 1
fi

summary
