#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The version the scripts name the archives by (project_version) is the one the built game
# prints. Usage: version_in_one_place.sh SOURCE_DIR GAME
set -u
cd "$1" || exit 1
game=$2
. setup.sh
scripts=$(project_version)
printed=$("$game" --version) || { echo "$game --version failed" >&2; exit 1; }
if [ -z "$scripts" ] || [ "$printed" != "mancala $scripts" ]; then
    echo "project_version gives '$scripts', the game prints '$printed'" >&2
    exit 1
fi
echo "both give $scripts"
