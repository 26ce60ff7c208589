// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// A sandbox of the kind containers and service managers set up: a seccomp filter that answers
// some system calls with an error instead of running them. Installed for good, so only in a child
// process (one that then runs the game, say).

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#if defined(__linux__) && __has_include(<linux/seccomp.h>) && __has_include(<linux/filter.h>) && \
    __has_include(<linux/audit.h>) && (defined(__x86_64__) || defined(__aarch64__))
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#define MANCALA_TEST_SECCOMP 1
#endif

// The calls a filter refuses, each with the errno it gives.
struct refused_call {
    long number;
    int error;
};

// Installs the filter in this process; false where none can be had (another architecture, or an
// emulator that keeps seccomp from its guests). renameat2 is then asked for on names that do not
// exist: a filter in force answers it with its own errno rather than ENOENT.
inline bool refuse_calls(const std::vector<refused_call> &calls) {
#ifdef MANCALA_TEST_SECCOMP
#if defined(__x86_64__)
    constexpr unsigned ARCH = AUDIT_ARCH_X86_64;
#else
    constexpr unsigned ARCH = AUDIT_ARCH_AARCH64;
#endif
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const refused_call &call : calls) {
        program.push_back(
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call.number), 0, 1));
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K,
                     SECCOMP_RET_ERRNO | (static_cast<unsigned>(call.error) & SECCOMP_RET_DATA)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return false;
    for (const refused_call &call : calls)
        if (call.number == SYS_renameat2) {
            errno = 0;
            syscall(SYS_renameat2, AT_FDCWD, "/nonexistent/a", AT_FDCWD, "/nonexistent/b", 0);
            return errno == call.error;
        }
    return true;
#else
    (void)calls;
    return false;
#endif
}

// The calls that put a file at a second name, and those that rename without renameat2's flags.
inline std::vector<long> link_calls() {
#ifdef SYS_link
    return {SYS_link, SYS_linkat};
#else
    return {SYS_linkat};
#endif
}
inline std::vector<long> plain_rename_calls() {
#ifdef SYS_rename
    return {SYS_rename, SYS_renameat};
#else
    return {SYS_renameat};
#endif
}
