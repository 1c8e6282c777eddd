#!/usr/bin/env bash
# Builds Kavessa (release) and starts it. Installs missing Debian packages first (as root).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh gui
cmake --preset release >/dev/null
cmake --build --preset release --target kavessa
# The program opens Rules.htm from its working directory and keeps Cards.ini beside itself.
cd build/release/bin
exec ./kavessa "$@"
