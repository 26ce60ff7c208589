#!/usr/bin/env bash
# Builds a sysroot of Debian's mipsel libraries for the whole game (SDL 1.2, SDL_image, libpng,
# zlib and what they need at run time) and prints its path.
# Usage: tools/mips_sysroot.sh [folder]   (default build-sysroot-mipsel/)
# The packages come from the release and mirror this machine's apt already uses, through an apt
# set-up of the folder's own (sources, lists, cache, status), and are unpacked with dpkg-deb -x:
# the system's apt and dpkg state never change. A sysroot of the same package list is reused.
set -euo pipefail
cd "$(dirname "$0")/.."

ARCH=mipsel
# The run-time closure of these is taken; libstdc++6 brings libc6 and libgcc-s1, which the
# emulator needs for the loader /lib/ld.so.1.
RUNTIME_PACKAGES="libsdl1.2debian libsdl-image1.2 libpng16-16 zlib1g libstdc++6"
# Headers, pkg-config files and link names only: their own dependencies are the desktop's
# development world (X11, ALSA, PulseAudio headers) and the game links against none of it.
DEV_PACKAGES="libsdl1.2-dev libsdl-image1.2-dev libpng-dev zlib1g-dev"

out=$(realpath -m "${1:-build-sysroot-mipsel}")
sysroot=$out/sysroot
apt_dir=$out/apt
stamp=$sysroot/.packages

say() { echo "mips_sysroot: $*" >&2; }

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$codename" ]; then
    say "this machine's Debian release is unknown (no VERSION_CODENAME in /etc/os-release)"
    exit 1
fi
wanted="$ARCH $codename runtime: $RUNTIME_PACKAGES dev: $DEV_PACKAGES"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "$sysroot"
    exit 0
fi

# Prints "URI KEYRING" of the first entry of the host's sources for the main suite of the
# release (not -updates, not -security: the security archive has no mipsel), in either format.
find_mirror() {
    local f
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

read -r mirror keyring < <(find_mirror | head -1) || true
if [ -z "${mirror:-}" ]; then
    say "no source for '$codename main' in /etc/apt/sources.list or /etc/apt/sources.list.d/"
    exit 1
fi
# A key written into the entry itself is no file to point at; the archive's own keyring is.
case ${keyring:-} in
    /*) ;;
    *) keyring=/usr/share/keyrings/debian-archive-keyring.gpg ;;
esac
say "building a $ARCH sysroot from $mirror $codename main in $sysroot"

rm -rf "$apt_dir" "$sysroot.new"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/lists/partial" \
    "$apt_dir/archives/partial" "$apt_dir/debs" "$sysroot.new"
: >"$apt_dir/status"
echo "deb [arch=$ARCH signed-by=$keyring] $mirror $codename main" >"$apt_dir/sources.list"
# Read after the host's configuration, whose proxy and archive settings still apply; its hooks
# would act on the host's own catalogues, so they are cleared.
cat >"$apt_dir/apt.conf" <<EOF
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
#clear DPkg::Pre-Invoke;
#clear DPkg::Post-Invoke;
#clear DPkg::Pre-Install-Pkgs;
Acquire::IndexTargets::deb::DEP-11::DefaultEnabled "false";
Acquire::IndexTargets::deb::Contents-deb::DefaultEnabled "false";
Acquire::Languages "none";
APT::Architecture "$ARCH";
APT::Architectures { "$ARCH"; };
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
EOF
private_apt() { apt-get -q -c "$apt_dir/apt.conf" "$@"; }

private_apt update >/dev/null
# The simulated installation on an empty system is the true closure; apt-cache depends would
# follow every alternative of the virtual packages as well.
# shellcheck disable=SC2086
closure=$(private_apt install -s --no-install-recommends $RUNTIME_PACKAGES |
    awk '$1 == "Inst" { print $2 }')
# shellcheck disable=SC2086
closure=$(printf '%s\n' $closure $DEV_PACKAGES | sort -u)
# shellcheck disable=SC2086
(cd "$apt_dir/debs" && private_apt download $closure >/dev/null)

for deb in "$apt_dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$sysroot.new"
done
# Absolute links point at this machine's own files once the tree is not /: make them relative.
find "$sysroot.new" -type l | while read -r link; do
    target=$(readlink "$link")
    case $target in
        /*) ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$sysroot.new$target")" "$link" ;;
    esac
done
# An empty cache keeps the emulated loader from reading this machine's /etc/ld.so.cache.
mkdir -p "$sysroot.new/etc"
: >"$sysroot.new/etc/ld.so.cache"
rm -rf "$sysroot.new"/usr/share/{doc,man,info,locale,lintian,bug}

echo "$closure" >"$out/package-list.txt"
echo "$wanted" >"$sysroot.new/.packages"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
# A new package list downloads afresh, so the archives and indexes are not worth keeping.
rm -rf "$apt_dir"
say "$(wc -l <"$out/package-list.txt") packages, $(du -sh "$sysroot" | cut -f1)"
echo "$sysroot"
