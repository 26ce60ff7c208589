# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced from the top of the tree by run.sh, test.sh and the scripts of tests/, tools/release/,
# tools/sysroots/ and bench/: the Debian packages each needs and their install (with root rights by
# apt-get; otherwise it prints the exact command and stops), the build folders, the project's
# version, and what the release's and the sysroots' scripts share.

# What building and playing the game needs; the test suites and the benchmarks add the rest.
GAME_PACKAGES="cmake g++ make pkg-config libsdl1.2-dev libsdl-image1.2-dev libpng-dev zlib1g-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev libx11-dev"
BUILD_PACKAGES="$GAME_PACKAGES $TEST_PACKAGES"
# A private X server and what the suites drive and read it with; git for the checks that clone.
DISPLAY_PACKAGES="xvfb xauth xdotool imagemagick"
SUITE_PACKAGES="$BUILD_PACKAGES $DISPLAY_PACKAGES strace clang-format git desktop-file-utils appstream man-db"
# Building, checking and validating the Debian package and its desktop files, then installing it
# and running its autopkgtest.
PACKAGE_PACKAGES="build-essential debhelper dpkg-dev lintian man-db desktop-file-utils appstream"
PACKAGE_TEST_PACKAGES="$BUILD_PACKAGES $PACKAGE_PACKAGES autopkgtest"
# Checking that every file states its licence and copyright.
LICENCE_PACKAGES="reuse git"
# Unpacking Debian's source packages of the sysroots, and reading their licences in them.
UNPACK_PACKAGES="dpkg-dev xz-utils bzip2"
# The handheld's check build: Debian's cross compiler and the sources of its sysroot.
DEVICE_PACKAGES="cmake make pkg-config gcc-mipsel-linux-gnu g++-mipsel-linux-gnu $UNPACK_PACKAGES file"
DEVICE_BINARY_PACKAGES="$DEVICE_PACKAGES qemu-user binutils-mipsel-linux-gnu"
BOARD_PACKAGES="$BUILD_PACKAGES $DEVICE_PACKAGES $DISPLAY_PACKAGES qemu-system-mips cpio"
# The whole game on Debian's mipsel libraries, its suites under user-mode emulation.
MIPS_PACKAGES="cmake make pkg-config qemu-user libgtest-dev g++-mipsel-linux-gnu"
FUZZ_PACKAGES="$BUILD_PACKAGES clang libclang-rt-14-dev"
SDL12_COMPAT_PACKAGES="$SUITE_PACKAGES dpkg-dev"

# Building the web page; playing it in a browser adds Debian's chromium and node for the driver of
# the browser.
WEB_PACKAGES="emscripten gzip cmake make pkg-config $UNPACK_PACKAGES"
BROWSER_PACKAGES="chromium nodejs"
# Some builds of nodejs bring npm along and conflict with Debian's own npm package: that one is
# wanted only where no npm is found.
if ! command -v npm >/dev/null 2>&1; then
    BROWSER_PACKAGES="$BROWSER_PACKAGES npm"
fi
WEB_CHECK_PACKAGES="$BUILD_PACKAGES $WEB_PACKAGES $BROWSER_PACKAGES $DISPLAY_PACKAGES git"
# Both sources archives rebuilt from themselves alone, and relinked against a changed SDL.
REBUILD_PACKAGES="$DEVICE_PACKAGES $WEB_PACKAGES binutils-mipsel-linux-gnu git"
# Every tool a release runs, itself or through the scripts it calls.
RELEASE_PACKAGES="git cmake make g++ pkgconf dpkg-dev debhelper xz-utils file $DEVICE_PACKAGES \
$WEB_PACKAGES"

# run.sh and test.sh build with opposite options, each in a folder of its own, so that going
# from one to the other never configures a folder afresh.
GAME_BUILD_DIR=build
TEST_BUILD_DIR=build-test

missing_packages() {
    local pkg missing=""
    for pkg in "$@"; do
        case " $missing " in *" $pkg "*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
    echo "${missing# }"
}

