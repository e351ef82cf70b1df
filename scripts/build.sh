#!/usr/bin/env bash
# Builds Quelvane.vst3 (Release) and installs it into ~/.vst3, where hosts look.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mkdir -p "$repo/build"
configure_and_build release "Quelvane_VST3 install-vst3" -DCMAKE_BUILD_TYPE=Release \
    -DQUELVANE_BUILD_TESTS=OFF -DQUELVANE_BUILD_BENCHMARKS=OFF
echo "Installed $HOME/.vst3/Quelvane.vst3"
