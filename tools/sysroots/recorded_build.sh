# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the release scripts' --rebuild, after setup.sh and tools/sysroots/private_apt.sh: what
# the build of a sources archive takes beyond the archive, at the versions its sources.txt
# records. The sourcing script says things through its own say.

# Prints "package NAME VERSION" for each compiler package that the sources archive in folder $1
# records, and "source NAME VERSION" for each source package it records but leaves out.
recorded_pieces() {
    awk '$1 == "compiler" { print "package", $2, $3 }' "$1/sources.txt"
    awk '$1 == "source" { print $2, $3 }' "$1/sources.txt" | while read -r name dsc; do
        [ -f "$1/debian/$dsc.dsc" ] || echo "source $name ${dsc#*_}"
    done
}

# Names what the build of the sources archive in folder $1 takes beyond it, at the versions it
# records, and gets the compiler packages that are not installed at those versions: as root with
# apt-get, otherwise it prints the command and stops. When Debian no longer serves a version
# that is still to get, it stops with one line before anything is built.
get_recorded_pieces() {
    local folder=$1 kind name version state missing="" wanted="" codename apt_dir
    say "besides the sources in this archive, the build takes, at the versions it was built with:"
    while read -r kind name version; do
        if [ "$kind" = source ]; then
            say "  Debian's source package $name $version, left out of the archive on purpose;" \
                "apt fetches it"
            wanted="$wanted source:$name=$version"
            continue
        fi
        # shellcheck disable=SC2016 # dpkg-query's own fields
        state=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$name" 2>/dev/null || true)
        if [ "$state" = "installed $version" ]; then
            say "  Debian's package $name $version, installed"
        else
            say "  Debian's package $name $version, to install"
            missing="$missing $name=$version"
            wanted="$wanted package:$name=$version"
        fi
    done < <(recorded_pieces "$folder")
    [ -n "$wanted" ] || return 0

    # Whether Debian still serves them, asked of an apt set-up of the cache's own, so that a user
    # without root gets the answer too.
    codename=$(awk '$1 == "distribution" { print $2 }' "$folder/sources.txt")
    apt_dir=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/pinned/apt
    mkdir -p "$apt_dir"
    # Checkouts side by side share the set-up; the lock goes once it has answered.
    exec 8>"$apt_dir/../lock"
    flock 8
    setup_private_apt "$apt_dir" "$(dpkg --print-architecture)" "$codename" source || exit 1
    private_apt_update >"$apt_dir/../update.log" 2>&1 || {
        say "Debian's archive ($PRIVATE_APT_MIRROR) could not be asked for$wanted:" \
            "$(grep -m1 '^[WE]:' "$apt_dir/../update.log" || echo "no answer")"
        exit 1
    }
    local piece
    for piece in $wanted; do
        kind=${piece%%:*} name=${piece#*:} version=${name#*=} name=${name%%=*}
        if [ "$kind" = source ]; then
            private_apt source --print-uris -qq "$name=$version" >/dev/null 2>&1 && continue
        else
            # apt-cache show takes a version it does not know without a word; madison lists them.
            apt-cache -c "$apt_dir/apt.conf" madison "$name" 2>/dev/null |
                awk -F'|' -v v="$version" '{ gsub(/ /, "", $2) } $2 == v && $3 ~ / Packages$/ { found = 1 }
                    END { exit !found }' &&
                continue
        fi
        say "Debian no longer serves $name $version, which this archive was built with;" \
            "it cannot be built again here as it was"
        exit 1
    done
    exec 8>&-

    [ -n "$missing" ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        local sudo=""
        command -v sudo >/dev/null && sudo="sudo "
        say "install them first, then run this again:"
        echo "  ${sudo}apt-get update && ${sudo}apt-get install -y --no-install-recommends$missing" >&2
        exit 1
    fi
    say "installing$missing"
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            --allow-downgrades $missing >&2 || {
        say "apt-get could not install$missing"
        exit 1
    }
}
