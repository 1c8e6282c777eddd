#!/usr/bin/env bash
# Builds and runs every test: the release build (core, tools, windows on the offscreen
# platform), the Debian package built from it (installed, started and removed again), the
# core under AddressSanitizer + UndefinedBehaviorSanitizer, and the search under
# ThreadSanitizer. Installs missing Debian packages first (as root).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh gui package
export QT_QPA_PLATFORM=offscreen
for preset in release asan tsan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" --timeout 600
    if [ "$preset" = release ]; then
        echo "== package"
        scripts/package_test.sh build/release
    fi
done
