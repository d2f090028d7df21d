# Shared by ./web and scripts/web_test.sh (sourced after scripts/setup.sh):
# what the browser build needs, and the build itself.
#   build/web-deps/    libopenmpt's source, the browser test's node modules
#   build/web-native/  the build machine's tools and the native reference
#   build/web/         the browser build
#   build/web/page/    the page, exactly what a static host needs: index.html,
#                      kelvar.html, page.js, favicon.svg, kelvar.js, .wasm, .data

web_root="$(pwd)"
web_deps="$web_root/build/web-deps"
web_native="$web_root/build/web-native"
web_out="$web_root/build/web"
web_page="$web_out/page"
# emcc runs its JavaScript optimiser on the system's node, which finds the
# modules Debian ships only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

# libopenmpt's source, the same Debian release as the native library, from
# a private sources list that names deb-src (the machine's own lists stay
# as they are). Prints the source folder.
web_openmpt_source() {
  local have
  have=$(ls -d "$web_deps"/src/libopenmpt-*/ 2>/dev/null | head -1)
  if [ -n "$have" ] && [ -f "$have/libopenmpt/libopenmpt.h" ]; then
    echo "${have%/}"
    return 0
  fi
  local suite apt_dir
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  apt_dir="$web_deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$web_deps/src"
  echo "deb-src http://deb.debian.org/debian $suite main" > "$apt_dir/sources.list"
  local opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o Dir::State::Lists="$apt_dir/lists" -o Debug::NoLocking=1)
  echo "Fetching libopenmpt's source into $web_deps/src" >&2
  apt-get "${opts[@]}" update -q >&2
  (cd "$web_deps/src" && apt-get "${opts[@]}" source -q libopenmpt >&2)
  have=$(ls -d "$web_deps"/src/libopenmpt-*/ 2>/dev/null | head -1)
  [ -n "$have" ] || { echo "web: libopenmpt's source could not be fetched" >&2; return 1; }
  echo "${have%/}"
}

web_install() {
  kelvar_install emscripten chromium dpkg-dev python3
  web_openmpt_src=$(web_openmpt_source)
}

# The build machine's half: the data embedding tool (it runs during the
# browser build) and the reference the browser test compares with.
web_build_native() {
  cmake -S "$web_root" -B "$web_native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVAR_TESTS=OFF >/dev/null
  cmake --build "$web_native" -j 4 --target kelvar_embed "$@"
}

web_build() {
  web_build_native
  local embed
  embed=$(find "$web_native" -name kelvar_embed -type f -perm -u+x | head -1)
  [ -n "$embed" ] || { echo "web: the native kelvar_embed was not built" >&2; return 1; }
  emcmake cmake -S "$web_root" -B "$web_out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKELVAR_EMBED_TOOL="$embed" -DKELVAR_OPENMPT_SOURCE="$web_openmpt_src" >/dev/null
  cmake --build "$web_out" -j 4 --target kelvar_web
}

# puppeteer-core drives the system's chromium; nothing else is downloaded.
web_node="$web_deps/node"
web_node_modules() {
  if [ ! -d "$web_node/node_modules/puppeteer-core" ] ||
     ! cmp -s "$web_root/host/web/test/package.json" "$web_node/package.json"; then
    mkdir -p "$web_node"
    cp "$web_root/host/web/test/package.json" "$web_node/"
    (cd "$web_node" && npm install --no-audit --no-fund --loglevel=error)
  fi
}
