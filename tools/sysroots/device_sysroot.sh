#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the device's sysroot and prints its path: a static world for any 32-bit little-endian MIPS
# Linux, release 1 and no floating-point unit (-march=mips32 -msoft-float). musl, libgcc's integer
# and soft-float routines, zlib, libpng, SDL 1.2 (framebuffer console and dummy video, Linux
# joystick, no audio) and SDL_image (PNG only) are compiled from Debian's source packages with
# Debian's cross gcc, and tools/sysroots/device_cxx_runtime.cpp stands in for libstdc++ (Debian's
# libgcc.a, libstdc++.a and libc.a hold release 2 and FPU code). Its bin/ holds compilers for it:
# MANCALA_CROSS_PREFIX=<sysroot>/bin/mipsel-linux-musl-. The sources come through an apt set-up of
# the cache's own (tools/sysroots/private_apt.sh), whose signed indexes and hashes vouch for them,
# or from a sources archive (--recorded FOLDER, at the versions it records; only GCC's source, which
# it leaves out, is fetched). --sdl FOLDER builds that SDL 1.2 source in place of Debian's. The tree
# is cached under ${XDG_CACHE_HOME:-~/.cache}/mancala-dev/device-sysroot/ by everything that goes
# into it (these scripts, the package versions, the compiler) and records those versions in
# sources.txt.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tools/sysroots/private_apt.sh
. tools/sysroots/source_build.sh
PRIVATE_APT_NAME=device_sysroot
say() { echo "device_sysroot: $*" >&2; }
read_sysroot_options "$@"

ARCH=mipsel
CROSS=mipsel-linux-gnu-
TRIPLE=mipsel-linux-musl
TARGET_FLAGS="-march=mips32 -msoft-float"
# The kernel's own headers, for SDL's framebuffer, console and joystick code.
BINARY_PACKAGES="linux-libc-dev"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/device-sysroot
apt_dir=$cache/apt
downloads=$cache/downloads
mkdir -p "$downloads"
# One build at a time: checkouts side by side share the cache, its apt lists and its trees.
exec 9>"$cache/lock"
flock 9

if ! command -v "${CROSS}gcc" >/dev/null; then
    say "the cross compiler ${CROSS}gcc is missing (Debian's gcc-mipsel-linux-gnu)"
    exit 1
fi
codename=$(sysroot_codename)
# libgcc's routines and libstdc++'s headers come from the cross compiler's own release.
gcc_major=$("${CROSS}gcc" -dumpversion | cut -d. -f1)
SOURCE_PACKAGES="musl gcc-$gcc_major zlib libpng1.6 libsdl1.2 sdl-image1.2"
cxx_include=/usr/${CROSS%-}/include/c++/$gcc_major
if [ ! -f "$cxx_include/vector" ]; then
    say "libstdc++'s headers are not in $cxx_include (Debian's g++-mipsel-linux-gnu)"
    exit 1
fi
# The installed packages of the compilers, their assembler and linker and those headers.
compiler=$(compiler_packages "$(command -v "${CROSS}gcc")" "$(command -v "${CROSS}g++")" \
    "$("${CROSS}gcc" -print-prog-name=cc1)" "$("${CROSS}g++" -print-prog-name=cc1plus)" \
    "$(command -v "${CROSS}as")" "$(command -v "${CROSS}ld")" "$cxx_include/vector")
recipe=$(tree_recipe "$compiler" "$codename" device_sysroot.sh private_apt.sh source_build.sh \
    device_cxx_runtime.cpp)

find_built_tree "$ARCH" "$BINARY_PACKAGES"

say "building the device sysroot in $root"
begin_tree
mkdir -p "$root/bin"
take_sources "gcc-$gcc_major"
# GCC's source, which a sources archive leaves out, at the version recorded.
gcc_name=$(echo "$versions" | awk -v p="gcc-$gcc_major" '$1 == "source" && $2 == p { print $3 }')
if [ -n "$recorded" ] && ! private_apt_update >"$cache/update.log" 2>&1; then
    cat "$cache/update.log" >&2
    say "the archive's indexes could not be fetched, for GCC's source"
    exit 1
fi
(cd "$downloads" && private_apt source --download-only -qq "gcc-$gcc_major=${gcc_name#*_}") \
    >"$work/gcc.fetch" 2>&1 || {
    cat "$work/gcc.fetch" >&2
    say "Debian's source package gcc-$gcc_major ${gcc_name#*_} could not be fetched"
    exit 1
}

# The compilers for the device: Debian's cross gcc on musl's headers and start files, with the
# libraries built here and nothing of its own target tree.
gcc_include=$("${CROSS}gcc" -print-file-name=include)
make_compiler() {
    local name=$1 driver=$2 includes=$3 libs=$4
    cat >"$root/bin/$TRIPLE-$name" <<EOF
#!/bin/sh
root=\$(cd "\$(dirname "\$0")/.." && pwd)
link=yes
for arg; do
    case \$arg in -c | -S | -E | -M | -MM) link=no ;; esac
done
if [ \$link = no ]; then
    exec $driver $TARGET_FLAGS -fno-pie -nostdinc $includes -isystem "\$root/usr/include" \\
        -isystem $gcc_include "\$@"
