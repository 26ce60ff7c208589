# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the sysroot scripts after tools/private_apt.sh: building Debian's source packages
# in a work folder. The sourcing script sets work (the build folder), downloads (where the
# fetched files stay) and notes (what the tree's sources.txt records of a shortcut), and says
# things through its own say.

# Runs a build step with its output in the build folder, shown only when the step fails.
quietly() {
    local log=$work/step.log
    "$@" >"$log" 2>&1 && return 0
    tail -30 "$log" >&2
    say "failed: $*"
    return 1
}

# Prints "source PACKAGE VERSION" for each source package named, as the archive lists it now.
source_versions() {
    local pkg
    for pkg in "$@"; do
        echo "source $pkg $(private_apt source --print-uris -qq "$pkg" 2>/dev/null |
            awk '$2 ~ /\.dsc$/ { sub(/\.dsc$/, "", $2); print $2 }')"
    done
}

# Fetches source package $1 into the downloads (apt checks each file against the signed index)
# and unpacks it, Debian's patches applied, into $work/$1. Prints nothing.
unpack_source() {
    local pkg=$1 dsc
    dsc=$(private_apt source --print-uris -qq "$pkg" | awk '$2 ~ /\.dsc$/ { print $2 }')
    if ! (cd "$downloads" && private_apt source --download-only -qq "$pkg" >"$work/$pkg.fetch" 2>&1); then
        # The archive has been seen to list a patch tarball it no longer serves: the original
        # tarball, checked against the signed .dsc, is built as it is.
        local orig sum
        orig=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /\.orig\.tar\./ { print $3; exit }' "$downloads/$dsc")
        sum=$(awk -v f="$orig" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 == f { print $1 }' "$downloads/$dsc")
        if [ -z "$orig" ] || [ ! -f "$downloads/$orig" ] ||
            [ "$(sha256sum "$downloads/$orig" | cut -d' ' -f1)" != "$sum" ]; then
            cat "$work/$pkg.fetch" >&2
            say "the source package $pkg could not be fetched"
            return 1
        fi
        mkdir -p "$work/$pkg"
        tar -xf "$downloads/$orig" -C "$work/$pkg" --strip-components=1
        notes="$notes$pkg: the original tarball alone (Debian's patches could not be fetched)"$'\n'
        return 0
    fi
    dpkg-source -x "$downloads/$dsc" "$work/$pkg" >/dev/null 2>"$work/$pkg.unpack" || {
        cat "$work/$pkg.unpack" >&2
        return 1
    }
}