# Prints the one line that installs packages "$@" on a fresh machine, whose lists may be missing
# or stale: with sudo where there is one.
install_line() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || ! command -v sudo >/dev/null 2>&1 || sudo="sudo "
    echo "${sudo}apt-get update && ${sudo}apt-get install -y $*"
}

# Installs the packages named that are missing. With root rights it runs apt-get; otherwise it
# prints the line to install them with and fails, having started nothing.
ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        # A fresh machine has no package lists, and a stale one cannot find anything.
        apt-get update -qq || return 1
        # Other checkouts on the machine may be installing at the same time.
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 $missing ||
            return 1
    else
        echo "These Debian packages are missing: $missing" >&2
        if command -v sudo >/dev/null 2>&1; then
            echo "Install them with:" >&2
        else
            echo "Install them as root with:" >&2
        fi
        # shellcheck disable=SC2086
        echo "  $(install_line $missing)" >&2
        return 1
    fi
}

# Configures and builds everything, tests and benchmarks too, in build-test/ with the given extra
# cmake arguments.
build_project() {
    cmake -S . -B "$TEST_BUILD_DIR" -DMANCALA_TESTS=ON -DMANCALA_BENCH=ON "$@" || return 1
    cmake --build "$TEST_BUILD_DIR" -j "$(build_jobs)" || return 1
}

# Configures build/ for the game alone and builds the game and its runnable folder build/run/.
build_game() {
    cmake -S . -B "$GAME_BUILD_DIR" -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF "$@" || return 1
    cmake --build "$GAME_BUILD_DIR" -j "$(build_jobs)" --target mancala || return 1
}

# The project's version, as CMake and --version give it: the upstream part of the newest entry
# of debian/changelog, the one place it is written.
project_version() {
    sed -n '1s/^[a-z0-9.+-]* (\([0-9]*:\)\{0,1\}\([0-9][0-9.]*\).*/\2/p' debian/changelog
}

# The time a release's files carry: the commit's, unless SOURCE_DATE_EPOCH says otherwise.
source_date_epoch() {
    echo "${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}"
}

# Writes the project's source at the commit checked out, as a gzipped tar, to file $1.
write_source_archive() {
    local version
    version=$(project_version)
    git archive --format=tar --prefix="mancala-$version/" HEAD | gzip -9n >"$1"
}

# Writes folder $2 of folder $1 to standard output as a tar that is the same bytes wherever,
# whenever and by whomever it is made from the same files: fixed order, owners, times and modes
# (0755 for folders and programs, 0644 for the rest, whatever the umask left).
write_fixed_tar() {
    tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$(source_date_epoch)" \
        --mode=u=rwX,go=rX -C "$1" -cf - "$2"
}

# Prints the files that the Debian source package's .dsc $1 lists, as "SHA256 NAME" lines.
dsc_files() {
    awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1, $3 }' "$1"
}

# Succeeds when file $2 of the .dsc $1 lies beside it with the sum that the .dsc gives it.
dsc_file_matches() {
    local dsc=$1 name=$2 sum
    sum=$(dsc_files "$dsc" | awk -v n="$name" '$2 == n { print $1 }')
    [ -n "$sum" ] && [ -f "$(dirname "$dsc")/$name" ] &&
        [ "$(sha256sum <"$(dirname "$dsc")/$name" | cut -d' ' -f1)" = "$sum" ]
}

# Prints the path of each .dsc that the sysroot $1 records in its sources.txt, as fetched.
recorded_dscs() {
    awk -v d="$1/../downloads" '$1 == "source" { print d "/" $3 ".dsc" }' "$1/sources.txt"
}

# Succeeds when file $1 has the SHA-256 sum $2.
file_has_sum() {
    [ -f "$1" ] && [ "$(sha256sum <"$1" | cut -d' ' -f1)" = "$2" ]
}

