# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the sysroot scripts after setup.sh and tools/sysroots/private_apt.sh: building Debian's
# source packages into a cached tree, from today's archive or from the record of a sources
# archive (read_sysroot_options). The sourcing script sets cache, downloads (where the fetched
# files stay) and recipe, and says things through its own say; begin_tree sets work (the build
# folder) and notes (what the tree's sources.txt records of a shortcut).

# Runs a build step with its output in the build folder, shown only when the step fails.
quietly() {
    local log=$work/step.log
    "$@" >"$log" 2>&1 && return 0
    tail -30 "$log" >&2
    say "failed: $*"
    return 1
}

# Sets recorded and changed_sdl from the sysroot script's options $@, each an absolute path:
#   --recorded FOLDER  a sources archive's record and Debian files (its sources.txt and
#                      debian/), to build from instead of what the archive lists today
#   --sdl FOLDER       SDL 1.2's source tree, to build in place of Debian's
read_sysroot_options() {
    recorded="" changed_sdl=""
    while [ $# -gt 0 ]; do
        case $1:${2:-} in
            --recorded:/* | --sdl:/*)
                [ -d "$2" ] || { say "$1: no folder $2"; exit 2; }
                if [ "$1" = --sdl ]; then changed_sdl=$2; else recorded=$2; fi
                shift 2
                ;;
            *)
                echo "usage: $0 [--recorded FOLDER] [--sdl FOLDER]   (absolute paths)" >&2
                exit 2
                ;;
        esac
    done
}

# Prints this machine's Debian release, or with a record the release it names.
sysroot_codename() {
    if [ -n "$recorded" ]; then
        awk '$1 == "distribution" { print $2 }' "$recorded/sources.txt"
    else
        private_apt_codename
    fi
}

# Prints "compiler PACKAGE VERSION" for the installed packages that hold the files $@, links
# followed. With a record, fails unless they are the ones it names.
compiler_packages() {
    local file paths=() found
    for file in "$@"; do paths+=("$(readlink -f "$file")"); done
    # shellcheck disable=SC2016 # dpkg-query's own fields
    found=$(dpkg-query -S "${paths[@]}" | cut -d: -f1 | LC_ALL=C sort -u |
        xargs dpkg-query -W -f='compiler ${Package} ${Version}\n')
    if [ -n "$recorded" ] && [ "$found" != "$(awk '$1 == "compiler"' "$recorded/sources.txt")" ]; then
        say "the sources archive was built with $(awk '$1 == "compiler" { printf " %s %s", $2, $3 }' \
            "$recorded/sources.txt"); this machine has$(echo "$found" | awk '{ printf " %s %s", $2, $3 }')"
        return 1
    fi
    echo "$found"
}

# Prints the key of a tree built by the files $3... of tools/sysroots/ with the compiler packages
# $1 (compiler_packages) for the release $2: a change to any of them makes another tree.
tree_recipe() {
    local compiler=$1 codename=$2
    shift 2
    (
        cd tools/sysroots && cat "$@"
        echo "$compiler"
        echo "$codename"
    ) | sha256sum | cut -c1-16
}

# Prints the versions the tree is built from: a "source PACKAGE NAME" line (NAME is the .dsc's,
# without .dsc) for each source package $1 names and a "binary PACKAGE VERSION FILE SHA256" line
# for each binary package $2 names, as the archive lists them now, or as the record has them; and
# with a changed SDL, a "changed libsdl1.2 SUM" line, so that its tree is one of its own.
tree_versions() {
    local pkg
    if [ -n "$recorded" ]; then
        local lines names wanted=$1${2:+ $2}
        lines=$(awk '$1 == "source" || $1 == "binary"' "$recorded/sources.txt")
        names=$(echo "$lines" | awk '{ printf "%s%s", sep, $2; sep = " " }')
        if [ "$names" != "$wanted" ]; then
            say "the sources archive records $names; this script builds $wanted"
            return 1
        fi
        echo "$lines"
    else
        for pkg in $1; do
            echo "source $pkg $(private_apt source --print-uris -qq "$pkg" 2>/dev/null |
                awk '$2 ~ /\.dsc$/ { sub(/\.dsc$/, "", $2); print $2 }')"
        done
        for pkg in $2; do
            apt-cache -c "$PRIVATE_APT_DIR/apt.conf" show --no-all-versions "$pkg" |
                awk -v p="$pkg" '$1 == "Version:" { v = $2 } $1 == "Filename:" { n = split($2, f, "/"); file = f[n] }
                    $1 == "SHA256:" { s = $2 } END { print "binary", p, v, file, s }'
        done
    fi
    if [ -n "$changed_sdl" ]; then
        echo "changed libsdl1.2 $(cd "$changed_sdl" && find . -type f -print0 | LC_ALL=C sort -z |
            xargs -0 sha256sum | sha256sum | cut -c1-16)"
    fi
}

# Puts into the downloads the Debian files the tree is built from, but those of the packages
# matching the pattern $1, which the caller fetches itself: from the sources archive when there
# is a record (checked against it), otherwise through apt, which checks each file against the
# signed index. Only a part that apt could not fetch may be missing then; unpack_source says so.
take_sources() {
    local skip=$1 kind pkg name file sum
    if [ -n "$recorded" ]; then
        copy_checked_sources "$recorded/sources.txt" "$recorded/debian" "$downloads" "$skip" || {
            say "the sources archive's debian/ does not hold what its sources.txt records"
            return 1
        }
        return 0
    fi
    while read -r kind pkg name file sum; do
        # shellcheck disable=SC2254 # the pattern is the caller's
        case $pkg in $skip) continue ;; esac
        if [ "$kind" = source ]; then
            (cd "$downloads" && private_apt source --download-only -qq "$pkg=${name#*_}") \
                >"$work/$pkg.fetch" 2>&1 || true
        elif ! file_has_sum "$downloads/$file" "$sum"; then
            mkdir -p "$work/debs"
            (cd "$work/debs" && private_apt download "$pkg=$name") >"$work/$pkg.fetch" 2>&1 &&
                mv "$work/debs/"*.deb "$downloads/$file" && file_has_sum "$downloads/$file" "$sum" || {
                cat "$work/$pkg.fetch" >&2
                say "the binary package $pkg $name could not be fetched"
                return 1
            }
        fi
    done <<<"$versions"
}

# What apt said when it fetched package $1, if it was asked.
show_fetch_log() {
    [ ! -f "$work/$1.fetch" ] || cat "$work/$1.fetch" >&2
}

# Unpacks source package $1 from the downloads into $work/$1, Debian's patches applied; a
# changed SDL stands in for libsdl1.2. Prints nothing.
unpack_source() {
    local pkg=$1 name dsc orig file
    if [ "$pkg" = libsdl1.2 ] && [ -n "$changed_sdl" ]; then
        cp -a "$changed_sdl" "$work/$pkg"
        return 0
    fi
    name=$(echo "$versions" | awk -v p="$pkg" '$1 == "source" && $2 == p { print $3 }')
    dsc=$downloads/$name.dsc
    [ -f "$dsc" ] || {
        show_fetch_log "$pkg"
        say "the source package $pkg ($name) could not be fetched"
        return 1
    }
    if ! dsc_files "$dsc" | while read -r _ file; do dsc_file_matches "$dsc" "$file" || exit 1; done; then
        # The archive has been seen to list a patch tarball it no longer serves: the original
        # tarball, checked against the signed .dsc, is built as it is.
        orig=$(dsc_files "$dsc" | awk '$2 ~ /\.orig\.tar\.[a-z0-9]*$/ { print $2; exit }')
        if [ -z "$orig" ] || ! dsc_file_matches "$dsc" "$orig"; then
            show_fetch_log "$pkg"
            say "the source package $pkg ($name) could not be fetched"
            return 1
        fi
        mkdir -p "$work/$pkg"
        tar -xf "$downloads/$orig" -C "$work/$pkg" --strip-components=1
        notes="$notes$pkg: the original tarball alone (Debian's patches could not be fetched)"$'\n'
        return 0
    fi
    dpkg-source -x "$dsc" "$work/$pkg" >/dev/null 2>"$work/$pkg.unpack" || {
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
    # A changed SDL has no last tree: the one of this recipe was built with Debian's.
    if [ -z "$changed_sdl" ] && [ -n "$last" ] && [ -f "$cache/$last/sources.txt" ]; then
        say "the archive could not be reached; taking the last sysroot of this recipe"
        echo "$cache/$last"
        exit 0
    fi
    cat "$cache/update.log" >&2
    say "the archive's indexes could not be fetched"
    exit 1
}

# Sets up the cache's apt for the architecture $1 and versions, the tree's sources: those of
# $SOURCE_PACKAGES and of the binary packages $2, from today's lists or, for a sources archive,
# as it records them (its build never refreshes the lists). With that tree built already, prints
# it and ends the script there; otherwise sets key and root for it.
find_built_tree() {
    setup_private_apt "$apt_dir" "$1" "$codename" source
    [ -n "$recorded" ] || refresh_lists_or_take_last
    versions=$(tree_versions "$SOURCE_PACKAGES" "$2")
    take_built_tree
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
