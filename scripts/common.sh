# Shared by the build and test scripts: run the setup, then configure and
# build one configuration in its own folder under build/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QUELVANE_JOBS:-$(nproc)}"

bash "$repo/scripts/setup.sh" >/dev/null

# configure_and_build <folder> <targets (space separated, empty for all)> [cmake options...]
configure_and_build()
{
    local folder="$repo/build/$1" targets="$2"
    shift 2
    cmake -S "$repo" -B "$folder" -G Ninja "$@" >"$folder.configure.log" 2>&1 \
        || { mkdir -p "$(dirname "$folder")"; cat "$folder.configure.log" >&2; echo "configuring $folder failed" >&2; return 1; }
    # shellcheck disable=SC2086
    cmake --build "$folder" --parallel "$jobs" ${targets:+--target $targets}
}
