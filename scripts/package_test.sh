#!/usr/bin/env bash
# The Debian package's test (./check runs it): builds the package from the
# tree in build/package/ (prefix /usr, Debian's hardening flags), checks it
# with lintian, the menu entry with desktop-file-validate, the AppStream
# file with appstreamcli and the manual page with man's own warnings, then
# unpacks it into a temporary root and runs the unpacked launcher from
# another folder: a whole show headless, and a frame dump and a capture to
# relative paths, which land in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
kelvar_install $kelvar_package_packages
jobs=${KELVAR_JOBS:-$(nproc 2>/dev/null || echo 2)}
out="$(pwd)/build/package"

# CMake takes the compiler and linker flags from the environment when it
# first configures the folder; the preprocessor's go with the compiler's.
# All of Debian's hardening, binding at load time too.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVAR_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$out" -j "$jobs"
rm -f "$out"/kelvar_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/kelvar_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Section Depends Recommends

fail() { echo "package_test: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/kelvar.desktop"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml

# The manual: no warning from man, and every option --help names in it.
manual="$root/usr/share/man/man6/kelvar.6.gz"
man_text=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>"$work/man.err")
[ ! -s "$work/man.err" ] || fail "man warns about kelvar.6: $(cat "$work/man.err")"
launcher="$root/usr/games/kelvar"
help=$("$launcher" --help) || true
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u) /SC; do
  printf '%s\n' "$man_text" | grep -q -- "$option" || fail "the manual lacks $option"
done

# The launcher from a folder of its own: the show runs from the unpacked
# data folder to its end.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
status=0
"$launcher" --headless >/dev/null 2>"$work/show.err" || status=$?
[ "$status" = 1 ] || fail "the headless show ended with status $status: $(cat "$work/show.err")"
[ ! -s "$work/show.err" ] || fail "the headless show said: $(cat "$work/show.err")"

# Relative paths are taken from where the launcher was started: the dump
# of the tunnel's first frames and a short capture land here.
status=0
"$launcher" --part tunnel --key-at 1490 --dump-frames dump >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "the dump ended with status $status"
[ "$(tail -n 1 dump/frames.tsv | cut -f 2)" = tunnel ] || fail "no dump in the folder started from"
status=0
"$launcher" --part tunnel --key-at 1490 --capture=clip.mkv --capture-size native >/dev/null 2>&1 ||
  status=$?
[ "$status" = 1 ] && [ -s clip.mkv ] || fail "no capture in the folder started from (status $status)"
# A value that is an option is refused as a forgotten value, not made a folder.
status=0
"$launcher" --dump-frames --headless >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] || fail "--dump-frames --headless was not refused (status $status)"
[ ! -e ./--headless ] && [ ! -e "$root/usr/share/kelvar/--headless" ] ||
  fail "--dump-frames --headless made a folder"
echo "package_test: all passed"
