#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are absent.
# Usage: scripts/deps.sh [gui] [package] [x11]
#   gui: Qt, its translation tools, its own translations and fonts; package: what building and checking the Debian
#   package needs; x11: Xvfb and screenshot tools
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format libgtest-dev libgmock-dev
      libbenchmark-dev libsimpleini-dev nlohmann-json3-dev)
for want in "$@"; do
    case "$want" in
    gui) pkgs+=(qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev
                fonts-dejavu-core fonts-liberation2 xdg-utils) ;;
    package) pkgs+=(dpkg-dev file desktop-file-utils appstream) ;;
    x11) pkgs+=(xvfb xauth imagemagick xdotool xdg-utils) ;;
    esac
done
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "run as root to install the missing packages" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
