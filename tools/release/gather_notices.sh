#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Writes the licence texts and copyright notices of Debian source packages into a folder, for a
# program that links them statically and so must carry their notices. Usage: gather_notices.sh
# FOLDER DSC... Each DSC is a source package's .dsc beside the files it lists, as apt-get source
# fetched them (tools/sysroots/private_apt.sh). FOLDER/PACKAGE/ gets Debian's copyright file of the
# package and the licence files at the top of its upstream tarball, each checked against the .dsc's
# sums; FOLDER/common-licenses/ the texts that those files point to in /usr/share/common-licenses,
# and FOLDER/README.txt says which is which. The same packages give the same folder, byte for byte.
set -euo pipefail
. "$(dirname "$0")/../../setup.sh"
say() { echo "gather_notices: $*" >&2; }

if [ $# -lt 2 ]; then
    echo "usage: $0 FOLDER DSC..." >&2
    exit 2
fi
out=$1
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints field $2 of the .dsc $1.
dsc_field() { awk -v f="$2:" '$1 == f { print $2; exit }' "$1"; }

index=$work/index
: >"$index"
for dsc in "$@"; do
    [ -f "$dsc" ] || { say "no such .dsc: $dsc"; exit 1; }
    pkg=$(dsc_field "$dsc" Source)
    version=$(dsc_field "$dsc" Version)
    [ -n "$pkg" ] && [ -n "$version" ] || { say "$dsc names no source package"; exit 1; }
    dir=$(dirname "$dsc")
    rm -rf "${out:?}/$pkg"
    mkdir -p "$out/$pkg"
    found=""
    while read -r _ name; do
        case $name in
            *.debian.tar.*)
                dsc_file_matches "$dsc" "$name" || continue
                tar -xOf "$dir/$name" debian/copyright >"$out/$pkg/debian-copyright" 2>/dev/null ||
                    { rm -f "$out/$pkg/debian-copyright"; continue; }
                found="$found debian-copyright"
                ;;
            *.orig.tar.* | *.tar.*)
                case $name in *.asc) continue ;; esac
                dsc_file_matches "$dsc" "$name" || { say "$name of $pkg is missing or does not match its .dsc"; exit 1; }
                # Upstream's own licence files at the top of its tree, whatever that is called.
                members=$(tar -tf "$dir/$name" |
                    awk -F/ 'NF == 2 && toupper($2) ~ /^(COPYING|COPYRIGHT|LICEN[CS]E)/' | LC_ALL=C sort)
                for member in $members; do
                    tar -xOf "$dir/$name" "$member" >"$out/$pkg/${member#*/}"
                    found="$found ${member#*/}"
                done
                ;;
        esac
    done < <(dsc_files "$dsc")
    [ -n "$found" ] || { say "$pkg: neither Debian's copyright file nor a licence file found"; exit 1; }
    echo "$pkg $version$found" >>"$index"
done

# The texts the copyright files name by their place on a Debian system, which a device lacks.
refs=$(cat "$out"/*/* 2>/dev/null | grep -o '/usr/share/common-licenses/[A-Za-z0-9.+_-]*' |
    sed 's|.*/||; s/\.*$//' | LC_ALL=C sort -u)
rm -rf "$out/common-licenses"
if [ -n "$refs" ]; then
    mkdir -p "$out/common-licenses"
    for name in $refs; do
        if [ -f "/usr/share/common-licenses/$name" ]; then
            cp -L "/usr/share/common-licenses/$name" "$out/common-licenses/$name"
        else
            say "warning: /usr/share/common-licenses/$name is named but not on this system"
        fi
    done
fi

{
    echo "Licences and copyright notices of the Debian source packages built into the program"
    echo
    echo "Each folder holds one package's notices: debian-copyright is Debian's copyright file"
    echo "for it (who holds what, under which licence), the other files are the licence files of"
    echo "its upstream source. common-licenses/ holds the licence texts that those files point to"
    echo "as /usr/share/common-licenses/NAME."
    echo
    LC_ALL=C sort "$index" | while read -r pkg version files; do
        echo "$pkg/ (Debian source package $pkg, version $version): $files"
        case " $files " in
            *" debian-copyright "*) ;;
            *)
                echo "    Debian's archive lists, but did not serve, the part of this source package that"
                echo "    holds Debian's copyright file and patches (the .debian.tar file its .dsc names): the"
                echo "    library was built from the upstream tarball alone, without Debian's patches, and"
                echo "    these are upstream's licence files alone."
                ;;
        esac
    done
} >"$out/README.txt"
