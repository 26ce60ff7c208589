#!/usr/bin/env bash
# Sets up, builds and starts the game from build/run/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

ensure_packages $BUILD_PACKAGES
build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "run.sh: no display found (DISPLAY is not set). Start the game from a desktop session," >&2
    echo "or under Xvfb: xvfb-run -s '-screen 0 640x480x24' ./run.sh" >&2
    exit 1
fi

cd build/run
exec ./mancala "$@"
