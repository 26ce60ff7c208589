#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The README's two commands on a fresh Debian 12 machine: a new chroot made by mmdebstrap (apt
# and what it needs, git and ca-certificates: nothing more), holding a clone of this commit.
#   fresh_machine.sh          as root: ./run.sh up to its window, then ./test.sh
#   fresh_machine.sh --tests [STAGE...]
#                             as root: ./test.sh alone, or only those of its stages (which must
#                             install all they need themselves)
#   fresh_machine.sh --user   as a user without root: ./run.sh and ./test.sh must each stop at
#                             once, before building, with one line naming every package they
#                             need; after one install of the list test.sh named, ./test.sh runs
#                             to the end and ./run.sh up to its window.
# Needs root rights on this machine (mmdebstrap, chroot, mounts). The chroot gets the proxy
# variables and the extra certificate bundles of this machine's environment. Debian's downloaded
# packages (/var/cache/apt/archives) are linked into the chroot and what it downloads is linked
# back, and the project's caches (${XDG_CACHE_HOME:-~/.cache}/mancala-dev; for the user, a
# folder of its own in there) are bind-mounted, so they are kept between runs; nothing installed
# is. Everything made is unmounted and removed at the end, also
# when the check is stopped. The logs of the steps stay in build-fresh/logs/.
# MANCALA_FRESH_DIR names another folder for the chroot and its logs.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
top=$PWD

mode=root
stages=()
case ${1:-} in
    "") ;;
    --tests)
        mode=tests
        shift
        stages=("$@")
        ;;
    --user) mode=user ;;
    *)
        echo "usage: $0 [--tests [STAGE...] | --user]" >&2
        exit 2
        ;;
esac
for name in "${stages[@]}"; do
    ./test.sh --list | grep -qxF -- "$name" || { echo "fresh_machine: no stage '$name'" >&2; exit 2; }
done

say() { echo "fresh_machine: $*" >&2; }
step_name=""
fail() {
    say "FAILED${step_name:+ at step '$step_name'}: $*"
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "making a chroot needs root rights (mmdebstrap, chroot, mounts)"
git rev-parse --verify -q HEAD >/dev/null || fail "$top is not a git checkout with a commit"
# shellcheck disable=SC2086
ensure_packages mmdebstrap $DISPLAY_PACKAGES >&2 || fail "the check's own tools did not install"

SUITE=bookworm
USER_NAME=player
USER_ID=4242
archives=/var/cache/apt/archives
cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev
place=$(realpath -m "${MANCALA_FRESH_DIR:-build-fresh}")
logs=$place/logs
mkdir -p "$logs" "$archives" "$cache"
rm -f "$logs"/*.log
root=$(mktemp -d "$place/chroot-XXXXXX")
mounts=()
xvfb_pid=""

# Prints the id of each process whose root is the chroot or a folder in it. A process in a mount
# namespace of its own may name its root otherwise, so the folder itself is compared too.
chroot_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        case $(readlink "$proc/root" 2>/dev/null) in
            "$root" | "$root"/*) echo "${proc#/proc/}" ;;
            *) [ ! "$proc/root" -ef "$root" ] || echo "${proc#/proc/}" ;;
        esac
    done
    return 0
}

# Kills what runs in the chroot, again and again while a dying script may still start more, for
# ten seconds at most; fails when something is left.
kill_chroot_processes() {
    local pid pids
    for _ in $(seq 50); do
        pids=$(chroot_pids)
        [ -n "$pids" ] || return 0
        for pid in $pids; do
            kill -KILL "$pid" 2>/dev/null
        done
        sleep 0.2
    done
    [ -z "$(chroot_pids)" ]
}

# Prints every mount in the chroot's tree, the deepest first.
mounts_in_tree() {
    findmnt -rn -o TARGET | awk -v tree="$root" '$0 == tree || index($0, tree "/") == 1' | sort -r
}

# What is left running in the chroot, the mounts from the last made to the first and then any
# other mount in the tree (lazily where a plain unmount fails), then the tree; a tree with
# anything still mounted in it is left where it is rather than emptied through it. Once stopped
# the check ends with 128 and the signal's number, whatever else failed.
cleanup() {
    local status=$? left i target
    trap - EXIT
    # Every step is tried, whatever the one before did, and a second signal waits for the end.
    set +e
    trap '' INT TERM HUP
    kill_chroot_processes || say "still running in $root: $(chroot_pids | tr '\n' ' ')"
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    keep_archives
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" 2>/dev/null
    done
    for target in $(mounts_in_tree); do
        umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null
    done
    left=$(mounts_in_tree)
    if [ -n "$left" ]; then
        say "still mounted, so $root is left as it is: $left"
        exit $((status ? status : 1))
    fi
    rm -rf --one-file-system "$root"
    [ ! -e "$root" ] || say "$root could not be removed whole"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Debian's downloaded packages go in and out as links (copies across file systems), so that
# chroots side by side and this machine's own apt never wait on one another's lock. apt only
# ever renames whole files into the folder, so every file there is complete.
seed_archives() {
    local inside=$root$archives
    mkdir -p "$inside" || return 1
    find "$archives" -maxdepth 1 -name '*.deb' -type f -exec cp -al -t "$inside" {} + 2>/dev/null ||
        find "$archives" -maxdepth 1 -name '*.deb' -type f -exec cp -a -t "$inside" {} +
}
keep_archives() {
    local deb
    for deb in "$root$archives"/*.deb; do
        if [ -f "$deb" ] && [ ! -e "$archives/${deb##*/}" ]; then
            ln "$deb" "$archives/" 2>/dev/null || cp -a "$deb" "$archives/" 2>/dev/null || true
        fi
    done
}

