#!/usr/bin/env bash
# Shared set-up of scripts/play and scripts/test: install missing Debian packages, build.
# Usage: source this file, then call kolvane_setup [build-dir] [extra cmake args...].
set -euo pipefail

kolvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

kolvane_install_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < "$kolvane_root/scripts/debian-packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update -qq
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Please run as root:"
        echo "  apt-get update && apt-get install -y ${missing[*]}"
        exit 1
    fi
}

kolvane_build() {
    local build_dir=$1
    shift
    if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
        cmake -S "$kolvane_root" -B "$build_dir" -G Ninja "$@" >/dev/null
    fi
    cmake --build "$build_dir" -j "$(nproc)"
}

kolvane_setup() {
    local build_dir=${1:-$kolvane_root/build}
    shift || true
    kolvane_install_packages
    kolvane_build "$build_dir" "$@"
}
