#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The project's source archive, as a release writes it: made in two copies of this commit at two
# paths it is the same bytes, and it holds every file of the commit under mancala-VERSION/ and
# nothing else.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
top=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "source_archive: $*" >&2
    exit 1
}

commit=$(git rev-parse HEAD)
for copy in "$work/one" "$work/two/deeper/still"; do
    git clone -q --no-checkout "$top" "$copy"
    git -C "$copy" checkout -q --detach "$commit"
    (cd "$copy" && write_source_archive "$work/$(basename "$copy").tar.gz")
done
cmp -s "$work/one.tar.gz" "$work/still.tar.gz" || fail "two copies of $commit gave two archives"

version=$(project_version)
tar -tzf "$work/one.tar.gz" | grep -v '/$' | LC_ALL=C sort >"$work/archived"
git ls-tree -r --name-only "$commit" | sed "s|^|mancala-$version/|" | LC_ALL=C sort >"$work/committed"
diff "$work/committed" "$work/archived" >&2 || fail "the archive is not the commit's files"
echo "source_archive: the same bytes from two paths, the commit's files under mancala-$version/"
