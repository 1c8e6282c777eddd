#!/usr/bin/env bash
# Builds and runs every test: the release build (core, tools, windows on the offscreen
# platform), the Debian package built from it (installed, started and removed again), the
# core under AddressSanitizer + UndefinedBehaviorSanitizer, the search under ThreadSanitizer,
# and the fuzz targets, each run briefly on its corpus (KAVESSA_FUZZ_SECONDS in all, 50 by
# default, shared out evenly).
# Installs missing Debian packages first (as root).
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

echo "== fuzz"
cmake --preset fuzz >/dev/null
runs="catalogue_fuzz:corpus card_edit_fuzz:corpus game_reader_fuzz:games clipboard_fuzz:games
      command_line_fuzz:command_lines window_place_fuzz:places"
targets=$(for run in $runs; do echo "${run%%:*}"; done)
# shellcheck disable=SC2086
cmake --build --preset fuzz --target $targets
count=$(echo "$targets" | wc -l)
seconds=$(( (${KAVESSA_FUZZ_SECONDS:-50} + count - 1) / count ))
# New inputs go to a scratch folder, not into the checked-in corpus; an input that fails is
# kept in build/fuzz/crashes and the fuzzer's log shown.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/crashes
for run in $runs; do
    target=${run%%:*}
    mkdir -p "$scratch/$target"
    if ! build/fuzz/bin/"$target" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix=build/fuzz/crashes/ "$scratch/$target" "fuzz/${run#*:}" \
        >"$scratch/$target.log" 2>&1; then
        tail -n 60 "$scratch/$target.log"
        echo "$target failed; its input is in build/fuzz/crashes" >&2
        exit 1
    fi
    grep -E '^Done [0-9]+ runs' "$scratch/$target.log" | sed "s/^/$target: /"
done