# Runs step $1 (its name), a command, with its output in logs/NAME.log and on standard output.
# Prints how long it took. The command runs in this shell, so that what it sets stays set; in a
# step, set -e does not hold, so each one says where it fails.
step() {
    step_name=$1
    shift
    say "step '$step_name'"
    local begun=$SECONDS status=0
    "$@" > >(tee "$logs/$step_name.log") 2>&1 || status=$?
    say "step '$step_name' took $(((SECONDS - begun) / 60)) min $(((SECONDS - begun) % 60)) s"
    return "$status"
}

mount_in() { # how (--bind SOURCE, or -t TYPE NAME), then the place inside the chroot
    local target=$root${*: -1}
    mkdir -p "$target" && mount "${@:1:$#-1}" "$target" || return 1
    mounts+=("$target")
}

# The variables of this machine's network setting, as a user's login would have them, with each
# certificate bundle they name copied into the chroot.
network_env=()
for var in http_proxy https_proxy ftp_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY \
    ALL_PROXY NO_PROXY; do
    [ -z "${!var:-}" ] || network_env+=("$var=${!var}")
done
copy_bundles() {
    local var file inside
    for var in NODE_EXTRA_CA_CERTS SSL_CERT_FILE CURL_CA_BUNDLE GIT_SSL_CAINFO REQUESTS_CA_BUNDLE; do
        file=${!var:-}
        [ -f "$file" ] || continue
        inside=/usr/local/share/host-certificates/$var.pem
        mkdir -p "$root${inside%/*}" && cp -L "$file" "$root$inside" || return 1
        network_env+=("$var=$inside")
    done
}

make_chroot() {
    # The mirror of the release, its updates and its security archive, as on a new install.
    mmdebstrap --variant=apt --include=git,ca-certificates "$SUITE" "$root" || return 1
    rm -f "$root/etc/resolv.conf" && cp -L /etc/resolv.conf "$root/etc/resolv.conf" || return 1
    [ -e "$root/etc/hosts" ] || cp -L /etc/hosts "$root/etc/hosts" || return 1
    copy_bundles || return 1
    # /run as a booted machine has it, with the /run/lock that /var/lock leads to.
    mount_in -t proc proc /proc && mount_in -t sysfs sys /sys && mount_in --rbind /dev /dev &&
        mount --make-rslave "$root/dev" && mount_in -t tmpfs tmpfs /run &&
        mkdir -m 1777 "$root/run/lock" && seed_archives || return 1
    local home=/root
    if [ "$mode" = user ]; then
        home=/home/$USER_NAME
        echo "$USER_NAME:x:$USER_ID:$USER_ID::$home:/bin/bash" >>"$root/etc/passwd"
        echo "$USER_NAME:x:$USER_ID:" >>"$root/etc/group"
        echo "$USER_NAME:!:19000::::::" >>"$root/etc/shadow"
        mkdir -p "$cache/fresh-machine-user" "$root$home/.cache/mancala-dev" &&
            chown "$USER_ID:$USER_ID" "$cache/fresh-machine-user" &&
            chown -R "$USER_ID:$USER_ID" "$root$home" &&
            mount_in --bind "$cache/fresh-machine-user" "$home/.cache/mancala-dev" || return 1
    else
        mount_in --bind "$cache" /root/.cache/mancala-dev || return 1
    fi
    git clone -q --no-hardlinks "$top" "$root$home/mancala" &&
        git -C "$root$home/mancala" checkout -q --detach "$(git rev-parse HEAD)" || return 1
    [ "$mode" != user ] || chown -R "$USER_ID:$USER_ID" "$root$home/mancala" || return 1
    echo "a $SUITE chroot in $root, holding $(git rev-parse --short HEAD) in $home/mancala"
}

# Runs a command line in the clone, in the chroot, as $1 (root or the user), with no standard
# input, as CI does, and the environment of a new login with the network setting. It runs in the
# background: a signal to this script is handled at once, not when the command ends.
in_chroot() {
    local who=$1 userspec=0:0 home=/root pid
    shift
    [ "$who" = root ] || { userspec=$USER_ID:$USER_ID; home=/home/$USER_NAME; }
    chroot --userspec="$userspec" "$root" /usr/bin/env -i HOME="$home" USER="$who" LOGNAME="$who" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 CI=true \
        "${network_env[@]}" ${display:+DISPLAY=$display} \
        bash -c "cd '$home/mancala' && $*" </dev/null &
    pid=$!
    wait "$pid"
}

