// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// The part of a C++ runtime the game needs on the device, where it links statically against musl
// with -fno-exceptions: Debian's libstdc++.a and libsupc++.a are built for another CPU revision
// and with a floating-point unit. Nothing here can throw, so every failure prints and aborts.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

[[noreturn]] static void fail_with(const char *what) {
    std::fprintf(stderr, "mancala: %s\n", what);
    std::abort();
}

void *operator new(std::size_t size) {
    // malloc(0) may return a null pointer, which new must not.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        fail_with("out of memory");
    return p;
}
void *operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

namespace std {
void __throw_bad_alloc() {
    fail_with("out of memory");
}
void __throw_bad_array_new_length() {
    fail_with("bad array length");
}
void __throw_length_error(const char *what) {
    fail_with(what);
}
void __throw_logic_error(const char *what) {
    fail_with(what);
}
void __throw_out_of_range(const char *what) {
    fail_with(what);
}
void __throw_out_of_range_fmt(const char *what, ...) {
    fail_with(what);
}
void __throw_invalid_argument(const char *what) {
    fail_with(what);
}
} // namespace std

// The program starts no thread of its own, so a guard only has to say whether its object is made.
extern "C" int __cxa_guard_acquire(long long *guard) {
    return *reinterpret_cast<char *>(guard) == 0;
}
extern "C" void __cxa_guard_release(long long *guard) {
    *reinterpret_cast<char *>(guard) = 1;
}
extern "C" void __cxa_guard_abort(long long *) {}
extern "C" void __cxa_pure_virtual() {
    fail_with("pure virtual function called");
}

// Names this program to __cxa_atexit for the destructors of its statics; crtbegin.o would
// define it, but Debian's is built for the hard-float ABI.
extern "C" {
__attribute__((visibility("hidden"))) void *__dso_handle = &__dso_handle;
}
