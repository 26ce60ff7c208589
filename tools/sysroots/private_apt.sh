# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the sysroot scripts: an apt set-up of a folder's own (sources, lists, cache, status)
# on the release and mirror this machine's apt already uses. The system's apt and dpkg state
# never change; apt's signed indexes and their hashes vouch for every file fetched.

private_apt_say() { echo "${PRIVATE_APT_NAME:-private_apt}: $*" >&2; }

# Prints this machine's Debian release name, or fails saying why.
private_apt_codename() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$codename" ]; then
        private_apt_say "this machine's Debian release is unknown (no VERSION_CODENAME in /etc/os-release)"
        return 1
    fi
    echo "$codename"
}

# Prints "URI KEYRING" of the first entry of the host's sources for the main suite of release
# $1 (not -updates, not -security: the security archive has no mipsel), in either format.
private_apt_find_mirror() {
    local codename=$1 f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v suite="$codename" '
            $1 == "deb" {
                keyring = ""; i = 2
                if ($2 ~ /^\[/) {
                    for (; i <= NF; i++) {
                        if ($i ~ /signed-by=/) { keyring = $i; sub(/.*signed-by=/, "", keyring); sub(/\]$/, "", keyring) }
                        if ($i ~ /\]$/) { i++; break }
                    }
                }
                if ($(i + 1) == suite) { for (j = i + 2; j <= NF; j++) if ($j == "main") { print $i, keyring; exit } }
            }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v suite="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && enabled != "no" && (" " suites " ") ~ (" " suite " ") &&
                    (" " components " ") ~ / main /) { split(uris, u, " "); print u[1], keyring; found = 1 }
                types = uris = suites = components = keyring = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); if (found) exit; next }
            /^[ \t]/ { next }
            {
                key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
                if (key == "types") types = $0
                else if (key == "uris") uris = $0
                else if (key == "suites") suites = $0
                else if (key == "components") components = $0
                else if (key == "signed-by") keyring = $0
                else if (key == "enabled") enabled = tolower($0)
            }
            END { if (!found) flush() }' "$f"
    done
}

# Writes the set-up into folder $1 for architecture $2 of release $3; with a fourth argument
# "source", the release's source packages are listed too. private_apt then runs apt-get on it.
setup_private_apt() {
    local apt_dir=$1 arch=$2 codename=$3 with=${4:-} mirror keyring
    read -r mirror keyring < <(private_apt_find_mirror "$codename" | head -1) || true
    if [ -z "${mirror:-}" ]; then
        private_apt_say "no source for '$codename main' in /etc/apt/sources.list or /etc/apt/sources.list.d/"
        return 1
    fi
    # A key written into the entry itself is no file to point at; the archive's own keyring is.
    case ${keyring:-} in
        /*) ;;
        *) keyring=/usr/share/keyrings/debian-archive-keyring.gpg ;;
    esac
    # shellcheck disable=SC2034 # for the sourcing script's messages
    PRIVATE_APT_MIRROR=$mirror
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/lists/partial" \
        "$apt_dir/archives/partial"
    : >"$apt_dir/status"
    echo "deb [arch=$arch signed-by=$keyring] $mirror $codename main" >"$apt_dir/sources.list"
    [ "$with" = source ] &&
        echo "deb-src [signed-by=$keyring] $mirror $codename main" >>"$apt_dir/sources.list"
    # Read after the host's configuration, whose proxy and archive settings still apply; its hooks
    # would act on the host's own catalogues, so they are cleared.
    cat >"$apt_dir/apt.conf" <<CONF
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
#clear DPkg::Pre-Invoke;
#clear DPkg::Post-Invoke;
#clear DPkg::Pre-Install-Pkgs;
Acquire::IndexTargets::deb::DEP-11::DefaultEnabled "false";
Acquire::IndexTargets::deb::Contents-deb::DefaultEnabled "false";
Acquire::Languages "none";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Sandbox::User "root";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::Etc::Preferences "$apt_dir/preferences";
Dir::Etc::PreferencesParts "$apt_dir/preferences.d";
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::State::extended_states "$apt_dir/extended_states";
Dir::Cache "$apt_dir";
Dir::Cache::Archives "$apt_dir/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Log "$apt_dir";
Debug::NoLocking "true";
CONF
    PRIVATE_APT_DIR=$apt_dir
}

private_apt() { apt-get -q -c "$PRIVATE_APT_DIR/apt.conf" "$@"; }

# apt-get update, but only when the lists are missing, older than a day, or were fetched for
# other sources: the archive changes about once a day, and every update asks the mirror about
# every index. Its output goes to standard output; a run that warned or failed is not counted as
# fresh, so the next call asks again.
private_apt_update() {
    local stamp=$PRIVATE_APT_DIR/lists/fetched-for log=$PRIVATE_APT_DIR/update.log
    if [ -f "$stamp" ] && cmp -s "$stamp" "$PRIVATE_APT_DIR/sources.list" &&
        [ -n "$(find "$stamp" -mmin -1440)" ]; then
        return 0
    fi
    rm -f "$stamp"
    private_apt update >"$log" 2>&1
    local status=$?
    cat "$log"
    [ "$status" -eq 0 ] && ! grep -q '^[WE]:' "$log" && cp "$PRIVATE_APT_DIR/sources.list" "$stamp"
    return "$status"
}
