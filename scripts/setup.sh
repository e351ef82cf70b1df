#!/usr/bin/env bash
# Installs the Debian packages the build and tests need and brings JUCE 8
# from Debian's source package into a cache folder outside the clone.
# Idempotent: a second run finds everything in place and does nothing.
#
#   scripts/setup.sh          installs and prepares what is missing
#   scripts/setup.sh --tree   only prints the path of the framework tree that
#                             the current patches call for (the build asks this)
set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
cache="${QUELVANE_CACHE:-$HOME/.cache/quelvane}"

juce_version="8.0.6+ds-2"
orig_tarball="juce_8.0.6+ds.orig.tar.xz"
orig_sha256="4126ec8066866a1ccbc9cdd2beac712fd51e55ac7f24d8fdc45077b187a358ef"
debian_tarball="juce_$juce_version.debian.tar.xz"
debian_sha256="98f781365d85d35639b5c47416b769c3d68ad9858c8559fc6c80bb95710976a1"

packages=(
    # build
    build-essential cmake ninja-build ccache pkg-config dpkg-dev clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    # what the framework links on Linux (Debian's patches use the system codecs)
    libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxrender-dev
    libjpeg62-turbo-dev libpng-dev zlib1g-dev libflac-dev libogg-dev libvorbis-dev
    # window tests (xvfb-run needs xauth; xdotool moves the real pointer), the
    # screenshots (imagemagick), the artwork and its tests, the editor benchmark (djpeg)
    xvfb xauth xdotool imagemagick libjpeg-turbo-progs python3-numpy python3-pil fonts-dejavu-core
)

fail() { echo "setup: $*" >&2; exit 1; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages()
{
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -qq || fail "apt-get update failed"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || fail "installing Debian packages failed: ${missing[*]}"
}

# The mirror of the first enabled bookworm "deb" entry in the machine's apt
# sources, one-line and deb822 files alike, so that whatever mirror or proxy
# the machine is set up with serves the framework's source too.
write_private_sources()
{
    local apt="$1" sourcelist sourceparts
    eval "$(apt-config shell sourcelist Dir::Etc::sourcelist/f sourceparts Dir::Etc::sourceparts/d)"

    local files=()
    [ -f "$sourcelist" ] && files+=("$sourcelist")
    shopt -s nullglob
    files+=("$sourceparts"*.list "$sourceparts"*.sources)
    shopt -u nullglob

    local uri="" keyring=""
    [ ${#files[@]} -gt 0 ] && read -r uri keyring < <(awk -v keyfile="$apt/embedded-keyring.asc" \
        -f "$here/find-debian-mirror.awk" "${files[@]}")
    [ -n "$uri" ] || fail "no enabled Debian bookworm 'deb' source in ${sourcelist} or ${sourceparts}: add one for a Debian mirror, then run this again"

    local options=""
    [ "$keyring" != "-" ] && options="[signed-by=$keyring] "
    echo "deb-src ${options}$uri trixie main" > "$apt/sources.list"
}

patch_digest()
{
    local patches=("$repo"/scripts/juce-patches/*.patch)
    [ -e "${patches[0]}" ] || patches=()
    cat /dev/null "${patches[@]}" | sha256sum | cut -c1-12
}

# The pristine tree: Debian's source package with Debian's own patches applied.
fetch_juce()
{
    [ -f "$pristine/.quelvane-ready" ] && return 0

    local work="$cache/download"
    local apt="$cache/apt"
    rm -rf "$work" "$pristine.partial"
    mkdir -p "$work" "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"

    # A private apt configuration: one deb-src line for trixie from the mirror
    # (and with the keyring) that this machine's own bookworm sources use, its
    # own lists and cache, so the system's sources are never touched.
    # APT::Sandbox::User: apt run as root hands its downloads to the
    # unprivileged user "_apt", which cannot write into this cache under
    # root's home folder; the downloads stay with the user who runs this
    # script, into folders that user owns.
    write_private_sources "$apt"
    local aptopts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Get::List-Cleanup=0"
                   -o "APT::Sandbox::User=root")

    echo "setup: fetching juce $juce_version source"
    apt-get "${aptopts[@]}" update -qq >/dev/null 2>"$work/apt.log" \
        || fail "apt-get update of the trixie source list failed (see $work/apt.log)"
    (cd "$work" && apt-get "${aptopts[@]}" source --download-only -qq "juce=$juce_version" >/dev/null 2>>"$work/apt.log") \
        || fail "downloading the juce $juce_version source package failed (see $work/apt.log)"

    echo "$orig_sha256  $work/$orig_tarball" | sha256sum --check --status \
        || { rm -rf "$work"; fail "checksum mismatch for $orig_tarball"; }
    echo "$debian_sha256  $work/$debian_tarball" | sha256sum --check --status \
        || { rm -rf "$work"; fail "checksum mismatch for $debian_tarball"; }

    # The .dsc is signed by the uploader, whose key is not on this machine; the
    # tarballs it names were checked above against pinned hashes instead.
    (cd "$work" && dpkg-source --no-check -x "juce_$juce_version.dsc" "$pristine.partial" >/dev/null 2>>"$work/apt.log") \
        || { rm -rf "$pristine.partial"; fail "unpacking the juce source package failed (see $work/apt.log)"; }

    touch "$pristine.partial/.quelvane-ready"
    mv "$pristine.partial" "$pristine"
    # dpkg-source leaves a link to the orig tarball beside the tree it unpacked.
    rm -rf "$work" "$cache/$orig_tarball"
}

# The tree the build uses: the pristine one plus our own framework patches,
# kept under the patches' digest so that changing them never disturbs a build
# that is using another set.
patch_juce()
{
    [ -f "$juce_tree/.quelvane-ready" ] && return 0
    rm -rf "$juce_tree.partial"
    cp -a "$pristine" "$juce_tree.partial"
    rm -f "$juce_tree.partial/.quelvane-ready"
    for p in "$repo"/scripts/juce-patches/*.patch; do
        [ -e "$p" ] || continue
        patch -d "$juce_tree.partial" -p1 --quiet --forward --no-backup-if-mismatch < "$p" >/dev/null \
            || { rm -rf "$juce_tree.partial"; fail "applying $(basename "$p") to the framework failed"; }
    done
    touch "$juce_tree.partial/.quelvane-ready"
    mv "$juce_tree.partial" "$juce_tree"
}

pristine="$cache/juce-$juce_version"
juce_tree="$cache/juce-$juce_version-$(patch_digest)"

if [ "${1:-}" = "--tree" ]; then
    echo "$juce_tree"
    exit 0
fi

install_packages
mkdir -p "$cache"
fetch_juce
patch_juce
