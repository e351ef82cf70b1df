# Shared by the scripts that build: run the setup, then configure and build
# one configuration in its own folder under build/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QUELVANE_JOBS:-$(nproc)}"

bash "$repo/scripts/setup.sh"

# Every configuration names every option it depends on, so that whichever
# script configured a folder before, and with whatever options, each script
# builds exactly what it says. The build and the test commands share release.
release_options=(-DCMAKE_BUILD_TYPE=Release -DQUELVANE_SANITIZERS=
                 -DQUELVANE_BUILD_TESTS=ON -DQUELVANE_BUILD_BENCHMARKS=ON -DQUELVANE_BUILD_FUZZER=OFF)
sanitize_options=(-DCMAKE_BUILD_TYPE=Debug -DQUELVANE_SANITIZERS=address,undefined
                  -DQUELVANE_BUILD_TESTS=ON -DQUELVANE_BUILD_BENCHMARKS=OFF -DQUELVANE_BUILD_FUZZER=ON
                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
tsan_options=(-DCMAKE_BUILD_TYPE=Debug -DQUELVANE_SANITIZERS=thread
              -DQUELVANE_BUILD_TESTS=ON -DQUELVANE_BUILD_BENCHMARKS=OFF -DQUELVANE_BUILD_FUZZER=OFF
              -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# configure_and_build <folder> <targets (space separated, empty for all)> [cmake options...]
configure_and_build()
{
    local folder="$repo/build/$1" targets="$2"
    shift 2
    mkdir -p "$repo/build"
    cmake -S "$repo" -B "$folder" -G Ninja "$@" >"$folder.configure.log" 2>&1 \
        || { cat "$folder.configure.log" >&2; echo "configuring $folder failed" >&2; return 1; }
    # shellcheck disable=SC2086
    cmake --build "$folder" --parallel "$jobs" ${targets:+--target $targets}
}
