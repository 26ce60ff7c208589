#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The device's program as it ships, but without the CPU clock layer (tools/release/device_release.sh
# --check-build): it must be static, hold no floating-point instruction and no release 2
# instruction but rdhwr (which Linux emulates on older cores), and start under qemu-mipsel's
# release 1 cores (qemu's 4KEc is a release 2 model; 4KEcR1 is the release 1 one).
# Every step has a time limit of its own; the first failure ends the check with its reason.
# Usage: device_binary.sh [PLAY_FOLDER]: the staged play folder of that build (test.sh passes the
# one it has just built); without it, the check build is made first.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
. setup.sh

fail() {
    echo "device_binary: FAILED: $*" >&2
    exit 1
}

# Runs a command under a time limit of $1 seconds; $2 says what it is for the failure message.
within() {
    local limit=$1 what=$2 status
    shift 2
    timeout --kill-after=10 "$limit" "$@"
    status=$?
    [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && fail "$what took longer than $limit s"
    return "$status"
}

# What is missing is said in full above; no check has failed.
# shellcheck disable=SC2086
ensure_packages $DEVICE_BINARY_PACKAGES || exit 1

stage=${1:-}
if [ -z "$stage" ]; then
    # A sysroot from nothing takes about a minute on two cores, the game about as long again.
    stage=$(within 1500 "building the check binary" \
        tools/release/device_release.sh --check-build) ||
        fail "the check build failed (its output is above)"
fi
binary=$stage/mancala
[ -x "$binary" ] || fail "the check build staged no mancala in $stage"

kind=$(file -b "$binary")
case $kind in
    *"statically linked"*) ;;
    *) fail "file does not call the binary statically linked: $kind" ;;
esac

# Prints "address mnemonic" of each instruction a MIPS32 release 1 core without an FPU lacks.
# The disassembly takes release 2 and the FPU, so that it names what it finds.
scan() {
    timeout 120 mipsel-linux-gnu-objdump -d -m mips:isa32r2 "$1" | awk -F'\t' '
        NF >= 3 {
            m = $3; sub(/ +$/, "", m)
            fpu = m ~ /\.(s|d|w|l|ps)$/ ||
                m ~ /^(mfc1|mtc1|cfc1|ctc1|mfhc1|mthc1|[ls][wd]c1|[ls][wdu]xc1|bc1[ft]l?|movf|movt)$/
            r2 = m ~ /^(ext|ins|seb|seh|wsbh|rotr|rotrv|di|ei|rdpgpr|wrpgpr|synci|jalr\.hb|jr\.hb|ehb|pause)$/
            if (fpu || r2) print $1, m
        }'
}

# The scan must see such code where it is: a release 2 object with hardware floating point.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/fixture.c" <<'EOF'
double divide(double a, double b) { return a / b; }
unsigned swap_bytes(unsigned x) { return __builtin_bswap32(x); }
int low_byte(int x) { return (signed char)x; }
EOF
mipsel-linux-gnu-gcc -O2 -march=mips32r2 -mhard-float -c "$work/fixture.c" -o "$work/fixture.o" ||
    fail "the fixture for the instruction scan did not compile"
fixture_found=$(scan "$work/fixture.o" | awk '{ print $2 }' | sort -u | tr '\n' ' ')
for wanted in div.d wsbh seb; do
    case " $fixture_found" in
        *" $wanted "*) ;;
        *) fail "the instruction scan missed $wanted in a release 2 FPU object (it found: $fixture_found)" ;;
    esac
done

found=$(scan "$binary") || fail "the instruction scan could not disassemble $binary in 120 s"
if [ -n "$found" ]; then
    echo "$found" | head -20 >&2
    fail "the binary holds $(echo "$found" | wc -l) instructions a release 1 core without FPU lacks (first ones above)"
fi
rdhwr=$(mipsel-linux-gnu-objdump -d -m mips:isa32r2 "$binary" | grep -c $'\trdhwr\t')

for cpu in 4Kc 4KEcR1; do
    within 240 "the game under qemu-mipsel -cpu $cpu" \
        tests/cross/staged_game_starts.sh "$stage" qemu-mipsel -cpu "$cpu" >"$work/run.log" ||
        fail "the static binary did not start, show the menu and end with status 0 under qemu-mipsel -cpu $cpu"
done
echo "device_binary: static; no FPU or release 2 instruction but $rdhwr rdhwr; splash, menu and" \
    "status 0 on SIGTERM under qemu-mipsel -cpu 4Kc and -cpu 4KEcR1"