# Copies from folder $2 into folder $3 the Debian packages that the record $1 (a sysroot's
# sources.txt) lists, those whose name matches the pattern $4 left out: each source package's
# .dsc and every file it lists, checked against it (a part the record notes could not be
# fetched may be missing), and each binary package with the sum the record gives it. A file of
# that name already in $3 must be the same file.
copy_checked_sources() {
    local record=$1 from=$2 to=$3 skip=${4:-} kind package name file sum
    mkdir -p "$to"
    while read -r kind package name file sum; do
        # shellcheck disable=SC2254 # the pattern is the caller's
        case $package in $skip) continue ;; esac
        if [ "$kind" = binary ]; then
            file_has_sum "$from/$file" "$sum" ||
                { echo "$file is missing or not the file its record names" >&2; return 1; }
            copy_checked_file "$from/$file" "$to" || return 1
            continue
        fi
        copy_checked_file "$from/$name.dsc" "$to" || return 1
        while read -r _ file; do
            if [ ! -f "$from/$file" ] &&
                grep -q "^$package: the original tarball alone" "$record"; then
                continue
            fi
            dsc_file_matches "$from/$name.dsc" "$file" ||
                { echo "$file is missing or does not match $name.dsc" >&2; return 1; }
            copy_checked_file "$from/$file" "$to" || return 1
        done < <(dsc_files "$from/$name.dsc")
    done < <(awk '$1 == "source" || $1 == "binary"' "$record")
}

# Copies file $1 into folder $2, where a file of its name may only be the same already.
copy_checked_file() {
    local there=$2/${1##*/}
    if [ -e "$there" ]; then
        cmp -s "$1" "$there" && return 0
        echo "$there is not the same file as $1" >&2
        return 1
    fi
    cp "$1" "$there"
}

# Prints, for each package that the records $@ (sources.txt files) say was built from its
# upstream tarball alone, a paragraph that says so and why, wrapped at column $WRAP (96 unless
# set), and a blank line; nothing when there is none.
unpatched_sources_note() {
    local package
    for package in $(sed -n 's/^\([a-z0-9.+-]*\): the original tarball alone.*/\1/p' "$@" |
        LC_ALL=C sort -u); do
        echo "$package was built from its upstream tarball alone, without Debian's patches:" \
            "Debian's archive lists the part of its source package that holds them (the" \
            ".debian.tar file its .dsc names) but did not serve it when this release was built." \
            "The sources archive holds the tarball, checked against the .dsc, and the .dsc as" \
            "fetched; without that part dpkg-source cannot unpack it, and the archive's rebuild.sh" \
            "builds the tarball as it is, as the release did." | fmt -w "${WRAP:-96}"
        echo
    done
}

# Writes the README of a sources archive to file $3 from the template $1 and the archive's record
# $2: @VERSION@ is the project's version, and the line @UNPATCHED@ the record's
# unpatched_sources_note, or nothing.
write_sources_readme() {
    local note
    note=$(unpatched_sources_note "$2")
    awk -v version="$(project_version)" -v note="$note" '
        $0 == "@UNPATCHED@" { if (note != "") print note "\n"; next }
        { gsub(/@VERSION@/, version); print }' "$1" >"$3"
}

# Writes the rebuild.sh of a sources archive to file $2, for the release script $1 of
# tools/release/.
write_rebuild_script() {
    sed -e "s/@VERSION@/$(project_version)/g" -e "s/@SCRIPT@/$1/g" \
        tools/release/sources_rebuild.sh >"$2"
    chmod 755 "$2"
}

# How many compilers to run at once.
build_jobs() {
    nproc 2>/dev/null || echo 2
}

# Configures cross build folder $1 for the sysroot $2 with the remaining cmake arguments. The
# toolchain's link flags are fixed when a folder is first configured: a folder made for another
# sysroot starts again.
configure_cross_build() {
    local dir=$1 sysroot=$2
    shift 2
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -qxF "MANCALA_SYSROOT:UNINITIALIZED=$sysroot" "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mipsel.cmake \
        -DMANCALA_SYSROOT="$sysroot" "$@"
}
