#!/usr/bin/env bash
# Sets up, builds and runs every test. Exits 0 only when all of them pass.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

ensure_packages $BUILD_PACKAGES $PACKAGE_PACKAGES xvfb xauth xdotool imagemagick strace libx11-dev
build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo

jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
tools/test_install.sh
tools/test_package.sh
tools/test_mips.sh
tools/test_sanitizers.sh
tools/fuzz.sh 20