fi
exec $driver $TARGET_FLAGS -fno-pie -nostdinc $includes -isystem "\$root/usr/include" \\
    -isystem $gcc_include -static -no-pie -nostdlib "\$root/usr/lib/crt1.o" "\$root/usr/lib/crti.o" \\
    "\$@" -L"\$root/usr/lib" -Wl,--start-group $libs "\$root/usr/lib/libc.a" \\
    "\$root/usr/lib/libgcc.a" -Wl,--end-group "\$root/usr/lib/crtn.o"
EOF
    chmod +x "$root/bin/$TRIPLE-$name"
}
# Debian's libstdc++ headers, but with every template made where it is used: the library that
# would hold the usual instances is not part of this world.
mkdir -p "$root/usr/include/c++-config/bits"
sed 's/^# define _GLIBCXX_EXTERN_TEMPLATE 1$/# define _GLIBCXX_EXTERN_TEMPLATE 0/' \
    "$cxx_include/${CROSS%-}/bits/c++config.h" >"$root/usr/include/c++-config/bits/c++config.h"
grep -q '_GLIBCXX_EXTERN_TEMPLATE 0' "$root/usr/include/c++-config/bits/c++config.h" || {
    say "the libstdc++ configuration header no longer reads as expected"
    exit 1
}
make_compiler gcc "${CROSS}gcc" "" ""
make_compiler g++ "${CROSS}g++" "-fno-exceptions -isystem \$root/usr/include/c++-config \
-isystem $cxx_include -isystem $cxx_include/${CROSS%-} -isystem $cxx_include/backward" \
    "\"\$root/usr/lib/libcxx_runtime.a\""
for tool in ar ranlib nm objdump objcopy strip readelf ld as; do
    ln -sf "$(command -v "${CROSS}$tool")" "$root/bin/$TRIPLE-$tool"
done
CC=$root/bin/$TRIPLE-gcc
AR=$root/bin/$TRIPLE-ar

say "musl"
unpack_source musl
(
    cd "$work/musl"
    quietly ./configure --target="$TRIPLE" --prefix=/usr --disable-shared --disable-wrapper \
        CROSS_COMPILE="$CROSS" CC="${CROSS}gcc" CFLAGS="$TARGET_FLAGS -O2 -fno-pie" LIBCC=
    quietly make -j"$jobs"
    quietly make DESTDIR="$root" install
)

say "kernel headers"
(
    cd "$work"
    mkdir -p kernel
    echo "$versions" | awk '$1 == "binary" { print $4 }' | while read -r deb; do
        dpkg-deb -x "$downloads/$deb" kernel
    done
    cp -a kernel/usr/include/linux kernel/usr/include/asm-generic kernel/usr/include/mtd \
        "$root/usr/include/"
    cp -a "kernel/usr/include/${CROSS%-}/asm" "$root/usr/include/asm"
)

