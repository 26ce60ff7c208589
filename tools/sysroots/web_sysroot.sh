#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the web's sysroot and prints its path: zlib, libpng, SDL 1.2 (its dummy video driver
# drawing into the page's canvas, tools/sysroots/web_sdl_canvas.patch; the dummy joystick, no audio,
# no threads) and SDL_image (PNG only), compiled from Debian's source packages with Debian's
# emscripten. emscripten's own SDL 1.2 is an emulation the game cannot use (32-bit surfaces whatever
# is asked, no flip), and -lSDL names it: the real one is libSDL12.a here, and the sdl.pc file says
# so. The sources come through an apt set-up of the cache's own (tools/sysroots/private_apt.sh), or
# from a sources archive (--recorded FOLDER, at the versions it records). --sdl FOLDER builds that
# SDL 1.2 source in place of Debian's. The tree is cached under
# ${XDG_CACHE_HOME:-~/.cache}/mancala-dev/web-sysroot/ by everything that goes into it (these
# scripts, the package versions, the compiler) and records those in sources.txt.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tools/sysroots/private_apt.sh
. tools/sysroots/source_build.sh
PRIVATE_APT_NAME=web_sysroot
say() { echo "web_sysroot: $*" >&2; }
read_sysroot_options "$@"

SOURCE_PACKAGES="zlib libpng1.6 libsdl1.2 sdl-image1.2"
# Debian's emscripten runs its tools with node, which must find Debian's own modules.
export NODE_PATH=/usr/share/nodejs

cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/web-sysroot
apt_dir=$cache/apt
downloads=$cache/downloads
mkdir -p "$downloads"
# One build at a time: checkouts side by side share the cache, its apt lists and its trees.
exec 9>"$cache/lock"
flock 9

if ! command -v emcc >/dev/null; then
    say "emcc is missing (Debian's emscripten)"
    exit 1
fi
codename=$(sysroot_codename)
# emscripten and the compilers, linker and optimizer it runs.
llvm=$(em-config LLVM_ROOT)
compiler=$(compiler_packages "$(command -v emcc)" "$llvm/clang" "$llvm/wasm-ld" "$llvm/llvm-ar" \
    "$(em-config BINARYEN_ROOT)/bin/wasm-opt")
recipe=$(tree_recipe "$compiler" "$codename" web_sysroot.sh private_apt.sh source_build.sh \
    web_sdl_canvas.patch)

# The host's own architecture: only source packages are fetched.
find_built_tree "$(dpkg --print-architecture)" ""

say "building the web sysroot in $root"
begin_tree
take_sources ""
# configure's checks run their programs with node; the wasm target has no triple of its own
# in these packages' config.sub, so it passes for a generic 32-bit one.
HOST=wasm32-unknown-linux
FLAGS="-O2"

say "zlib"
unpack_source zlib
(
    cd "$work/zlib"
    quietly env CFLAGS="$FLAGS" emconfigure ./configure --static --prefix=/usr
    quietly emmake make -j"$jobs" libz.a
    quietly emmake make DESTDIR="$root" install
)

say "libpng"
unpack_source libpng1.6
(
    cd "$work/libpng1.6"
    quietly emconfigure ./configure --host="$HOST" --prefix=/usr --disable-shared --enable-static \
        --disable-hardware-optimizations --without-binconfigs CFLAGS="$FLAGS" \
        CPPFLAGS="-I$root/usr/include" LDFLAGS="-L$root/usr/lib"
    quietly emmake make -j"$jobs" libpng16.la
    quietly emmake make DESTDIR="$root" install-libLTLIBRARIES install-pkgincludeHEADERS \
        install-nodist_pkgincludeHEADERS install-pkgconfigDATA install-header-links \
        install-library-links
    ln -sf libpng16.pc "$root/usr/lib/pkgconfig/libpng.pc"
)

say "SDL"
unpack_source libsdl1.2
(
    cd "$work/libsdl1.2"
    quietly patch -p1 -i "$OLDPWD/tools/sysroots/web_sdl_canvas.patch"
    quietly emconfigure ./configure --host="$HOST" --prefix=/usr --disable-shared --enable-static \
        CFLAGS="$FLAGS" --disable-audio --disable-cdrom --disable-loadso --disable-rpath \
        --enable-joystick --disable-threads --disable-video-x11 --disable-dga \
        --disable-video-dga --disable-video-fbcon --disable-video-directfb --disable-video-ggi \
        --disable-video-svga --disable-video-vgl --disable-video-aalib --disable-video-caca \
        --disable-video-opengl --disable-video-ps3 --disable-video-wscons --disable-input-tslib \
        --disable-nasm --disable-altivec --disable-pulseaudio --disable-esd --disable-arts \
        --disable-nas --disable-alsa --disable-oss --disable-stdio-redirect --enable-video-dummy
    # A Linux host to configure, SDL picks its Linux joystick code, which needs the kernel's
    # headers; the game opens the joystick subsystem but reads none, so the dummy one serves.
    grep -q '^#define SDL_JOYSTICK_LINUX 1' include/SDL_config.h || {
        say "SDL's configuration no longer picks the Linux joystick as expected"
        exit 1
    }
    sed -i 's|^#define SDL_JOYSTICK_LINUX 1|#define SDL_JOYSTICK_DUMMY 1|' include/SDL_config.h
    sed -i 's|src/joystick/linux/|src/joystick/dummy/|g' Makefile build-deps
    quietly emmake make -j"$jobs"
    quietly emmake make DESTDIR="$root" install
)
mv "$root/usr/lib/libSDL.a" "$root/usr/lib/libSDL12.a"
rm -f "$root/usr/lib/libSDLmain.a"

say "SDL_image"
build_sdl_image emcc emar
sed -i 's/^Libs: .*$/Libs: -L${libdir} -lSDL12/' "$root/usr/lib/pkgconfig/sdl.pc"
rm -rf "$root/usr/share/man" "$root/usr/share/doc" "$root/usr/bin"

{
    echo "# Debian packages the web sysroot was built from, and the compiler"
    echo "distribution $codename"
    echo "$versions"
    echo "$compiler"
    echo "flags $FLAGS"
} | finish_tree
