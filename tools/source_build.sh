# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the sysroot scripts after tools/setup.sh and tools/private_apt.sh: building Debian's source packages
# into a cached tree. The sourcing script sets cache, downloads (where the fetched files stay)
# and recipe, and says things through its own say; begin_tree sets work (the build folder) and
# notes (what the tree's sources.txt records of a shortcut).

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

# The sysroot scripts keep their trees in $cache by $recipe (what builds them) and by $versions
# (of the packages built). The functions below that print a tree's path end the script there:
# that path is all it prints.

# Refreshes the lists of the apt set-up. When the archive cannot be reached, the last tree of
# this recipe serves, or the script fails.
refresh_lists_or_take_last() {
    # The index lists are kept and refreshed once a day.
    private_apt_update >"$cache/update.log" 2>&1 && ! grep -q '^[WE]:' "$cache/update.log" &&
        return 0
    local last
    last=$(cat "$cache/last-$recipe" 2>/dev/null || true)
    if [ -n "$last" ] && [ -f "$cache/$last/sources.txt" ]; then
        say "the archive could not be reached; taking the last sysroot of this recipe"
        echo "$cache/$last"
        exit 0
    fi
    cat "$cache/update.log" >&2
    say "the archive's indexes could not be fetched"
    exit 1
}

# Sets key and root for the versions listed in $versions; with the tree built already, prints it.
take_built_tree() {
    key=$( (echo "$recipe" && echo "$versions") | sha256sum | cut -c1-16)
    root=$cache/$key
    [ -f "$root/sources.txt" ] || return 0
    touch "$root/sources.txt"
    echo "$key" >"$cache/last-$recipe"
    echo "$root"
    exit 0
}

# Empties the work folder and the tree, and sets jobs.
begin_tree() {
    jobs=$(build_jobs)
    [ "$jobs" -gt 8 ] && jobs=8
    work=$cache/work-$key
    rm -rf "$work" "$root"
    mkdir -p "$work" "$root/usr/include" "$root/usr/lib"
    # A failed build leaves its build folder for a look, but no half-made tree.
    trap '[ $? -eq 0 ] || { rm -rf "$root"; say "failed; the build folder $work is left as it was"; }' EXIT
    notes=""
}

# Writes the tree's sources.txt from standard input and the notes, and prints the tree.
finish_tree() {
    { cat && printf '%s' "$notes"; } >"$root/sources.txt"
    echo "$key" >"$cache/last-$recipe"
    rm -rf "$work"
    # Trees of other recipes or versions go once nothing has asked for them in a fortnight.
    find "$cache" -mindepth 2 -maxdepth 2 -name sources.txt -mtime +14 -printf '%h\n' | xargs -r rm -rf
    say "$(du -sh "$root" | cut -f1) in $root"
    echo "$root"
}

# SDL_image for PNG alone, compiled with the compiler $1 and archived with $2, and the .pc files
# of it and of libpng as a static world wants them. Static libraries only: each .pc file names
# the whole closure, since pkg-config without --static gives no private libraries.
build_sdl_image() {
    local cc=$1 ar=$2 src version pc=$root/usr/lib/pkgconfig
    unpack_source sdl-image1.2
    (
        cd "$work/sdl-image1.2"
        mkdir -p obj
        # PNG alone, linked directly: every other loader compiles to its "not this format" stub.
        for src in IMG*.c; do
            quietly "$cc" -O2 -DLOAD_PNG -I"$root/usr/include/SDL" -I"$root/usr/include" -c "$src" \
                -o "obj/${src%.c}.o"
        done
        quietly "$ar" rcs "$root/usr/lib/libSDL_image.a" obj/*.o
        cp SDL_image.h "$root/usr/include/SDL/"
    )
    mkdir -p "$pc"
    version=$(echo "$versions" | awk '$2 == "sdl-image1.2" { print $3 }' | sed 's/^[^_]*_//; s/-.*//')
    cat >"$pc/SDL_image.pc" <<PC
prefix=/usr
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL_image
Description: image loading library for SDL (PNG only)
Version: $version
Requires: sdl libpng
Libs: -L\${libdir} -lSDL_image
Cflags: -I\${includedir}/SDL
PC
    sed -i 's/^Libs: \(.*\)$/Libs: \1 -lz -lm/' "$pc/libpng16.pc"
    rm -f "$root"/usr/lib/*.la
}
