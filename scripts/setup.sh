#!/usr/bin/env bash
# Shared set-up of scripts/play and scripts/test: install missing Debian packages, build, and
# (for the tests alone) fetch the second SDL 1.2 library the binary tests run on.
# Usage: source this file, then call kolvane_setup [build-dir] [extra cmake args...].
set -euo pipefail

kolvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

kolvane_as_root() {  # runs the command as root: directly, through sudo, or not at all (fails)
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        return 1
    fi
}

kolvane_install_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < "$kolvane_root/scripts/debian-packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null 2>&1; then
        echo "Please run as root:"
        echo "  apt-get update && apt-get install -y ${missing[*]}"
        exit 1
    fi
    kolvane_as_root apt-get update -qq
    kolvane_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# Debian's libsdl1.2-compat (the SDL 1.2 interface on SDL2), unpacked into BUILD_DIR/libsdl1.2-compat/
# and never installed: the game links and runs the classic library, and the binary tests run a
# second time on this one through LD_LIBRARY_PATH. An existing copy is kept. When the download
# fails (no network, stale package lists that cannot be refreshed) it says so and returns 1.
kolvane_fetch_compat_sdl() {  # kolvane_fetch_compat_sdl BUILD_DIR
    local root=$1/libsdl1.2-compat
    [[ -n $(find "$root" -name 'libSDL-1.2.so.0' 2>/dev/null) ]] && return 0
    local download
    download=$(mktemp -d)
    if ! kolvane_download_compat_sdl "$download"; then
        rm -rf "$download"
        echo "Could not download libsdl1.2-compat: the binary tests cannot run on it" >&2
        return 1
    fi
    rm -rf "$root"
    dpkg-deb -x "$download"/libsdl1.2-compat_*.deb "$root"
    rm -rf "$download"
    echo "Unpacked $(find "$root" -name 'libSDL-1.2.so.*.*')"
}
# The package file into DIR; a first failure may come from package lists that are missing or
# name a version the mirror no longer has, so the lists are refreshed (as root) and it tries again.
kolvane_download_compat_sdl() {  # kolvane_download_compat_sdl DIR
    local download=(apt-get download -q -o Acquire::Retries=1 -o Acquire::http::Timeout=30)
    # Root downloads as itself: apt's own download user may not write into the scratch folder.
    [[ $(id -u) -eq 0 ]] && download+=(-o APT::Sandbox::User=root)
    download+=(libsdl1.2-compat)
    (cd "$1" && "${download[@]}") && return 0
    kolvane_as_root apt-get update -qq && (cd "$1" && "${download[@]}")
}

kolvane_build() {
    local build_dir=$1
    shift
    if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
        cmake -S "$kolvane_root" -B "$build_dir" -G Ninja "$@" >/dev/null
    fi
    cmake --build "$build_dir" -j "$(nproc)"
}

# The browser build: the media from the desktop build in NATIVE_DIR (its media targets built
# there, configured if it is not), the game built with Debian's Emscripten into build-web/, the
# site into build-web/site/. Emscripten's tools are node scripts needing Debian's node modules.
kolvane_build_site() {  # kolvane_build_site NATIVE_DIR
    local native=$1 web=$kolvane_root/build-web
    export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
    if [[ ! -f "$native/CMakeCache.txt" ]]; then
        cmake -S "$kolvane_root" -B "$native" -G Ninja >/dev/null
    fi
    cmake --build "$native" -j "$(nproc)" --target game_media game_data game_catalogues
    if [[ ! -f "$web/CMakeCache.txt" ]]; then
        emcmake cmake -S "$kolvane_root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DKOLVANE_WEB_MEDIA="$native/game" -DKOLVANE_WEB_ICON="$native/media-out/pictures/icon-64.png" >/dev/null
    fi
    cmake --build "$web" -j "$(nproc)"
}

# npm's playwright-core, as the lock file pins it, in build-web/node/ (npm ci; it downloads no
# browser: the tests drive Debian's chromium). npm comes with Debian's package where the node
# in use has none of its own.
kolvane_install_web_driver() {
    local node_dir=$kolvane_root/build-web/node
    command -v npm >/dev/null 2>&1 || kolvane_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm
    if ! cmp -s "$kolvane_root/tests/web/package-lock.json" "$node_dir/package-lock.json" ||
        [[ ! -d "$node_dir/node_modules/playwright-core" ]]; then
        mkdir -p "$node_dir"
        cp "$kolvane_root/tests/web/package.json" "$kolvane_root/tests/web/package-lock.json" "$node_dir/"
        (cd "$node_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

kolvane_setup() {
    local build_dir=${1:-$kolvane_root/build}
    shift || true
    kolvane_install_packages
    kolvane_build "$build_dir" "$@"
}
