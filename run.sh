#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the game from build/run/.
set -euo pipefail
cd "$(dirname "$0")"

# SDL 1.2 draws through X (XWayland on a Wayland desktop); SDL_VIDEODRIVER names another way.
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "run.sh: no display found (DISPLAY is not set). Start the game from a desktop session," >&2
    echo "or under Xvfb: xvfb-run -a -s '-screen 0 640x480x24' ./run.sh" >&2
    exit 1
fi

. setup.sh
# shellcheck disable=SC2086
ensure_packages $GAME_PACKAGES || {
    echo "run.sh: nothing was built; install the packages above, then run it again" >&2
    exit 1
}
build_game -DCMAKE_BUILD_TYPE=RelWithDebInfo

cd "$GAME_BUILD_DIR/run"
exec ./mancala "$@"