say "libgcc's integer and soft-float routines"
(
    mkdir -p "$work/gcc" && cd "$work/gcc"
    orig=$(dsc_files "$downloads/$gcc_name.dsc" | awk '$2 ~ /\.orig\.tar\.[a-z0-9]*$/ { print $2 }')
    # The orig tarball wraps upstream's own; only libgcc and its headers are taken out of it.
    inner=$(tar -tzf "$downloads/$orig" | awk '/\/gcc-[0-9.]*-dfsg\.tar\.xz$/ && !n++')
    tar -xzOf "$downloads/$orig" "$inner" |
        tar -xJ --strip-components=1 --wildcards '*/libgcc/*' '*/include/*' \
            '*/libstdc++-v3/config/os/generic/*' '*/libstdc++-v3/config/locale/generic/*' \
            '*/COPYING3' '*/COPYING.RUNTIME'
    # The terms of what is taken from GCC, for the notices of the programs linked with it.
    mkdir -p "$root/notices/libgcc"
    cp COPYING3 COPYING.RUNTIME "$root/notices/libgcc/"
    notice() { awk '/Copyright/ { on = 1 } on { print } on && /\*\// { exit }' "$1"; }
    {
        echo "libgcc's integer routines (libgcc/libgcc2.c) and libstdc++'s headers, of GCC $gcc_major:"
        echo
        notice libgcc/libgcc2.c
        echo
        echo "libgcc's soft-float routines (libgcc/soft-fp/):"
        echo
        notice libgcc/soft-fp/soft-fp.h
    } >"$root/notices/libgcc/README.txt"
    # libstdc++'s headers as its build for a musl target would pick them: Debian's are
    # configured for glibc's locale and ctype tables.
    cp libstdc++-v3/config/os/generic/{os_defines.h,ctype_base.h,ctype_inline.h,error_constants.h} \
        "$root/usr/include/c++-config/bits/"
    cp libstdc++-v3/config/locale/generic/c_locale.h "$root/usr/include/c++-config/bits/c++locale.h"
    # libgcc's build makes these from the compiler's configuration; the compiler's own
    # predefined macros (-fbuilding-libgcc) say all that these routines ask.
    mkdir -p stubs
    for h in tconfig.h coretypes.h libgcc_tm.h; do : >"stubs/$h"; done
    echo '#define MIN_UNITS_PER_WORD 4' >stubs/tm.h
    printf '#include <stddef.h>\n#include <stdlib.h>\n#include <string.h>\n#include <limits.h>\n' \
        >stubs/tsystem.h
    flags="-O2 -fbuilding-libgcc -fno-stack-protector -DIN_LIBGCC2 -Istubs -Ilibgcc -Iinclude \
        -Ilibgcc/config/mips -Ilibgcc/soft-fp -DHAVE_CC_TLS"
    mkdir -p obj
    int_funcs="_muldi3 _negdi2 _lshrdi3 _ashldi3 _ashrdi3 _cmpdi2 _ucmpdi2 _absvsi2 _absvdi2
        _addvsi3 _addvdi3 _subvsi3 _subvdi3 _mulvsi3 _mulvdi3 _negvsi2 _negvdi2 _ffssi2 _ffsdi2
        _clz _clzsi2 _clzdi2 _ctzsi2 _ctzdi2 _popcount_tab _popcountsi2 _popcountdi2 _paritysi2
        _paritydi2 _powisf2 _powidf2 _mulsc3 _muldc3 _divsc3 _divdc3 _bswapsi2 _bswapdi2
        _clrsbsi2 _clrsbdi2 _divdi3 _moddi3 _divmoddi4 _udivdi3 _umoddi3 _udivmoddi4 _udiv_w_sdiv"
    fp_funcs=""
    for m in sf df; do
        fp_funcs="$fp_funcs add${m}3 div${m}3 eq${m}2 ge${m}2 le${m}2 mul${m}3 neg${m}2 sub${m}3 unord${m}2"
        for i in si di; do fp_funcs="$fp_funcs fix$m$i fixuns$m$i float$i$m floatun$i$m"; done
    done
    fp_funcs="$fp_funcs extendsfdf2 truncdfsf2"
    {
        for f in $int_funcs; do
            echo "obj/$f.o: ; \$(CC) $flags -DL$f -c libgcc/libgcc2.c -o \$@"
        done
        for f in $fp_funcs; do
            echo "obj/$f.o: ; \$(CC) $flags -c libgcc/soft-fp/$f.c -o \$@"
        done
        echo "all: $(for f in $int_funcs $fp_funcs; do printf 'obj/%s.o ' "$f"; done)"
    } | sed 's/  */ /g' >Makefile
    quietly make -j"$jobs" CC="$CC" all
    "$AR" rcs "$root/usr/lib/libgcc.a" obj/*.o
)

say "C++ runtime"
"$root/bin/$TRIPLE-g++" -std=c++17 -O2 -Wall -Wextra -c tools/sysroots/device_cxx_runtime.cpp \
    -o "$work/cxx_runtime.o"
"$AR" rcs "$root/usr/lib/libcxx_runtime.a" "$work/cxx_runtime.o"

say "zlib"
unpack_source zlib
(
    cd "$work/zlib"
    quietly env CC="$CC" AR="$AR" CFLAGS="-O2" CHOST="$TRIPLE" ./configure --static --prefix=/usr
    quietly make -j"$jobs" libz.a
    quietly make DESTDIR="$root" install
)

say "libpng"
unpack_source libpng1.6
(
    cd "$work/libpng1.6"
    quietly ./configure --host="${CROSS%-}" --prefix=/usr --disable-shared --enable-static \
        --disable-hardware-optimizations --without-binconfigs CC="$CC" AR="$AR" \
        CFLAGS="-O2" CPPFLAGS="-I$root/usr/include" LDFLAGS="-L$root/usr/lib"
    quietly make -j"$jobs"
    quietly make DESTDIR="$root" install
)

say "SDL"
unpack_source libsdl1.2
(
    cd "$work/libsdl1.2"
    quietly ./configure --host="${CROSS%-}" --prefix=/usr --disable-shared --enable-static CC="$CC" \
        AR="$AR" CFLAGS="-O2" --disable-audio --disable-cdrom --disable-loadso --disable-rpath \
        --disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb \
        --disable-video-ggi --disable-video-svga --disable-video-vgl --disable-video-aalib \
        --disable-video-caca --disable-video-opengl --disable-video-ps3 --disable-video-wscons \
        --disable-input-tslib --disable-nasm --disable-altivec --disable-pulseaudio \
        --disable-esd --disable-arts --disable-nas --disable-alsa --disable-oss \
        --enable-video-fbcon --enable-video-dummy --enable-joystick --enable-threads
    quietly make -j"$jobs"
    quietly make DESTDIR="$root" install
)

say "SDL_image"
build_sdl_image "$CC" "$AR"
sed -i 's/^Libs: \(.*\)$/Libs: \1 -lpthread -lm/' "$root/usr/lib/pkgconfig/sdl.pc"
rm -rf "$root/usr/share/man" "$root/usr/share/doc"

{
    echo "# Debian packages the device sysroot was built from, and the compiler"
    echo "distribution $codename"
    echo "$versions"
    echo "$compiler"
    echo "flags $TARGET_FLAGS"
} | finish_tree