# A private X server on this machine whose socket, and only that, the chroot shares: the X
# servers the tests start in the chroot must neither meet this machine's others nor take this
# one's number, which its lock file there keeps.
display=""
start_display() {
    local number
    mkdir -p /tmp/.X11-unix
    for number in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 640x480x24 -nolisten tcp -ac >"$logs/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            [ -S "/tmp/.X11-unix/X$number" ] && break
            sleep 0.1
        done
        if [ -S "/tmp/.X11-unix/X$number" ]; then
            local socket=$root/tmp/.X11-unix/X$number
            mkdir -p "${socket%/*}" && chmod 1777 "${socket%/*}" && touch "$socket" &&
                mount --bind "/tmp/.X11-unix/X$number" "$socket" || return 1
            mounts+=("$socket")
            printf '%10d\n' "$xvfb_pid" >"$root/tmp/.X$number-lock"
            display=:$number
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
    done
    echo "no X server could be started (see $logs/xvfb.log)"
    return 1
}

# ./run.sh as $1, up to the game's window: it must open within the time limit, and the game must
# end with status 0 when asked to by SIGTERM, as a desktop session ending asks it.
run_to_window() {
    local who=$1 pid status=0 window=""
    in_chroot "$who" ./run.sh &
    pid=$!
    for _ in $(seq 1800); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 1
    done
    if [ -z "$window" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" || status=$?
        echo "run.sh opened no window (it ended with status $status)"
        return 1
    fi
    echo "run.sh opened the window '$(DISPLAY=$display xdotool getwindowname "$window")'"
    import -display "$display" -window root "$logs/window.png" 2>/dev/null || true
    # The game is what run.sh became, in the chroot; the shells that led to it pass on its status.
    local game
    for game in $(chroot_pids); do
        [ "$(cat "/proc/$game/comm" 2>/dev/null)" != mancala ] || kill -TERM "$game"
    done
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "the game ended with status $status on SIGTERM"; return 1; }
    echo "the game ended with status 0 on SIGTERM"
}

# As the user without root, command $1 must stop at once, build nothing, and name what it needs
# in one line to paste; prints that line.
stops_with_one_line() {
    local command=$1 out status=0 line
    out=$(in_chroot "$USER_NAME" "$command" 2>&1) || status=$?
    echo "$out" >"$logs/user-$(basename "$command").log"
    [ "$status" -ne 0 ] || { echo "$command went on without its packages" >&2; return 1; }
    line=$(echo "$out" | grep -E '^  (sudo )?apt-get update && (sudo )?apt-get install -y ' || true)
    [ "$(echo "$line" | grep -c .)" -eq 1 ] ||
        { echo "$command did not name one install line: $out" >&2; return 1; }
    if [ -n "$(find "$root/home/$USER_NAME/mancala" -maxdepth 1 -name 'build*' -print -quit)" ]; then
        echo "$command built something before it stopped" >&2
        return 1
    fi
    echo "${line#  }"
}

step make-chroot make_chroot || fail "the chroot could not be made: $(tail -n 3 "$logs/make-chroot.log")"
case $mode in
    root)
        step display start_display || fail "$(tail -n 1 "$logs/display.log")"
        step run-as-root run_to_window root || fail "$(tail -n 1 "$logs/run-as-root.log")"
        step test-as-root in_chroot root ./test.sh || fail "./test.sh failed as root"
        ;;
    tests)
        step test-as-root in_chroot root ./test.sh "${stages[*]}" || fail "./test.sh failed as root"
        ;;
    user)
        step display start_display || fail "$(tail -n 1 "$logs/display.log")"
        run_line=$(stops_with_one_line ./run.sh) || fail "./run.sh did not stop as it should"
        test_line=$(stops_with_one_line ./test.sh) || fail "./test.sh did not stop as it should"
        say "./run.sh named: $run_line"
        say "./test.sh named: $test_line"
        for pkg in ${run_line#*install -y }; do
            case " ${test_line#*install -y } " in
                *" $pkg "*) ;;
                *) fail "./test.sh's list lacks $pkg, which ./run.sh needs" ;;
            esac
        done
        step install-as-root in_chroot root "export DEBIAN_FRONTEND=noninteractive; $test_line" ||
            fail "the line ./test.sh named did not install"
        step test-as-user in_chroot "$USER_NAME" ./test.sh || fail "./test.sh failed as the user"
        grep -q '^test.sh: package: skipped: it needs root' "$logs/test-as-user.log" ||
            fail "./test.sh did not say that the package stage was skipped"
        step run-as-user run_to_window "$USER_NAME" || fail "$(tail -n 1 "$logs/run-as-user.log")"
        ;;
esac
step_name=""
say "passed ($mode); the logs are in $logs"
