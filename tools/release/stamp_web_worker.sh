#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Writes into a staged web page's service_worker.js (as web/ holds it) every other file of the
# folder with its sha256, and the name of its cache: the first 16 digits of the sum of that
# list. The worker keeps a file only when its sum is the listed one, so a new release never
# mixes with the one before; the same files give the same worker, byte for byte.
# Usage: stamp_web_worker.sh FOLDER
set -euo pipefail
folder=$1
worker=$folder/service_worker.js
sums=$(cd "$folder" && find . -type f ! -name service_worker.js -printf '%P\n' | LC_ALL=C sort |
    xargs -d '\n' sha256sum)
bundle=$(printf '%s\n' "$sums" | sha256sum | cut -c1-16)
files=$(printf '%s\n' "$sums" | awk '{ printf "%s[\"%s\", \"%s\"]", (NR > 1 ? ", " : ""), $2, $1 }')
sed -i -e "s|^const BUNDLE = '';\$|const BUNDLE = '$bundle';|" \
    -e "s|^const FILES = \[\];\$|const FILES = [$files];|" "$worker"
grep -qF "const BUNDLE = '$bundle';" "$worker" || {
    echo "stamp_web_worker: $worker names its bundle in a way this script does not know" >&2
    exit 1
}
