#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it with apt-get as a
# user would, checks the installed files, the desktop entry, the AppStream metainfo and that
# the program starts (offscreen) in both languages, then removes it and checks that nothing
# is left behind. Run as root on Debian 12 (CI does, from test.sh).
# Usage: scripts/package_test.sh [build folder]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ "$(id -u)" -ne 0 ]; then
    echo "package_test: run as root (installs and removes the package)" >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' kavessa 2>/dev/null | grep -q 'install ok installed'; then
    echo "package_test: a kavessa package is already installed; remove it first" >&2
    exit 1
fi

fail() {
    echo "package_test: FAILED: $*" >&2
    exit 1
}

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kavessa >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== package: build"
cmake --build "$build" >/dev/null
rm -f "$build"/kavessa_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/kavessa_*.deb)
deb=$(realpath "$deb")
echo "$(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done

echo "== package: install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install"; }
installed=1
dpkg-query -L kavessa >"$work/files"

app_id=org.kavessa.Kavessa
for file in /usr/bin/kavessa /usr/bin/kavessa-solve \
    /usr/share/kavessa/Cards.ini /usr/share/kavessa/Rules.htm /usr/share/kavessa/Rules.en.htm \
    /usr/share/kavessa/translations/kavessa_en.qm \
    /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/mime/packages/$app_id.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/icons/hicolor/256x256/apps/$app_id.png; do
    [ -f "$file" ] || fail "missing $file"
done
# Every program built in src/tools is installed with it.
for tool in "$build"/src/tools/CMakeFiles/*.dir; do
    name=$(basename "$tool" .dir)
    [ -x "$build/bin/$name" ] || continue
    [ -x "/usr/bin/$name" ] || fail "tool $name is not installed"
done
# Nothing lands beside the executables or outside the GNU folders.
if grep -v -E '^/usr/(bin|share)(/|$)|^/\.$|^/usr$' "$work/files"; then
    fail "files outside /usr/bin and /usr/share"
fi
if grep -E '^/usr/bin/.*\.(ini|htm|qm)$' "$work/files"; then
    fail "data files in /usr/bin"
fi
file /usr/share/icons/hicolor/256x256/apps/$app_id.png | grep -q '256 x 256' ||
    fail "the PNG icon is not 256 x 256"
desktop-file-validate /usr/share/applications/$app_id.desktop || fail "desktop-file-validate"
grep -q '^MimeType=application/x-kavessa-game;' /usr/share/applications/$app_id.desktop ||
    fail "the desktop entry does not take saved games"
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml >"$work/as.log" ||
    { cat "$work/as.log"; fail "appstreamcli validate"; }

echo "== package: start the installed program"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for lang in "LANG=C.UTF-8" "LANG=en_GB.UTF-8" "LANG=ru_RU.UTF-8" "LANG=C.UTF-8 --lang ru"; do
    read -r env option <<<"$lang"
    # shellcheck disable=SC2086 # the option is one word or none
    (cd "$work" && env "$env" QT_QPA_PLATFORM=offscreen timeout 60 kavessa --quit-after-start $option \
        >"$work/out.log" 2>&1) || { cat "$work/out.log"; fail "kavessa did not start and quit ($lang)"; }
    if grep -q "kavessa:" "$work/out.log"; then
        cat "$work/out.log"
        fail "kavessa complained at start ($lang)"
    fi
done
# The language of the installed program's own messages follows the locale.
(env LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen kavessa --help || true) | grep -q "Show this help" ||
    fail "kavessa --help is not English under an English locale"
(env LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen kavessa --help || true) |
    grep -q "Показать эту справку" || fail "kavessa --help is not Russian under a Russian locale"
env QT_QPA_PLATFORM=offscreen kavessa --version | grep -q "^Kavessa [0-9]" || fail "kavessa --version"
kavessa-solve --help 2>&1 | grep -q "usage: kavessa-solve" || fail "kavessa-solve --help"
# Starting writes nothing into the user's data folder: only the card editor does.
[ ! -e "$XDG_DATA_HOME/Kavessa" ] || fail "the program wrote to the user's data folder at start"

echo "== package: remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kavessa >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
while read -r path; do
    # Folders shared with other packages stay; every file and our own folder go.
    if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == /usr/share/kavessa* ]]; }; then
        fail "$path is left after removal"
    fi
done <"$work/files"
echo "package_test: passed"
