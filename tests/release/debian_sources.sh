# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the checks of the release's archives, after setup.sh.

# Prints a folder, made in folder $1, of links to every program on PATH but $2: a PATH without it.
path_without() {
    local dir=$1/path-without-$2 d f
    mkdir -p "$dir"
    IFS=: read -ra dirs <<<"$PATH"
    for d in "${dirs[@]}"; do
        for f in "$d"/*; do
            [ -x "$f" ] && [ ! -e "$dir/${f##*/}" ] && ln -s "$f" "$dir/${f##*/}"
        done
    done
    rm -f "$dir/$2"
    echo "$dir"
}

# Fails, saying why, unless folder $2 holds the Debian packages that the sysroot $1 records,
# those whose name matches the pattern $3 left out (and absent): each source package's .dsc as
# fetched and every file it lists with the sum it gives, and each binary package with the sum the
# record gives it. Only a file of a package whose record says it could not be fetched may be
# missing.
check_debian_sources() {
    local sysroot=$1 folder=$2 skip=${3:-} kind package dsc_name dsc file sum
    while read -r kind package dsc_name file sum; do
        if [ "$kind" = binary ]; then
            file_has_sum "$folder/$file" "$sum" ||
                { echo "the sources archive lacks $file as recorded" >&2; return 1; }
            continue
        fi
        dsc=$folder/$dsc_name.dsc
        # shellcheck disable=SC2254 # the pattern is the caller's
        case $package in
            $skip)
                [ ! -e "$dsc" ] ||
                    { echo "$package's source is in the sources archive" >&2; return 1; }
                continue
                ;;
        esac
        [ -f "$dsc" ] || { echo "the sources archive lacks $dsc_name.dsc" >&2; return 1; }
        cmp -s "$dsc" "$sysroot/../downloads/$dsc_name.dsc" ||
            { echo "$dsc_name.dsc is not as fetched" >&2; return 1; }
        while read -r _ file; do
            if [ ! -f "$folder/$file" ]; then
                grep -q "^$package: the original tarball alone" "$sysroot/sources.txt" ||
                    { echo "the sources archive lacks $file" >&2; return 1; }
                continue
            fi
            dsc_file_matches "$dsc" "$file" ||
                { echo "$file does not match $dsc_name.dsc" >&2; return 1; }
        done < <(dsc_files "$dsc")
    done < <(awk '$1 == "source" || $1 == "binary"' "$sysroot/sources.txt")
}

# Runs the packing command $3 (a script of the project) with the arguments after it and a folder
# of its own last, twice: into $1/one under umask 022, and from a working folder elsewhere under
# umask 077 into $1/two, as two people's checkouts would. Fails, saying why, unless each archive
# named in $2 and its .sha256 came out both times alike, the archive holds its sum, and its
# members belong to root with the modes of a release (0755 or 0644).
pack_twice_alike() {
    local work=$1 archives=$2 script=$3 archive file odd
    shift 3
    (umask 022 && "$script" "$@" "$work/one") >/dev/null || return 1
    mkdir -p "$work/elsewhere/deeper"
    (cd "$work/elsewhere/deeper" && umask 077 && "$OLDPWD/$script" "$@" "$work/two") >/dev/null ||
        return 1
    for archive in $archives; do
        for file in "$archive" "$archive.sha256"; do
            [ -f "$work/one/$file" ] || { echo "$file was not made" >&2; return 1; }
            cmp -s "$work/one/$file" "$work/two/$file" ||
                { echo "two packings gave two different $file" >&2; return 1; }
        done
        (cd "$work/one" && sha256sum --quiet -c "$archive.sha256") ||
            { echo "$archive does not match its .sha256" >&2; return 1; }
        odd=$(tar -tvf "$work/one/$archive" |
            awk '$2 != "0/0" || $1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--|lrwxrwxrwx)$/' | head -3)
        [ -z "$odd" ] || { echo "$archive has members of other owners or modes: $odd" >&2; return 1; }
    done
}

# Runs ./rebuild.sh with the arguments after $2 in the unpacked sources archive $1, with the PATH
# $2 (one without git), its standard error into $1.log; prints the file it built: the program,
# or the staged page's mancala.wasm. Fails, saying why, when it does not build one.
rebuild_in() {
    local top=$1 path=$2 built
    shift 2
    built=$(cd "$top" && PATH=$path ./rebuild.sh "$@" 2>>"$top.log" | tail -n 1) || {
        tail -n 30 "$top.log" >&2
        echo "${top##*/}: ./rebuild.sh $* failed" >&2
        return 1
    }
    [ ! -d "$built" ] || built=$built/mancala.wasm
    [ -f "$built" ] || { echo "${top##*/}: ./rebuild.sh $* printed '$built', no file" >&2; return 1; }
    echo "$built"
}
