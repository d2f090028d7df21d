# Shared by ./play and ./check: installs what the build needs from Debian's
# packages when it is missing, as root or through sudo.

# What building and playing the show needs (the player preset).
kelvar_player_packages="cmake ninja-build g++ pkg-config libsdl2-dev libopenmpt-dev libpng-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libx11-dev"
# What the tests and benchmarks add (./check): GoogleTest, Google Benchmark,
# libxmp as a second reader of the music, Xvfb for the window's tests and
# Python for the page server's test.
kelvar_test_packages="libgtest-dev libbenchmark-dev libxmp-dev xvfb python3"
# What building and checking the Debian package adds (scripts/package_test.sh):
# dpkg-shlibdeps and dpkg-buildflags, lintian, the menu entry's and the
# AppStream file's validators, and man for the manual page's warnings.
kelvar_package_packages="dpkg-dev lintian desktop-file-utils appstream man-db"

# kelvar_install [package...]: the player's packages and the ones named.
kelvar_install() {
  local missing=""
  for p in $kelvar_player_packages "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "These packages are missing and I am not root and have no sudo:$missing" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -q $missing || { $sudo apt-get update -q && $sudo apt-get install -y -q $missing; }
}

kelvar_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"
}
