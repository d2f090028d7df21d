#!/usr/bin/env bash
# The browser build's test (./check runs it after the native tests): builds
# the page (./web --build-only) and the native reference, then headless
# chromium plays the show and compares it with the native run. Screenshots
# and both traces land in build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
. scripts/web_deps.sh
web_install
web_build
web_build_native kelvar_web_reference
web_node_modules
out="$web_root/build/web-test"
mkdir -p "$out"
reference=$(find "$web_native" -name kelvar_web_reference -type f -perm -u+x | head -1)
# The native program reads the show's data from its working folder.
(cd data && "$reference" "$out/native.trace") >/dev/null || [ $? = 1 ]
node "$web_root/host/web/test/run.mjs" "$web_page" "$out/native.trace" "$out" "$web_node"
