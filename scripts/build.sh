#!/usr/bin/env bash
# Builds Quelvane.vst3 (Release) and installs it into ~/.vst3, where hosts look.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build release "Quelvane_VST3 install-vst3" "${release_options[@]}"
echo "Installed $HOME/.vst3/Quelvane.vst3"
